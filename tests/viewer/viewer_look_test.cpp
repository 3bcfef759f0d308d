#include "viewer_fixture.h"

#include <support/window_look_checks.h>
#include <viewer/splash_window.h>

TEST_F(ViewerTest, EveryTextOfTheSplashWindowFitsItsControl) {
    SplashWindow splash(dialogs, shell);
    ExpectTextsFit(splash, {"Label1", "Label2", "Button1"});
}

TEST_F(ViewerTest, EveryTextOfTheMainWindowFitsItsControl) {
    writeStore({1, 2});
    const std::unique_ptr<MainWindow> window = makeMainWindow();
    window->show();
    window->FormActivate();
    ExpectTextsFit(*window,
                   {"raspisaniya", "Button_rasp_vibor", "Button_del_rasp", "Button_save_load",
                    "Button_Add", "time", "Button_rasp_left", "Label1", "ComboBox_month", "Label2",
                    "Edit_year", "Button1smotr", "Button_rasp_right", "kalendar", "Label3",
                    "Button_exit", "Button_glob_god", "ComboBox_rasp"});
}

// An empty store disables "удалить" and "весь год".
TEST_F(ViewerTest, DisabledControlsOfTheMainWindowLookDisabled) {
    const std::unique_ptr<MainWindow> window = makeMainWindow();
    window->show();
    window->FormActivate();
    EXPECT_EQ(ExpectDisabledLook(*window), 2);
}

// On a screen of device pixel ratio 2 (the suite runs once more on one) the calendar is drawn at
// that ratio when it is painted.
TEST_F(ViewerTest, PictureFollowsTheScreensRatio) {
    writeStore({1});
    const std::unique_ptr<MainWindow> window = makeMainWindow();
    window->show();
    window->FormActivate();
    auto* img = control<QWidget>(*window, "Img");
    img->repaint();
    const qreal ratio = img->devicePixelRatioF();
    EXPECT_EQ(picture(*window).devicePixelRatio(), ratio);
    EXPECT_EQ(picture(*window).size(), QSize(649, 193) * ratio);
    EXPECT_EQ(img->size(), QSize(649, 193));
}
