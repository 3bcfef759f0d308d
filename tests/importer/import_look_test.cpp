#include "import_fixture.h"

#include <support/window_look_checks.h>

namespace {

const QStringList kTextControls = {"scheduleLabel",    "calendarBox",    "modesLabel",
                                   "firstDateLabel",   "calendarButton", "fileExportButton",
                                   "fileImportButton", "closeButton"};

} // namespace

TEST_F(ImportTest, EveryTextFitsItsControl) {
    addSchedule(QStringLiteral("Смена А"), workedExample2008());
    expectTextsFit(openWindow(), kTextControls);
}

// With nothing to export, both export buttons are disabled and must look it.
TEST_F(ImportTest, DisabledControlsLookDisabled) {
    openWindow();
    EXPECT_EQ(expectDisabledLook(*window), 2);
}
