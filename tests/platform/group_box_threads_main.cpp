// Paints one tall group box, a plain one or with "banded" a banded one, and prints how many
// threads the painting started. A process of its own, since the toolkit's painting threads, once
// started, stay for the rest of a test program.
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <memory>
#include <platform/banded_group_box.h>

namespace {

qsizetype threadCount() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool banded = argc > 1 && std::strcmp(argv[1], "banded") == 0;
    const std::unique_ptr<QGroupBox> box =
        banded ? std::make_unique<BandedGroupBox>() : std::make_unique<QGroupBox>();
    box->setTitle(QStringLiteral("составление расписания"));
    box->resize(313, 289);
    QImage picture(box->size() * box->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(box->devicePixelRatioF());
    picture.fill(Qt::white);
    const qsizetype before = threadCount();
    box->render(&picture);
    std::printf("%lld\n", static_cast<long long>(threadCount() - before));
    return 0;
}
