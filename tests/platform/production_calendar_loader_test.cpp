/*
 * Checks how loadProductionCalendar combines the calendar that comes with the program and the year
 * files kept in a store folder, here a temporary one for each test. For a year, sourceOf tells
 * which of these gave it, or Law when neither did.
 */
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <platform/production_calendar_loader.h>
#include <support/test_files.h>

namespace {

std::filesystem::path storeOf(const QTemporaryDir& dir) {
    return dir.path().toStdString();
}

} // namespace

TEST(ProductionCalendarLoader, ReadsTheShippedCalendarBesideTheProgramAndTheStoresYears) {
    QTemporaryDir store;
    addUserCalendar(
        userCalendarFolder(storeOf(store)), CalendarCountry::Russia,
        std::vector<ProductionDay>{{EncodeDate(2027, 1, 1), DayKind::Holiday, "Н", std::nullopt}},
        "н.xml");
    const ProductionCalendar calendar =
        loadProductionCalendar(CalendarCountry::Russia, storeOf(store));
    EXPECT_EQ(calendar.sourceOf(2026), YearSource::Data);
    EXPECT_EQ(calendar.day(EncodeDate(2026, 1, 9)).kind, DayKind::DayOff);
    EXPECT_EQ(calendar.sourceOf(2027), YearSource::UserFile);
}

TEST(ProductionCalendarLoader, TellsADamagedKeptYearByItsFile) {
    QTemporaryDir store;
    QDir(store.path()).mkpath(QStringLiteral("calendars"));
    writeFileBytes(store.filePath(QStringLiteral("calendars/production-calendar-by-2027.tsv")),
                   "2027-01-01\n");
    EXPECT_THAT([&] { loadProductionCalendar(CalendarCountry::Belarus, storeOf(store)); },
                testing::ThrowsMessage<DamagedCalendarError>(
                    testing::HasSubstr("\"production-calendar-by-2027.tsv\" повреждён: строка 1")));
    // The damaged file is for Belarus, so the Russian load succeeds from the same store.
    EXPECT_EQ(loadProductionCalendar(CalendarCountry::Russia, storeOf(store)).sourceOf(2027),
              YearSource::Law);
}
