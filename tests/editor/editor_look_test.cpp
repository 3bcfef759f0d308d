#include "editor_fixture.h"

#include <functional>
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
        ExpectTextsFit(*window, kTextControls);
        EXPECT_GT(ExpectDisabledLook(*window), 0);
    }
}
