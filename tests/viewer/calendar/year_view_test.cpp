/*
 * Checks the year that computeYear builds from a schedule, a set of day changes and a year number.
 * A table of years goes through one parameterised test, which compares the calendar's shape and
 * the day tallies with expected numbers. Plain tests then look at single days, at absences counted
 * apart from modes, and at input refused with StoreError. The helpers build short cycles starting
 * on 1 January or a whole number of cycles earlier, so expected counts can be worked out by hand.
 */
#include "view_test_support.h"

#include <gtest/gtest.h>
#include <numeric>
#include <store/store_error.h>
#include <viewer/calendar/year_view.h>

namespace {

struct YearCase {
    const char* label;
    int year;
    rasprec schedule;
    DayChanges changes;
    int februaryLength;
    int weekdayOfJanuaryFirst; // 1 = Sunday
    // Indexed by mode number, with slot 0 for days without a mode. Rows list only the leading
    // counts; aggregate initialisation zeroes the rest, so a day counted under an unused mode
    // fails the comparison.
    std::array<int, kMaxModes + 1> daysPerMode;
    int changedDays;
};

// GoogleTest finds this overload through the argument's namespace and prints the label for a row
// instead of its raw bytes.
void PrintTo(const YearCase& row, std::ostream* out) {
    *out << row.label;
}

// The two-day cycle starts on 1 January, so odd days of the year get mode 1 and even days mode 2:
// 183 of each in a leap year.
rasprec alternating(int year) {
    return makeSchedule(EncodeDate(year, 1, 1), {1, 2}, numberedModes(2));
}

// In 2024 (366 days) mode 1 falls on odd January days, mode 2 on even ones.
DayChanges changesIn2024() {
    DayChanges changes;
    changes.set(EncodeDate(2023, 12, 31), 2); // outside the year
    // 1 and 3 January move from mode 1 to mode 2, and 2 January from mode 2 to none. That leaves
    // 183 - 2 = 181 days of mode 1, 183 + 2 - 1 = 184 of mode 2 and 1 without a mode, together
    // 366.
    changes.set(EncodeDate(2024, 1, 1), 2);
    changes.set(EncodeDate(2024, 1, 2), kNoMode);
    changes.set(EncodeDate(2024, 1, 3), 2);
    changes.set(EncodeDate(2024, 1, 5), 1); // the cycle's own mode: still a changed day
    changes.set(EncodeDate(2025, 1, 1), kNoMode);
    return changes;
}

// Odd lengths leave a remainder for the first modes: 365 days of a three-day cycle give 122, 122
// and 121. For 9999 the start lies an even number of days back, so 1 January falls on mode 1 again
// and that mode gets 183 days against 182.
std::vector<YearCase> yearCases() {
    return {
        {"2027, one mode every day", 2027, oneDaySchedule(), {}, 28, 6, {0, 365}, 0},
        {"2024, leap, with changes",
         2024,
         alternating(2024),
         changesIn2024(),
         29,
         2,
         {1, 183 - 2, 183 + 2 - 1},
         4},
        {"2000, leap century", 2000, alternating(2000), {}, 29, 7, {0, 183, 183}, 0},
        {"2100, February of 28 days", 2100, oneDaySchedule(), {}, 28, 6, {0, 365}, 0},
        {"year 1, cycle started on its first day",
         1,
         makeSchedule(EncodeDate(1, 1, 1), {1, 2, 3}, numberedModes(3)),
         {},
         28,
         2,
         {0, 122, 122, 121},
         0},
        {"year 9999, cycle started 2,000,000 days before",
         9999,
         makeSchedule(EncodeDate(9999, 1, 1) - 2 * 1000000, {1, 2}, numberedModes(2)),
         {},
         28,
         6,
         {0, 183, 182},
         0},
    };
}

class YearComputation : public ::testing::TestWithParam<YearCase> {};

TEST_P(YearComputation, TwelveMonthsInOrderWithTheirDaysCounted) {
    const YearCase& row = GetParam();
    const YearView view = computeYear(row.schedule, row.changes, row.year, "Бригада 1");

    EXPECT_EQ(view.year, row.year);
    EXPECT_EQ(view.months[1].model.days.size(), static_cast<std::size_t>(row.februaryLength));
    EXPECT_EQ(DayOfWeek(view.months[0].model.days.front().date), row.weekdayOfJanuaryFirst);
    int total = 0;
    for (int m = 1; m <= 12; ++m) {
        const MonthModel& month = view.months[static_cast<std::size_t>(m - 1)].model;
        EXPECT_EQ(month.month, (YearMonth{row.year, m}));
        EXPECT_EQ(month.days.front().date, EncodeDate(row.year, m, 1)) << "month " << m;
        // Months are stored from index 0, so index m is already the following month; without the
        // guard December would read past the last one.
        if (m < 12) { // the next month starts on the day after this one's last day
            EXPECT_EQ(view.months[static_cast<std::size_t>(m)].model.days.front().date,
                      month.days.back().date + 1)
                << "month " << m;
        }
        total += static_cast<int>(month.days.size());
    }
    EXPECT_EQ(total, row.februaryLength == 29 ? 366 : 365);
    EXPECT_EQ(view.daysPerMode, row.daysPerMode);
    // Holds because no row of the table has an absence; absence days are left out of daysPerMode.
    EXPECT_EQ(std::accumulate(view.daysPerMode.begin(), view.daysPerMode.end(), 0), total);
    EXPECT_EQ(view.changedDays, row.changedDays);
    EXPECT_EQ(view.modecount, row.schedule.modecount);
}

// These run as Years/YearComputation, so a filter on YearComputation.* alone picks only the plain
// tests below.
INSTANTIATE_TEST_SUITE_P(Years, YearComputation, ::testing::ValuesIn(yearCases()));

// Index 3 (4 January) and index 6 (7 January) are untouched neighbours that must keep the cycle's
// mode without the mark. 31 December is day 366, an even day, hence mode 2.
TEST(YearComputation, ChangedDaysShowTheirModeAndTheMark) {
    const YearView view = computeYear(alternating(2024), changesIn2024(), 2024, "Бригада 1");
    const auto& january = view.months[0].model.days;
    EXPECT_EQ(january[0].mode, (DayMode{2, true}));
    EXPECT_EQ(january[1].mode, (DayMode{kNoMode, true}));
    EXPECT_EQ(january[2].mode, (DayMode{2, true}));
    EXPECT_EQ(january[3].mode, (DayMode{2, false}));
    EXPECT_EQ(january[4].mode, (DayMode{1, true}));
    EXPECT_EQ(january[6].mode, (DayMode{1, false}));
    EXPECT_EQ(view.months[11].model.days[30].mode, (DayMode{2, false}));
}

// A week of leave, two sick days and a day without a mode in 2027, and leave on both sides of the
// year: each absence counts its own days of the year, and none of them as a day without a mode.
TEST(YearComputation, CountsTheDaysOfEachAbsenceApartFromTheModes) {
    DayChanges changes;
    for (int day = 5; day <= 11; ++day)
        changes.set(EncodeDate(2027, 7, day), Absence::Leave);
    changes.set(EncodeDate(2027, 2, 1), Absence::SickLeave);
    changes.set(EncodeDate(2027, 12, 31), Absence::SickLeave);
    changes.set(EncodeDate(2027, 3, 3), kNoMode);
    // Counting these two would raise leave from 7 to 9 and the changed days from 10 to 12.
    changes.set(EncodeDate(2026, 12, 31), Absence::Leave);
    changes.set(EncodeDate(2028, 1, 1), Absence::Leave);
    const YearView view = computeYear(oneDaySchedule(), changes, 2027, "Бригада 1");

    std::array<int, kAbsenceCount> expected{};
    expected[indexOf(Absence::Leave)] = 7;
    expected[indexOf(Absence::SickLeave)] = 2;
    EXPECT_EQ(view.daysPerAbsence, expected);
    // Seven days of leave, two sick days and one day without a mode take 10 days from mode 1, yet
    // only the last of them goes into slot 0.
    EXPECT_EQ(view.daysPerMode, (std::array<int, kMaxModes + 1>{1, 365 - 10}));
    EXPECT_EQ(view.changedDays, 10);
    EXPECT_EQ(view.months[6].model.days[4].mode, (DayMode{kNoMode, true, Absence::Leave, 1}));
}

// Years 0 and 10000 lie just beyond 1 and 9999, which the table above accepts.
TEST(YearComputation, RefusesYearsOutsideTheCalendarAndBrokenRecords) {
    EXPECT_THROW(computeYear(oneDaySchedule(), {}, 0, "Бригада 1"), StoreError);
    EXPECT_THROW(computeYear(oneDaySchedule(), {}, 10000, "Бригада 1"), StoreError);

    rasprec noCycle = oneDaySchedule();
    noCycle.cyclelen = 0;
    EXPECT_THROW(computeYear(noCycle, {}, 2027, "Бригада 1"), StoreError);

    DayChanges beyondTheModes;
    beyondTheModes.set(EncodeDate(2027, 3, 1), 2);
    // Written out instead of EXPECT_THROW because the message is checked too: it has to contain
    // the name passed to computeYear.
    try {
        computeYear(oneDaySchedule(), beyondTheModes, 2027, "Бригада 1");
        ADD_FAILURE() << "a change to mode 2 of a one-mode schedule was accepted";
    } catch (const StoreError& failure) {
        EXPECT_NE(std::string(failure.what()).find("Бригада 1"), std::string::npos)
            << failure.what();
    }
}

} // namespace
