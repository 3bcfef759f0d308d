/*
 * Loads Kazakhstan's calendar after a user's file for 2027 is added to a temporary store, and
 * checks that the one result answers from both shipped and user data.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <terminal/production_calendar_loader.h>

TEST(SmenaCalendar, ReadsTheShippedCalendarBesideTheRunningProgramAndTheStoresYears) {
    QTemporaryDir store;
    const std::filesystem::path storeFolder = store.path().toStdString();
    addUserCalendar(
        userCalendarFolder(storeFolder), CalendarCountry::Kazakhstan,
        std::vector<ProductionDay>{{EncodeDate(2027, 1, 1), DayKind::Holiday, "Н", std::nullopt}},
        "н.xml");
    const ProductionCalendar calendar = loadSmenaCalendar(CalendarCountry::Kazakhstan, storeFolder);
    // 9 March 2026 is a Monday, so this is no ordinary weekend.
    EXPECT_EQ(calendar.day(EncodeDate(2026, 3, 9)).kind, DayKind::DayOff);
    EXPECT_EQ(calendar.sourceOf(2026), YearSource::Data);
    EXPECT_EQ(calendar.originOf(2027), "н.xml");
}
