// Shows a window with one tall group box, a plain box or with "banded" a banded one, with a list
// inside (opaque, so that the rows beside it are painted in two pieces), and prints how many
// threads its first painting started. A process of its own, since the toolkit's painting
// threads, once started, stay for the rest of a test program.
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <cstdio>
#include <cstring>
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
    QWidget window;
    window.resize(329, 305);
    QGroupBox* box = banded ? new BandedGroupBox(&window) : new QGroupBox(&window);
    box->setTitle(QStringLiteral("составление расписания"));
    box->setGeometry(8, 8, 313, 289);
    (new QListWidget(box))->setGeometry(16, 24, 281, 185);
    const qsizetype before = threadCount();
    window.show();
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    std::printf("%lld\n", static_cast<long long>(threadCount() - before));
    return 0;
}
