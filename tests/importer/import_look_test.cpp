#include "import_fixture.h"

#include <QScreen>
#include <support/window_look_checks.h>

namespace {

const QStringList kTextControls = {
    "scheduleLabel",  "calendarBox",      "modesLabel",       "firstDateLabel",
    "calendarButton", "fileExportButton", "fileImportButton", "productionCalendarButton",
    "closeButton"};

std::string text(const QRect& place) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .toStdString();
}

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

// At every scale, as the suite also runs at ratio 2. The window is placed before it is shown,
// when the frame that the window system puts around it is not known yet: its middle may be off
// by half that frame.
TEST_F(ImportTest, WindowIsCentredOnItsScreen) {
    openWindow();
    ASSERT_NE(window->screen(), nullptr);
    const QRect frame = window->frameGeometry();
    const QPoint offCentre = frame.center() - window->screen()->availableGeometry().center();
    const QSize frameSize = frame.size() - window->size();
    EXPECT_LE(std::abs(offCentre.x()), frameSize.width() / 2) << text(frame);
    EXPECT_LE(std::abs(offCentre.y()), frameSize.height() / 2) << text(frame);
}
