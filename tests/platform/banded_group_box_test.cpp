#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <platform/banded_group_box.h>
#include <platform/palette.h>
#include <platform/window_look.h>

namespace {

// A window as the programs make them, with a box taller than many bands, and inside it a list
// (opaque, so that the box's clip is not one rectangle) and a button.
struct BoxWindow {
    explicit BoxWindow(std::unique_ptr<QGroupBox> made) : group(made.release()) {
        makeFixedWindow(window, QSize(260, 240));
        paintAsWindow(window);
        group->setParent(&window);
        group->setGeometry(8, 7, 240, 221);
        group->setTitle(QStringLiteral("составление расписания"));
        paintAsGroup(*group);
        auto* list = new QListWidget(group);
        list->setGeometry(12, 24, 120, 150);
        paintAsField(*list);
        button = new QPushButton(QStringLiteral("добавить"), group);
        button->setGeometry(140, 187, 75, 25);
    }

    // What the screen shows once every queued paint has been made.
    QImage shown() {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage();
    }

    QWidget window;
    QGroupBox* group;
    QPushButton* button = nullptr;
};

int threadsStartedByPainting(const QString& box) {
    QProcess painter;
    painter.start(QStringLiteral(GROUP_BOX_THREADS), {box});
    EXPECT_TRUE(painter.waitForFinished());
    EXPECT_EQ(painter.exitCode(), 0) << painter.readAllStandardError().toStdString();
    return painter.readAllStandardOutput().trimmed().toInt();
}

} // namespace

// Whole and in part (a button repainted over it, a title changed), disabled, flat.
TEST(BandedGroupBox, ShowsWhatAPlainGroupBoxShows) {
    BoxWindow plain(std::make_unique<QGroupBox>());
    BoxWindow banded(std::make_unique<BandedGroupBox>());
    for (BoxWindow* box : {&plain, &banded}) {
        box->window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box->window));
    }
    EXPECT_EQ(banded.shown(), plain.shown());
    const std::vector<std::pair<const char*, void (*)(BoxWindow&)>> changes = {
        {"button", [](BoxWindow& box) { box.button->repaint(); }},
        {"title", [](BoxWindow& box) { box.group->setTitle(QStringLiteral("режимы")); }},
        {"disabled", [](BoxWindow& box) { box.group->setEnabled(false); }},
        {"flat", [](BoxWindow& box) { box.group->setFlat(true); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        for (BoxWindow* box : {&plain, &banded})
            change(*box);
        EXPECT_EQ(banded.shown(), plain.shown());
    }
}

// The plain box's count shows that the check sees the toolkit's painting threads.
TEST(BandedGroupBox, PaintsWithoutStartingThreads) {
    EXPECT_GT(threadsStartedByPainting(QStringLiteral("plain")), 0);
    EXPECT_EQ(threadsStartedByPainting(QStringLiteral("banded")), 0);
}
