#include <gtest/gtest.h>
#include <store/dates.h>
#include <store/hours.h>
#include <store/production_calendar.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <viewer/calendar/hours_table.h>

namespace {

struct NumberCase {
    double hours;
    const char* number;
    const char* result;
};

void PrintTo(const NumberCase& row, std::ostream* out) {
    *out << row.hours;
}

class HoursTexts : public ::testing::TestWithParam<NumberCase> {};

// A decimal comma, no trailing zeros, two decimals at most, and never "-0" from a balance that
// differs from the norm by less than a hundredth.
TEST_P(HoursTexts, ReadAsARussianSpreadsheetReadsThem) {
    EXPECT_EQ(hoursNumber(GetParam().hours), QString::fromUtf8(GetParam().number));
    EXPECT_EQ(periodResult(GetParam().hours), QString::fromUtf8(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(Table, HoursTexts,
                         ::testing::Values(NumberCase{1972, "1972", "переработка 1972 ч"},
                                           NumberCase{171.5, "171,5", "переработка 171,5 ч"},
                                           NumberCase{150.2, "150,2", "переработка 150,2 ч"},
                                           NumberCase{-8, "-8", "недоработка 8 ч"},
                                           NumberCase{-8.25, "-8,25", "недоработка 8,25 ч"},
                                           NumberCase{20.0 / 3, "6,67", "переработка 6,67 ч"},
                                           NumberCase{-0.001, "0", "по норме"},
                                           NumberCase{0, "0", "по норме"}));

// 8 hours every day, against a norm of 8 hours every weekday.
rasprec everyDay() {
    return makeSchedule(EncodeDate(2026, 1, 1), {1}, {{"день", modeColor(1)}});
}

ScheduleHours eightHours(AccountingPeriod period) {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 17 * 60, .breakMinutes = 60};
    hours.country = CalendarCountry::None;
    hours.period = period;
    return hours;
}

struct PeriodCase {
    AccountingPeriod period;
    std::vector<const char*> sums;    // the labels of the rows after the months, in order
    std::vector<std::size_t> closing; // the rows with the period's result
};

void PrintTo(const PeriodCase& row, std::ostream* out) {
    *out << "period " << static_cast<int>(row.period);
}

class HoursRows : public ::testing::TestWithParam<PeriodCase> {};

// Each period longer than a month gets a row of its sums after its last month; the period's
// result stands on the row that closes it, and it is the store's balance of that period.
TEST_P(HoursRows, FollowTheAccountingPeriod) {
    const PeriodCase& c = GetParam();
    const ProductionCalendar none;
    const HoursTable table = hoursTableOf(everyDay(), {}, eightHours(c.period), none, 2026);
    const YearFigures year = yearFiguresOf(everyDay(), {}, eightHours(c.period), none, 2026);

    QStringList sums;
    std::vector<std::size_t> closing;
    double hoursOfMonths = 0;
    std::size_t month = 0;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const HoursRow& row = table.rows[r];
        if (row.periodBalance)
            closing.push_back(r);
        if (row.kind == HoursRow::Kind::Month) {
            EXPECT_EQ(row.figures.hours, year.months[month].hours);
            if (row.periodBalance) {
                EXPECT_EQ(*row.periodBalance, year.periodBalance[month]);
            }
            hoursOfMonths += row.figures.hours;
            ++month;
            continue;
        }
        sums << row.label;
        if (row.kind == HoursRow::Kind::Period) {
            EXPECT_DOUBLE_EQ(row.figures.hours, hoursOfMonths) << row.label.toStdString();
            EXPECT_EQ(*row.periodBalance, year.periodBalance[month - 1]);
            hoursOfMonths = 0;
        }
    }
    EXPECT_EQ(month, 12u);
    QStringList expectedSums;
    for (const char* label : c.sums)
        expectedSums << QString::fromUtf8(label);
    EXPECT_EQ(sums, expectedSums);
    EXPECT_EQ(closing, c.closing);
    EXPECT_EQ(table.rows.back().kind, HoursRow::Kind::Year);
    EXPECT_EQ(table.rows.back().figures.hours, year.total.hours);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HoursRows,
    ::testing::Values(
        PeriodCase{
            AccountingPeriod::Month, {"Итого за год"}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        PeriodCase{AccountingPeriod::Quarter,
                   {"I квартал", "II квартал", "III квартал", "IV квартал", "Итого за год"},
                   {3, 7, 11, 15}},
        PeriodCase{
            AccountingPeriod::HalfYear, {"I полугодие", "II полугодие", "Итого за год"}, {6, 13}},
        PeriodCase{AccountingPeriod::Year, {"Итого за год"}, {12}}));

// Every mode has a column of its days; days without a mode get one only in a year that has them.
TEST(HoursColumns, CountDaysWithoutAModeOnlyWhenTheYearHasThem) {
    const rasprec schedule =
        makeSchedule(EncodeDate(2026, 1, 1), {1, 2}, {{"день", 1}, {"выходной", 2}});
    const ProductionCalendar none;
    const ScheduleHours hours = eightHours(AccountingPeriod::Month);
    DayChanges changes;
    changes.set(EncodeDate(2027, 3, 5), kNoMode);

    const HoursTable plain = hoursTableOf(schedule, changes, hours, none, 2026);
    EXPECT_EQ(plain.dayColumns, (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(hoursHeadings(plain).mid(0, 3),
              (QStringList{QStringLiteral("Месяц"), QStringLiteral("день, дн."),
                           QStringLiteral("выходной, дн.")}));

    const HoursTable changed = hoursTableOf(schedule, changes, hours, none, 2027);
    EXPECT_EQ(changed.dayColumns, (std::vector<std::uint16_t>{1, 2, kNoMode}));
    EXPECT_EQ(hoursHeadings(changed)[3], QStringLiteral("без режима, дн."));
    // 5 March 2027 is the cycle's mode 1 day, now without a mode.
    const QStringList march = hoursCells(changed, changed.rows[2]);
    EXPECT_EQ(march.mid(1, 3),
              (QStringList{QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("1")}));
}

// An absence of the year has a column of its days after the modes' (and "без режима"), in each
// month, each period's sum and the year's; an absence the year lacks has none, and the number
// columns move with them.
TEST(HoursColumns, CountTheDaysOfEachAbsenceOfTheYear) {
    const rasprec schedule =
        makeSchedule(EncodeDate(2026, 1, 1), {1, 2}, {{"день", 1}, {"выходной", 2}});
    const ProductionCalendar none;
    const ScheduleHours hours = eightHours(AccountingPeriod::Quarter);
    DayChanges changes;
    for (int day = 13; day <= 19; ++day)
        changes.set(EncodeDate(2027, 7, day), Absence::Leave);
    changes.set(EncodeDate(2027, 3, 31), Absence::Leave);
    changes.set(EncodeDate(2027, 3, 5), kNoMode);
    changes.set(EncodeDate(2027, 2, 2), Absence::SickLeave);
    changes.set(EncodeDate(2026, 7, 1), Absence::Study);

    const HoursTable table = hoursTableOf(schedule, changes, hours, none, 2027);
    EXPECT_EQ(table.absenceColumns, (std::vector<Absence>{Absence::Leave, Absence::SickLeave}));
    const QStringList headings = hoursHeadings(table);
    EXPECT_EQ(headings.mid(3, 3),
              (QStringList{QStringLiteral("без режима, дн."), QStringLiteral("отпуск, дн."),
                           QStringLiteral("больничный, дн.")}));
    EXPECT_EQ(headings[6], QStringLiteral("Часы"));
    struct RowCase {
        std::size_t row;
        const char* label;
        QStringList days; // the modes', "без режима", leave and sick leave
    };
    const RowCase rows[] = {
        {1, "Февраль", {"14", "13", "0", "0", "1"}},
        {2, "Март", {"14", "15", "1", "1", "0"}},
        {3, "I квартал", {"43", "44", "1", "1", "1"}},
        {8, "Июль", {"12", "12", "0", "7", "0"}},
        {16, "Итого за год", {"176", "179", "1", "8", "1"}},
    };
    for (const RowCase& c : rows) {
        SCOPED_TRACE(c.label);
        const QStringList cells = hoursCells(table, table.rows[c.row]);
        EXPECT_EQ(cells[0], QString::fromUtf8(c.label));
        EXPECT_EQ(cells.mid(1, 5), c.days);
    }
    EXPECT_TRUE(isNumberColumn(table, 5));
    EXPECT_TRUE(isNumberColumn(table, 10)); // the balance
    EXPECT_FALSE(isNumberColumn(table, 11));

    // In a year without absences the table is as it always was.
    const HoursTable plain = hoursTableOf(schedule, changes, hours, none, 2025);
    EXPECT_TRUE(plain.absenceColumns.empty());
    EXPECT_EQ(hoursHeadings(plain).size(), 1 + 2 + 6);
}

} // namespace
