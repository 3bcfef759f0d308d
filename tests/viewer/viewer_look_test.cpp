/*
 * Checks how the viewer's windows and dialogs look: that their texts fit, that disabled controls
 * look disabled, and that the calendar picture follows the screen's pixel ratio. Real windows are
 * built with the fixture and handed to the shared look checks, with controls named by object name
 * where a text is measured. Tests of the main window show it and then call FormActivate()
 * themselves, so that its list and buttons are in their working state when they are looked at.
 */
#include "viewer_fixture.h"

#include <platform/date_range_dialog.h>
#include <platform/number_prompt.h>
#include <platform/qt_text.h>
#include <platform/text_prompt.h>
#include <platform/working_time_dialog.h>
#include <store/texts.h>
#include <support/window_look_checks.h>
#include <viewer/picture_menus.h>
#include <viewer/splash_window.h>

TEST_F(ViewerTest, EveryTextOfTheSplashWindowFitsItsControl) {
    SplashWindow splash(dialogs, shell);
    expectTextsFit(splash, {"Label1", "Label2", "Button1"});
}

TEST_F(ViewerTest, EveryTextOfTheMainWindowFitsItsControl) {
    // With schedules in the store the list has entries, and the buttons that an empty store
    // disables are enabled.
    writeStore({1, 2});
    const std::unique_ptr<MainWindow> window = makeMainWindow();
    window->show();
    // Called directly, so the test does not depend on the window system activating the window.
    window->FormActivate();
    expectTextsFit(*window, {"raspisaniya",
                             "Button_rasp_vibor",
                             "Button_del_rasp",
                             "Button_save_load",
                             "Button_Add",
                             "time",
                             "Button_rasp_left",
                             "Label1",
                             "ComboBox_month",
                             "Label2",
                             "Edit_year",
                             "Button1smotr",
                             "Button_rasp_right",
                             "kalendar",
                             "Label3",
                             "Button_exit",
                             "Button_glob_god",
                             "Button_hours",
                             "Button_chart",
                             "ComboBox_rasp"});
}

// Seven modes with names as long as the legend has room for.
TEST_F(ViewerTest, EveryTextOfThePicturesDialogsFitsItsControl) {
    // A braced list in a range-for needs elements of one type, so toQString() turns the second
    // pair's texts into the type of the first pair's.
    for (const auto& [title, label] :
         {std::pair{kRenameScheduleTitle, kRenameScheduleLabel},
          std::pair{toQString(kRenameModeTitle), toQString(kRenameModeLabel)}}) {
        TextPrompt prompt(nullptr, title, label, QStringLiteral("Бригада 1"));
        prompt.show();
        expectTextsFit(prompt, {"Label_prompt", "Edit_text", "Button_ok", "Button_cancel"});
    }
    // Starting at the negative end puts a minus sign in front of the digits, the longest text this
    // range can give.
    NumberPrompt shift(nullptr, kShiftCycleTitle, kShiftCycleLabel, -kMaxCycleShiftDays,
                       -kMaxCycleShiftDays, kMaxCycleShiftDays);
    shift.show();
    expectTextsFit(shift, {"Label_prompt", "SpinBox_number", "Button_ok", "Button_cancel"});
    const rasprec schedule = makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4, 5, 6, 7},
                                          numberedModes(7, "смена с 8 до 17ч."));
    DateRangeDialog range(nullptr, makeRangeRequest(schedule, EncodeDate(2010, 5, 14)));
    range.show();
    expectTextsFit(range, {"Label_first", "Date_first", "Label_last", "Date_last", "Label_choice",
                           "ComboBox_choice", "Button_ok", "Button_cancel"});
    // A break too long for the shift gives the longest note.
    ScheduleHours hours;
    // Times are minutes from midnight. From 20:00 (1200) to 8:10 (490) the shift crosses midnight
    // and lasts 240 + 490 = 730 minutes, so a break of 1439 exceeds it. Entry 0 belongs to mode 1,
    // the mode asked for below.
    hours.modes[0] = WorkingTime{.start = 20 * 60, .end = 8 * 60 + 10, .breakMinutes = 1439};
    WorkingTimeDialog time(nullptr, makeWorkingTimeRequest(schedule, hours, 1));
    time.show();
    expectTextsFit(time,
                   {"CheckBox_none", "Label_start", "Time_start", "Label_end", "Time_end",
                    "Label_break", "SpinBox_break", "Label_note", "Button_ok", "Button_cancel"});
}

// "без рабочего времени" disables the time fields.
TEST_F(ViewerTest, DisabledControlsOfTheWorkingTimeDialogLookDisabled) {
    // Mode 3 is given no stored hours, so the dialog opens with the box for no working time in
    // force.
    WorkingTimeDialog time(nullptr, makeWorkingTimeRequest(dayNightRestSchedule(), {}, 3));
    time.show();
    // Expecting a definite count keeps the test from passing when no control is disabled at all.
    EXPECT_EQ(expectDisabledLook(time), 3);
}

// An empty store disables "удалить", "весь год" and "часы и норма".
TEST_F(ViewerTest, DisabledControlsOfTheMainWindowLookDisabled) {
    // No store is written first, so the list of schedules is empty.
    const std::unique_ptr<MainWindow> window = makeMainWindow();
    window->show();
    window->FormActivate();
    EXPECT_EQ(expectDisabledLook(*window), 3);
}

// On a screen of device pixel ratio 2 (the suite runs once more on one) the calendar is drawn at
// that ratio when it is painted.
TEST_F(ViewerTest, PictureFollowsTheScreensRatio) {
    writeStore({1});
    const std::unique_ptr<MainWindow> window = makeMainWindow();
    window->show();
    window->FormActivate();
    auto* img = control<QWidget>(*window, "Img");
    // repaint() paints at once, without the event loop, so the picture read below has already been
    // drawn for this screen.
    img->repaint();
    const qreal ratio = img->devicePixelRatioF();
    EXPECT_EQ(picture(*window).devicePixelRatio(), ratio);
    // The picture grows with the ratio while the widget keeps its logical size: at ratio 2 it is
    // 1298 x 386 pixels in a widget of 649 x 193.
    EXPECT_EQ(picture(*window).size(), QSize(649, 193) * ratio);
    EXPECT_EQ(img->size(), QSize(649, 193));
}
