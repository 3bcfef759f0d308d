#include "store/cycle.h"
#include "store/month_model.h"
#include "store/store_error.h"

#include <gtest/gtest.h>
#include <support/schedules.h>

namespace {

// A day's mode by the definitions alone: its change if it has one, else its cycle's mode, which
// an absence keeps as the shift it takes the place of.
DayMode referenceMode(const rasprec& schedule, const DayChanges& changes, TDateTime date) {
    const auto cycleMode = static_cast<std::uint16_t>(ModeOf(schedule, date));
    if (const std::optional<Absence> absence = changes.absenceOn(date))
        return {kNoMode, true, absence, cycleMode};
    if (const std::optional<std::uint16_t> changed = changes.modeOn(date))
        return {*changed, true};
    return {cycleMode, false};
}

// Every day in order, in its place of a Monday-first grid, with its reference mode.
void expectMonth(const MonthModel& model, const rasprec& schedule, const DayChanges& changes,
                 int firstColumn) {
    int column = firstColumn;
    int week = 0;
    for (std::size_t k = 0; k < model.days.size(); ++k) {
        const CalendarDay& day = model.days[k];
        SCOPED_TRACE(testing::Message() << "day " << k + 1);
        EXPECT_EQ(day.day, static_cast<int>(k + 1));
        EXPECT_EQ(day.date,
                  EncodeDate(model.month.year, model.month.month, static_cast<int>(k + 1)));
        EXPECT_EQ(day.column, column);
        EXPECT_EQ(day.week, week);
        EXPECT_EQ(day.column == 0, DayOfWeek(day.date) == 2); // Monday
        EXPECT_EQ(day.mode, referenceMode(schedule, changes, day.date));
        if (++column == 7) {
            column = 0;
            ++week;
        }
    }
}

// Changes just outside the month and on its edges: the day before, the 1st, the 10th (to sick
// leave), the 15th (to no mode), the last day and the day after.
DayChanges changesAroundTheEdges(YearMonth month, int length) {
    const TDateTime first = EncodeDate(month.year, month.month, 1);
    const TDateTime last = first + (length - 1);
    DayChanges changes;
    changes.set(first - 1, 1);
    changes.set(first, 1);
    changes.set(first + 9, Absence::SickLeave);
    changes.set(first + 14, kNoMode);
    changes.set(last, 1);
    changes.set(last + 1, 1);
    return changes;
}

struct MonthCase {
    const char* label;
    YearMonth month;
    int length;
    int firstColumn; // 0 = Monday
    int weeks;
};

// The calendar is Gregorian in every view: February of 1900 and 2100 has 28 days.
const MonthCase kMonthCases[] = {
    {"February 2024, leap year", {2024, 2}, 29, 3, 5},
    {"February 2000, leap century year", {2000, 2}, 29, 1, 5},
    {"February 1900, century year without a leap day", {1900, 2}, 28, 3, 5},
    {"February 2100, century year without a leap day", {2100, 2}, 28, 0, 4},
    {"February 2010, from a Monday in four weeks", {2010, 2}, 28, 0, 4},
    {"August 2010, from a Sunday in six weeks", {2010, 8}, 31, 6, 6},
    {"January of year 1", {1, 1}, 31, 0, 5},
    {"December 9999", {9999, 12}, 31, 2, 5},
};

TEST(MonthModel, DaysInTheirPlacesWithTheirEffectiveModes) {
    const rasprec schedules[] = {dayNightRestSchedule(),
                                 sixteenDaysSevenModes(EncodeDate(2050, 7, 4))};
    for (const MonthCase& c : kMonthCases) {
        for (const rasprec& schedule : schedules) {
            SCOPED_TRACE(testing::Message() << c.label << ", cycle of " << schedule.cyclelen);
            const DayChanges changes = changesAroundTheEdges(c.month, c.length);
            const MonthModel model = monthOf(schedule, changes, c.month);
            EXPECT_EQ(model.month, c.month);
            ASSERT_EQ(model.days.size(), static_cast<std::size_t>(c.length));
            EXPECT_EQ(model.weeks(), c.weeks);
            EXPECT_EQ(model.days.front().mode, (DayMode{1, true}));
            EXPECT_EQ(model.days[9].mode.absence, Absence::SickLeave);
            EXPECT_EQ(model.days[14].mode, (DayMode{kNoMode, true}));
            EXPECT_EQ(model.days.back().mode, (DayMode{1, true}));
            expectMonth(model, schedule, changes, c.firstColumn);
        }
    }
}

// The most changes a schedule keeps, begun in the middle of a month and running past it.
TEST(MonthModel, MonthsAtTheEdgesOfAFullSetOfChanges) {
    const rasprec schedule = dayNightRestSchedule();
    const TDateTime start = EncodeDate(2000, 1, 15);
    DayChanges changes;
    for (std::size_t k = 0; k < kMaxDayChanges; ++k) {
        if (k % 5 == 4)
            changes.set(start + static_cast<TDateTime>(k), Absence::Study);
        else
            changes.set(start + static_cast<TDateTime>(k), static_cast<std::uint16_t>(k % 5));
    }
    const DateParts end = DecodeDate(start + static_cast<TDateTime>(kMaxDayChanges - 1));
    for (const YearMonth month : {YearMonth{1999, 12}, YearMonth{2000, 1}, YearMonth{2027, 7},
                                  YearMonth{end.year, end.month}, YearMonth{2060, 1}}) {
        SCOPED_TRACE(testing::Message() << month.year << '-' << month.month);
        const MonthModel model = monthOf(schedule, changes, month);
        expectMonth(model, schedule, changes, model.days.front().column);
    }
}

// A change between two whole days falls on neither and hides none of the changes after it.
TEST(MonthModel, AChangeBetweenDaysLeavesTheLaterChanges) {
    const rasprec schedule = dayNightRestSchedule();
    const YearMonth month{2027, 1};
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 10) + 0.5, 1);
    changes.set(EncodeDate(2027, 1, 20), kNoMode);
    const MonthModel model = monthOf(schedule, changes, month);
    EXPECT_EQ(model.days[9].mode.changed, false);
    EXPECT_EQ(model.days[10].mode.changed, false);
    EXPECT_EQ(model.days[19].mode, (DayMode{kNoMode, true}));
}

TEST(MonthModel, MonthsOutsideTheCalendarFailWithTheDateError) {
    const std::pair<YearMonth, std::string> cases[] = {
        {{0, 12}, missingDateMessage(0, 12, 1)},
        {{10000, 1}, missingDateMessage(10000, 1, 1)},
        {{2027, 13}, missingDateMessage(2027, 13, 1)},
    };
    for (const auto& [month, message] : cases) {
        try {
            monthOf(oneDaySchedule(), {}, month);
            ADD_FAILURE() << month.year << '-' << month.month << " was accepted";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(MonthsAround, CrossTheYearsEnds) {
    const std::pair<YearMonth, std::array<YearMonth, 3>> cases[] = {
        {{2010, 5}, {{{2010, 4}, {2010, 5}, {2010, 6}}}},
        {{2010, 1}, {{{2009, 12}, {2010, 1}, {2010, 2}}}},
        {{2010, 12}, {{{2010, 11}, {2010, 12}, {2011, 1}}}},
        {{1, 1}, {{{0, 12}, {1, 1}, {1, 2}}}},
        {{9999, 12}, {{{9999, 11}, {9999, 12}, {10000, 1}}}},
    };
    for (const auto& [middle, around] : cases)
        EXPECT_EQ(monthsAround(middle), around) << middle.year << '-' << middle.month;
}

} // namespace
