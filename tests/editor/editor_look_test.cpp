#include "editor_fixture.h"

#include <functional>
#include <platform/picture_box.h>
#include <support/window_look_checks.h>

namespace {

const QStringList kSevenModes = {QStringLiteral("день"),     QStringLiteral("ночь"),
                                 QStringLiteral("выходной"), QStringLiteral("отсыпной"),
                                 QStringLiteral("учёба"),    QStringLiteral("отпуск"),
                                 QStringLiteral("резерв")};

// Every control that shows a text of its own in every state.
const QStringList kTextControls = {
    "Label1",          "Label2",         "Label3",         "Label4",          "Label5",
    "Label6",          "Label8",         "GroupBox1",      "GroupBox2",       "Button_rasp_add",
    "Button_next_day", "Button_glob_ok", "Button_ch_cvet", "Button_rezh_add", "Button_add_rezh",
    "Button_rezh_ok",  "Button_clear",   "Button_exit",    "Edit_rezh",       "Edit_year",
    "ComboBox_day",    "ComboBox_month"};

} // namespace

// The states that show the longest texts: the prompt in the mode field, the limit of seven
// modes, and the caption of day 16.
TEST_F(EditorTest, EveryTextFitsItsControlAndDisabledControlsLookDisabled) {
    struct State {
        const char* name;
        std::function<void()> reach;
    };
    const State states[] = {
        {"mode entry", [] {}},
        {"mode limit", [this] { enterModes(kSevenModes); }},
        {"day 16",
         [this] {
             enterModes(kSevenModes.mid(0, 2));
             composeDays(std::vector<int>(16, 1));
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        openEditor();
        state.reach();
        expectTextsFit(*window, kTextControls);
        EXPECT_GT(expectDisabledLook(*window), 0);
    }
}

// On a screen of device pixel ratio 2 (the suite runs once more on one) the mode picture and the
// swatch are drawn at that ratio when they are painted.
TEST_F(EditorTest, PicturesFollowTheScreensRatio) {
    openEditor();
    enterMode(QStringLiteral("день"));
    for (const char* name : {"Image_rezh", "Image1"}) {
        auto* box = control<PictureBox>(name);
        box->repaint();
        const qreal ratio = box->devicePixelRatioF();
        EXPECT_EQ(box->picture().devicePixelRatio(), ratio) << name;
        EXPECT_EQ(box->picture().size(), box->size() * ratio) << name;
    }
}
