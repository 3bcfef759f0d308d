/*
 * Checks how a production calendar answers for a day from several layers: a year added by the user
 * comes before the shipped tables, and a year found in neither is worked out from the holidays of
 * the law. The helpers switch a layer off by naming a folder that does not exist, and expectDays
 * compares kind and holiday name date by date. The UserCalendar tests write year files through
 * addUserCalendar and load the calendar again afterwards to see the effect. The last test follows
 * the same facts into the month model.
 */
#include "store/month_model.h"
#include "store/production_calendar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <support/schedules.h>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The folder is found from SMENOGRAD_BIN_DIR, the directory of the programs, so the variable must
// be set for the tests that read shipped data.
std::filesystem::path shippedFolder() {
    return shippedCalendarFolder(qEnvironmentVariable("SMENOGRAD_BIN_DIR").toStdString());
}

// With no user folder, a year comes from the shipped table or, outside its range, from the law.
ProductionCalendar shippedCalendar(CalendarCountry country) {
    return ProductionCalendar::load(country, shippedFolder(), "/nonexistent");
}

// Both folders are missing, which forces the law's rules even for a year that the shipped tables
// cover, such as 2026.
ProductionCalendar lawCalendar(CalendarCountry country) {
    return ProductionCalendar::load(country, "/nonexistent", "/nonexistent");
}

// An omitted holiday is an expectation too: expectDays compares the name in each case, so a row
// without one requires an empty name.
struct DayCase {
    int month;
    int day;
    DayKind kind;
    std::string_view holiday = {};
};

void expectDays(const ProductionCalendar& calendar, int year, std::span<const DayCase> cases) {
    for (const DayCase& expected : cases) {
        SCOPED_TRACE(dateText(year, expected.month, expected.day));
        const CalendarDayFacts facts = calendar.day(EncodeDate(year, expected.month, expected.day));
        EXPECT_EQ(facts.kind, expected.kind);
        EXPECT_EQ(facts.holiday, expected.holiday);
    }
}

// Hours of a 40-hour week: eight a working day, one less a shortened day.
int normHours(const ProductionCalendar& calendar, TDateTime first, TDateTime last) {
    int hours = 0;
    for (TDateTime date = first; date <= last; ++date) {
        const DayKind kind = calendar.day(date).kind;
        // isWorkingDay has to accept a shortened day, or its seven hours would be lost; the inner
        // choice then takes the one hour off.
        hours += isWorkingDay(kind) ? 8 - (kind == DayKind::Shortened ? 1 : 0) : 0;
    }
    return hours;
}

ProductionDay dayOf(int year, int month, int day, DayKind kind, std::string holiday = {}) {
    return {EncodeDate(year, month, day), kind, std::move(holiday), std::nullopt};
}

std::string textOfFile(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
}

// Each test gets its own temporary store, removed with the fixture, so years added in one test
// cannot reach another.
class UserCalendar : public ::testing::Test {
protected:
    QTemporaryDir store;
    std::filesystem::path folder() const { return userCalendarFolder(store.path().toStdString()); }
    // Loads from disk on each call; a calendar obtained before addUserCalendar does not show the
    // years added after it.
    ProductionCalendar russia() const {
        return ProductionCalendar::load(CalendarCountry::Russia, shippedFolder(), folder());
    }
};

} // namespace

TEST(ProductionCalendar, GivesTheDaysOfRussiaIn2026AsTheShippedDataHasThem) {
    const ProductionCalendar calendar = shippedCalendar(CalendarCountry::Russia);
    // The rows separate kinds that are easily confused: 8 March is a Sunday yet stays a holiday,
    // the Monday after it is a day off, and Friday 9 January is a day off while Saturday 10
    // January is a weekend.
    const DayCase cases[] = {
        {1, 1, DayKind::Holiday, "Новогодние каникулы"},
        {1, 7, DayKind::Holiday, "Рождество Христово"},
        {1, 9, DayKind::DayOff},
        {1, 10, DayKind::Weekend},
        {1, 12, DayKind::Working},
        {3, 8, DayKind::Holiday, "Международный женский день"}, // a Sunday
        {3, 9, DayKind::DayOff},
        {5, 8, DayKind::Shortened},
        {5, 11, DayKind::DayOff},
        {12, 31, DayKind::DayOff},
    };
    expectDays(calendar, 2026, cases);
    EXPECT_EQ(calendar.country(), CalendarCountry::Russia);
    // Both ends of the table are checked: 2013 and 2026 come from data, while 2012 and 2027 fall
    // back to the law instead of failing.
    EXPECT_EQ(calendar.sourceOf(2013), YearSource::Data);
    EXPECT_EQ(calendar.sourceOf(2026), YearSource::Data);
    EXPECT_EQ(calendar.sourceOf(2027), YearSource::Law);
    EXPECT_EQ(calendar.sourceOf(2012), YearSource::Law);
    EXPECT_EQ(calendar.originOf(2026), "");
}

TEST(ProductionCalendar, GivesTheNormOf2026AtFortyHours) {
    const ProductionCalendar calendar = shippedCalendar(CalendarCountry::Russia);
    EXPECT_EQ(normHours(calendar, EncodeDate(2026, 1, 1), EncodeDate(2026, 12, 31)), 1972);
    // 1 to 11 January are free, which leaves three full weeks: 15 days × 8 = 120.
    EXPECT_EQ(normHours(calendar, EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31)), 120);
    // May has 19 working days, of which the 8th is shortened: 19 × 8 − 1 = 151.
    EXPECT_EQ(normHours(calendar, EncodeDate(2026, 5, 1), EncodeDate(2026, 5, 31)), 151);
}

TEST(ProductionCalendar, NamesAWeekendDayOffOfTheDataAsAWeekend) {
    // 2 and 3 May 2020 are listed as days off, but are a Saturday and a Sunday.
    const ProductionCalendar calendar = shippedCalendar(CalendarCountry::Russia);
    const DayCase cases[] = {{5, 2, DayKind::Weekend}, {5, 4, DayKind::DayOff}};
    expectDays(calendar, 2020, cases);
}

TEST(ProductionCalendar, KnowsTheHolidaysOfTheLawForYearsWithoutData) {
    const ProductionCalendar russia = shippedCalendar(CalendarCountry::Russia);
    // A holiday on a weekend moves its day off to the next working day: Saturday 23 February gives
    // Monday the 25th. The January holidays are exempt, so the 9th is a working day. The day
    // before a holiday is shortened if it is a working day itself, which 3 November, a Sunday, is
    // not. For 31 December the rule has to look at 1 January of the next year.
    const DayCase russia2030[] = {
        {1, 1, DayKind::Holiday, "Новогодние каникулы"},
        {1, 5, DayKind::Holiday, "Новогодние каникулы"}, // a Saturday, not moved
        {1, 7, DayKind::Holiday, "Рождество Христово"},
        {1, 9, DayKind::Working},
        {2, 22, DayKind::Shortened},
        {2, 23, DayKind::Holiday, "День защитника Отечества"}, // a Saturday
        {2, 25, DayKind::DayOff},
        {2, 26, DayKind::Working},
        {3, 7, DayKind::Shortened},
        {11, 3, DayKind::Weekend},
        {11, 4, DayKind::Holiday, "День народного единства"},
        {12, 31, DayKind::Shortened},
    };
    expectDays(russia, 2030, russia2030);
    EXPECT_EQ(russia.sourceOf(2030), YearSource::Law);

    // Belarus moves no day off; Kazakhstan moves them, Nauryz one after the other, but
    // shortens no day.
    const DayCase belarus2028[] = {
        {1, 1, DayKind::Holiday, "Новый год"}, // a Saturday
        {1, 3, DayKind::Working},
        {1, 6, DayKind::Shortened},
        {7, 3, DayKind::Holiday, "День Независимости Республики Беларусь (День Республики)"},
    };
    expectDays(lawCalendar(CalendarCountry::Belarus), 2028, belarus2028);
    const DayCase kazakhstan2029[] = {
        {1, 7, DayKind::Holiday, "Православное Рождество"}, // a Sunday, not moved
        {1, 8, DayKind::Working},
    };
    // 22 and 23 March are a Saturday and a Sunday, and each needs a weekday of its own: Monday the
    // 24th and Tuesday the 25th. Thursday the 20th stays a full working day although a holiday
    // follows.
    const DayCase kazakhstan2031[] = {
        {3, 8, DayKind::Holiday, "Международный женский день"}, // a Saturday
        {3, 10, DayKind::DayOff},
        {3, 20, DayKind::Working},
        {3, 22, DayKind::Holiday, "Наурыз мейрамы"}, // and the Sunday after
        {3, 24, DayKind::DayOff},
        {3, 25, DayKind::DayOff},
        {3, 26, DayKind::Working},
    };
    expectDays(lawCalendar(CalendarCountry::Kazakhstan), 2031, kazakhstan2031);
    expectDays(lawCalendar(CalendarCountry::Kazakhstan), 2029, kazakhstan2029);
}

TEST(ProductionCalendar, TheLawAgreesWithTheDataOnTheHolidaysOf2026) {
    // The law leaves out only the feasts that move from year to year.
    for (const CalendarCountry country :
         {CalendarCountry::Russia, CalendarCountry::Belarus, CalendarCountry::Kazakhstan}) {
        const ProductionCalendar data = shippedCalendar(country);
        const ProductionCalendar law = lawCalendar(country);
        // Were the shipped file not found, the law would be compared with itself and the loop
        // would pass without proving a thing.
        ASSERT_EQ(data.sourceOf(2026), YearSource::Data);
        for (TDateTime date = EncodeDate(2026, 1, 1); date <= EncodeDate(2026, 12, 31); ++date) {
            SCOPED_TRACE(dateText(date));
            // A holiday of the law must bear the same name in the data, while a holiday found just
            // in the data must be one of the moving feasts. Days off and shortened days are not
            // compared.
            if (law.day(date).kind == DayKind::Holiday) {
                EXPECT_EQ(data.day(date).holiday, law.day(date).holiday);
            } else if (data.day(date).kind == DayKind::Holiday) {
                EXPECT_THAT(std::string(data.day(date).holiday),
                            testing::AnyOf(HasSubstr("Радуница"), HasSubstr("Курбан")));
            }
        }
    }
}

TEST(ProductionCalendar, WithoutACountryHasOnlyWeekends) {
    const ProductionCalendar none =
        ProductionCalendar::load(CalendarCountry::None, shippedFolder(), "/nonexistent");
    const DayCase cases[] = {{1, 1, DayKind::Working}, {1, 3, DayKind::Weekend}};
    expectDays(none, 2026, cases);
    expectDays(ProductionCalendar{}, 2026, cases);
    EXPECT_EQ(none.sourceOf(2026), YearSource::None);
}

TEST(ProductionCalendar, FindsTheShippedFolderBesideTheBuiltAndTheInstalledPrograms) {
    EXPECT_TRUE(std::filesystem::exists(shippedFolder() / "production-calendar-ru.tsv"));
    QTemporaryDir prefix;
    const std::filesystem::path root = prefix.path().toStdString();
    std::filesystem::create_directories(root / "libexec/smenograd");
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share/smenograd/calendars");
    // share lies one level above bin but two above libexec/smenograd, so both starting points are
    // tried.
    EXPECT_EQ(shippedCalendarFolder(root / "bin"), root / "share/smenograd/calendars");
    EXPECT_EQ(shippedCalendarFolder(root / "libexec/smenograd"),
              root / "share/smenograd/calendars");
}

TEST(ProductionCalendar, TellsADamagedShippedFile) {
    QTemporaryDir shipped;
    QFile file(shipped.filePath(QStringLiteral("production-calendar-ru.tsv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# дата\tвид дня\tпраздник\tперенесён с\n2026-01-01\n");
    file.close();
    try {
        ProductionCalendar::load(CalendarCountry::Russia, shipped.path().toStdString(), {});
        ADD_FAILURE() << "loaded";
    } catch (const DamagedCalendarError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"production-calendar-ru.tsv\" повреждён: строка 2"));
    }
}

TEST_F(UserCalendar, AnAddedYearOutranksTheShippedOneAndTellsItsOrigin) {
    // The days go in by ascending date and may span years: each year gets a file of its own.
    const std::vector<ProductionDay> days = {
        dayOf(2026, 1, 1, DayKind::Holiday, "Новый год"),
        dayOf(2026, 1, 5, DayKind::Shortened),
        dayOf(2027, 1, 1, DayKind::Holiday, "Новогодние каникулы"),
    };
    EXPECT_EQ(addUserCalendar(folder(), CalendarCountry::Russia, days, "свой\nфайл.xml"),
              (std::vector<int>{2026, 2027}));
    const ProductionCalendar calendar = russia();
    // The added year replaces the shipped one whole instead of being merged with it, so a day it
    // does not list falls back to its weekday: 7 January 2026, a Wednesday, is a working day.
    const DayCase cases2026[] = {
        {1, 1, DayKind::Holiday, "Новый год"},
        {1, 5, DayKind::Shortened},
        {1, 7, DayKind::Working}, // a holiday of the shipped year, not of the added one
    };
    expectDays(calendar, 2026, cases2026);
    EXPECT_EQ(calendar.day(EncodeDate(2025, 1, 7)).holiday, "Рождество Христово");
    EXPECT_EQ(calendar.sourceOf(2026), YearSource::UserFile);
    EXPECT_EQ(calendar.sourceOf(2027), YearSource::UserFile);
    EXPECT_EQ(calendar.sourceOf(2025), YearSource::Data);
    // The origin is kept on a single comment line of the file, which a line break would split, so
    // the break is stored as "?".
    EXPECT_EQ(calendar.originOf(2027), "свой?файл.xml");
    EXPECT_EQ(textOfFile(folder() / "production-calendar-ru-2027.tsv"),
              "# дата\tвид дня\tпраздник\tперенесён с\n"
              "# источник: свой?файл.xml\n"
              "2027-01-01\tвыходной\tНовогодние каникулы\t\n");
    // Another country's calendar leaves them alone.
    EXPECT_EQ(ProductionCalendar::load(CalendarCountry::Belarus, shippedFolder(), folder())
                  .sourceOf(2027),
              YearSource::Law);

    // A second file replaces its own years only.
    addUserCalendar(folder(), CalendarCountry::Russia,
                    std::vector{dayOf(2027, 1, 2, DayKind::DayOff)}, "второй.tsv");
    EXPECT_EQ(russia().originOf(2026), "свой?файл.xml");
    EXPECT_EQ(russia().originOf(2027), "второй.tsv");
    EXPECT_EQ(russia().day(EncodeDate(2027, 1, 1)).kind, DayKind::Working);
}

TEST_F(UserCalendar, KeepsEveryYearAsItWasWhenOneCannotBeWritten) {
    addUserCalendar(folder(), CalendarCountry::Russia,
                    std::vector{dayOf(2027, 1, 1, DayKind::Holiday, "Старый")}, "старый.tsv");
    const std::string kept = textOfFile(folder() / "production-calendar-ru-2027.tsv");
    // A folder in the place of the second year's file: its rename fails after the first's.
    std::filesystem::create_directories(folder() / "production-calendar-ru-2028.tsv/inside");
    // 2027 comes before 2026 here, which is refused as a wrong argument; the sorted list below
    // gets past that check and fails in the store instead.
    const std::vector<ProductionDay> days = {dayOf(2027, 1, 1, DayKind::Holiday, "Новый"),
                                             dayOf(2026, 1, 1, DayKind::Holiday, "Новый")};
    const std::vector<ProductionDay> ordered = {
        dayOf(2026, 1, 1, DayKind::Holiday, "Новый"),
        dayOf(2027, 1, 1, DayKind::Holiday, "Новый"),
        dayOf(2028, 1, 1, DayKind::Holiday, "Новый"),
    };
    EXPECT_THROW(addUserCalendar(folder(), CalendarCountry::Russia, days, "новый.xml"),
                 std::invalid_argument);
    EXPECT_THROW(addUserCalendar(folder(), CalendarCountry::Russia, ordered, "новый.xml"),
                 StoreError);
    // Undoing takes two forms: 2027 had a file, whose old text must come back, and 2026 had none,
    // so the new one must go.
    EXPECT_EQ(textOfFile(folder() / "production-calendar-ru-2027.tsv"), kept);
    EXPECT_FALSE(std::filesystem::exists(folder() / "production-calendar-ru-2026.tsv"));
    // Hidden and system entries are listed too, so a leftover temporary file would show. The 2028
    // folder does not appear, since QDir::Files leaves directories out.
    EXPECT_EQ(QDir(QString::fromStdString(folder().string()))
                  .entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("production-calendar-ru-2027.tsv")});
}

TEST_F(UserCalendar, TellsAKeptFileThatWasSpoiled) {
    addUserCalendar(folder(), CalendarCountry::Russia,
                    std::vector{dayOf(2027, 1, 1, DayKind::Holiday, "Новый год")}, "a.tsv");
    QFile file(QString::fromStdString((folder() / "production-calendar-ru-2027.tsv").string()));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The row is well formed; what is wrong is its year, as a file named for 2027 may hold days of
    // that year alone.
    file.write("2028-01-01\tвыходной\t\t\n");
    file.close();
    try {
        russia();
        ADD_FAILURE() << "loaded";
    } catch (const DamagedCalendarError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"production-calendar-ru-2027.tsv\" повреждён: в "
                                            "нём день 01.01.2028, а хранит он 2027 год."));
    }
}

TEST(MonthModelCalendar, GivesEachDayTheFactsOfTheCalendar) {
    const rasprec schedule = makeSchedule(EncodeDate(2026, 1, 1), {1, 2}, numberedModes(2));
    const ProductionCalendar calendar = shippedCalendar(CalendarCountry::Russia);
    const MonthModel month = monthOf(schedule, DayChanges{}, {2026, 3}, calendar);
    const MonthModel plain = monthOf(schedule, DayChanges{}, {2026, 3});
    for (std::size_t k = 0; k < month.days.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(month.days[k].calendar.kind, calendar.day(month.days[k].date).kind);
        EXPECT_EQ(plain.days[k].calendar.kind, ProductionCalendar{}.day(plain.days[k].date).kind);
        EXPECT_EQ(month.days[k].mode, plain.days[k].mode);
    }
    // Index 7 is 8 March, a Sunday: a holiday with the Russian calendar, a mere weekend without
    // one.
    EXPECT_EQ(month.days[7].calendar.holiday, "Международный женский день");
    EXPECT_EQ(plain.days[7].calendar.kind, DayKind::Weekend);
}
