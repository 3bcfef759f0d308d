/*
 * Sets up what the import window's tests share: one Qt application for the program and, for each
 * test, a store and a window over the same temporary folder. Schedules added before openWindow are
 * in place when the window first reads the folder. The helpers that click and read controls need a
 * window, so one must be opened first.
 */
#include "import_fixture.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <platform/qt_text.h>
#include <support/application_environment.h>

namespace {

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    addApplicationEnvironment<QApplication>("importer_test");

} // namespace

void ImportTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(StoreFixture::SetUp());
    storeInDir = std::make_unique<ScheduleStore>(toPath(dir.path()));
}

ScheduleEntry ImportTest::addSchedule(const QString& name, const rasprec& schedule) {
    const std::optional<ScheduleEntry> entry =
        store().AddSchedule(toUtf8(name), schedule, [](const std::string&) {});
    // Thrown because gtest's ASSERT macros cannot leave a function that returns a value.
    if (!entry)
        throw std::runtime_error("index full");
    return *entry;
}

ImportWindow& ImportTest::openWindow() {
    window = std::make_unique<ImportWindow>(
        dialogs, [] { return kToday; }, settings(), QDir(dir.path()), programFolder());
    window->show();
    return *window;
}

ScheduleHours dayNightHours() {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{8 * 60, 20 * 60, 60};
    // In minutes from midnight; an end before the start falls on the next day: 1200 to 480 is 720
    // minutes, 660 without the break.
    hours.modes[1] = WorkingTime{20 * 60, 8 * 60, 60};
    hours.country = CalendarCountry::Kazakhstan;
    hours.weekHours = 36;
    hours.period = AccountingPeriod::Quarter;
    return hours;
}

QString programFolder() {
    return qEnvironmentVariable("SMENOGRAD_BIN_DIR");
}

void ImportTest::click(const char* buttonName) const {
    QTest::mouseClick(control<QPushButton>(buttonName), Qt::LeftButton);
}

QStringList ImportTest::listedNames() const {
    QStringList names;
    auto* list = control<QListWidget>("scheduleList");
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}
