#include "viewer_fixture.h"

#include <support/window_look_checks.h>
#include <viewer/banner.h>

TEST_F(ViewerTest, EveryTextOfTheSplashWindowFitsItsControl) {
    TForm2 splash(dialogs, shell);
    ExpectTextsFit(splash, {"Label1", "Label2", "Button1"});
}

TEST_F(ViewerTest, EveryTextOfTheMainWindowFitsItsControl) {
    writeStore({1, 2});
    const std::unique_ptr<TForm1> window = makeMainWindow();
    window->show();
    window->FormActivate();
    ExpectTextsFit(*window,
                   {"raspisaniya", "Button_rasp_vibor", "Button_del_rasp", "Button_save_load",
                    "Button_Add", "time", "Button_rasp_left", "Label1", "ComboBox_month", "Label2",
                    "Edit_year", "Button1smotr", "Button_rasp_right", "kalendar", "Label3",
                    "Button_exit", "ComboBox_rasp"});
}

// An empty store disables "удалить".
TEST_F(ViewerTest, DisabledControlsOfTheMainWindowLookDisabled) {
    const std::unique_ptr<TForm1> window = makeMainWindow();
    window->show();
    window->FormActivate();
    EXPECT_EQ(ExpectDisabledLook(*window), 1);
}
