#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <platform/kept_group_box.h>
#include <platform/palette.h>
#include <platform/window_look.h>
#include <support/counting_style.h>

namespace {

// A window as the programs make them, with a group box and a button inside it.
struct BoxWindow {
    explicit BoxWindow(std::unique_ptr<QGroupBox> made) : group(made.release()) {
        makeFixedWindow(window, QSize(240, 90));
        paintAsWindow(window);
        group->setParent(&window);
        group->setGeometry(8, 8, 220, 70);
        group->setTitle(QStringLiteral("Время обзора"));
        paintAsGroup(*group);
        group->setStyle(&style);
        button = new QPushButton(QStringLiteral("-->"), group);
        button->setGeometry(130, 30, 75, 25);
    }

    // What the screen shows once every queued paint has been made.
    QImage shown() {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage();
    }

    CountingStyle style;
    QWidget window;
    QGroupBox* group;
    QPushButton* button = nullptr;
};

struct LookChange {
    const char* what;
    std::function<void(QGroupBox&)> change;
};

// Whatever changes the box's look, the kept box shows what a plain one shows, and a repaint of
// the button inside it after that copies the kept picture instead of drawing the box again.
TEST(KeptGroupBox, ShowsWhatAPlainGroupBoxShowsAndRepaintsBeneathItsControlsFromItsPicture) {
    BoxWindow plain(std::make_unique<QGroupBox>());
    BoxWindow kept(std::make_unique<KeptGroupBox>());
    for (BoxWindow* box : {&plain, &kept}) {
        box->window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box->window));
    }
    const std::vector<LookChange> changes = {
        {"nothing", [](QGroupBox&) {}},
        {"title", [](QGroupBox& group) { group.setTitle(QStringLiteral("календарь")); }},
        {"disabled", [](QGroupBox& group) { group.setEnabled(false); }},
        {"enabled", [](QGroupBox& group) { group.setEnabled(true); }},
        {"flat", [](QGroupBox& group) { group.setFlat(true); }},
        {"text colour", [](QGroupBox& group) { setTextColour(group, {QPalette::WindowText}, 0); }},
        {"font",
         [](QGroupBox& group) {
             QFont bold = group.font();
             bold.setBold(true);
             group.setFont(bold);
         }},
        {"size", [](QGroupBox& group) { group.resize(200, 60); }},
    };
    for (const LookChange& c : changes) {
        SCOPED_TRACE(c.what);
        for (BoxWindow* box : {&plain, &kept})
            c.change(*box->group);
        EXPECT_EQ(kept.shown(), plain.shown());

        const int drawnBefore = kept.style.groupBoxes;
        for (BoxWindow* box : {&plain, &kept})
            box->button->repaint();
        EXPECT_EQ(kept.shown(), plain.shown());
        EXPECT_EQ(kept.style.groupBoxes, drawnBefore);
        EXPECT_GT(plain.style.groupBoxes, 0);
    }
}

} // namespace
