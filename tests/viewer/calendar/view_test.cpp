/*
 * Checks the colours, months and errors of computeView, the calculation behind the three-month
 * calendar view. The expected colours come from a separate day-by-day calculation of the
 * schedule's cycle, so a mistake in the view's own way of counting is not repeated in the
 * expectation. Tests build a schedule, compute the view around a middle month, then compare chosen
 * days with fixed modes, whole blocks with the reference, or both. The last tests turn to input
 * that must be refused, and compare the error text as well as the fact of the refusal.
 */
#include "view_test_support.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <viewer/calendar/view.h>

namespace {

// The cycle's own definition, counted day by day from the start, for any date.
int referenceCycleDay(const rasprec& schedule, TDateTime date) {
    // Dates are floating-point, so the difference is rounded to whole days. It is negative before
    // the start, and % then gives a negative remainder; adding the length and taking % again
    // brings it into 0..cyclelen-1. For 1 April with a start on 10 June and a length of 4: -70 % 4
    // = -2, then 2, so cycle day 3.
    const long long offset = std::llround(date - schedule.startdate);
    return static_cast<int>(((offset % schedule.cyclelen) + schedule.cyclelen) %
                            schedule.cyclelen) +
           1;
}

// Goes from date to cycle day to mode to colour. Cycle days and mode numbers both count from 1
// while the arrays count from 0, hence the two subtractions. The schedule must be sound: a cycle
// entry of 0 would index far outside the modes.
TColor referenceColour(const rasprec& schedule, TDateTime date) {
    const int mode =
        schedule.cycle[static_cast<std::size_t>(referenceCycleDay(schedule, date) - 1)];
    return schedule.modes[static_cast<std::size_t>(mode - 1)].color;
}

// Every day of every block against the cycle's definition on the calendar day it shows.
void expectEveryDayFollowsCycle(const rasprec& schedule, const ris& view) {
    for (const monthblock& block : view.blocks) {
        const YearMonth shown = block.model.month;
        const auto length = MonthDays(static_cast<std::uint16_t>(shown.month),
                                      static_cast<std::uint16_t>(shown.year));
        // The block's days are indexed by the day of the month itself, so element 0 belongs to no
        // day and is not checked.
        for (int day = 1; day <= length; ++day) {
            const TDateTime date = EncodeDate(shown.year, shown.month, day);
            EXPECT_EQ(block.days[static_cast<std::size_t>(day)], referenceColour(schedule, date))
                << shown.year << '-' << shown.month << '-' << day;
        }
    }
}

// The month a block should show and the weekday of its first day, in DayOfWeek's numbering from
// Sunday = 1: 1 April 2010, a Thursday, is 5.
struct BlockMonth {
    int month;
    int year;
    int weekday;
};

void expectBlocks(const ris& view, const std::array<BlockMonth, 3>& expected) {
    for (std::size_t i = 0; i < 3; ++i) {
        const MonthModel& shown = view.blocks[i].model;
        EXPECT_EQ(shown.month.month, expected[i].month) << "block " << i + 1;
        EXPECT_EQ(shown.month.year, expected[i].year) << "block " << i + 1;
        EXPECT_EQ(DayOfWeek(shown.days.front().date), expected[i].weekday) << "block " << i + 1;
    }
}

// Blocks are numbered from 1 here and shifted to the array's 0; the day is not shifted, because
// the colours are already indexed by day number.
TColor dayOf(const ris& view, int block, int day) {
    return view.blocks[static_cast<std::size_t>(block - 1)].days[static_cast<std::size_t>(day)];
}

TEST(ThreeMonthView, WorkedExampleOfMay2010) {
    const rasprec schedule = workedExampleView();
    const ris view = computeView(schedule, QStringLiteral("Бригада 1"), 5, 2010);

    EXPECT_EQ(view.name, QStringLiteral("Бригада 1"));
    expectBlocks(view, {{{4, 2010, 5}, {5, 2010, 7}, {6, 2010, 3}}});
    // 1 April is cycle day 4, then the cycle starts again.
    EXPECT_EQ(dayOf(view, 1, 1), modeColor(3));
    EXPECT_EQ(dayOf(view, 1, 2), modeColor(1));
    EXPECT_EQ(dayOf(view, 1, 3), modeColor(1));
    EXPECT_EQ(dayOf(view, 1, 4), modeColor(2));
    EXPECT_EQ(dayOf(view, 1, 5), modeColor(3));
    // 1 May is cycle day 2 and 1 June cycle day 1, both mode 1; the days after them tell which.
    EXPECT_EQ(dayOf(view, 2, 2), modeColor(2));
    EXPECT_EQ(dayOf(view, 3, 3), modeColor(2));
    expectEveryDayFollowsCycle(schedule, view);
}

TEST(ThreeMonthView, WorkedExampleStartingAfterTheView) {
    // The start lies in the third block, so April, May and the first nine days of June have
    // negative offsets.
    const rasprec schedule = makeSchedule(EncodeDate(2010, 6, 10), {1, 1, 2, 3}, numberedModes(3));
    const ris view = computeView(schedule, QStringLiteral("x"), 5, 2010);
    // 1 April is cycle day 3: the cycle runs backwards from 10 June without a break.
    EXPECT_EQ(dayOf(view, 1, 1), modeColor(2));
    EXPECT_EQ(dayOf(view, 1, 2), modeColor(3));
    EXPECT_EQ(dayOf(view, 1, 3), modeColor(1));
    expectEveryDayFollowsCycle(schedule, view);
}

TEST(ThreeMonthView, BlocksAroundTheYearsEnd) {
    const rasprec schedule = makeSchedule(EncodeDate(2010, 3, 1), {1, 2}, numberedModes(2));
    struct Case {
        int month;
        std::array<BlockMonth, 3> blocks;
    };
    // The middle month is given; its neighbours must take the year with them, so January 2010
    // begins with December 2009 and December 2010 ends with January 2011.
    const Case cases[] = {
        {1, {{{12, 2009, 3}, {1, 2010, 6}, {2, 2010, 2}}}},
        {11, {{{10, 2010, 6}, {11, 2010, 2}, {12, 2010, 4}}}},
        {12, {{{11, 2010, 2}, {12, 2010, 4}, {1, 2011, 7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        const ris view = computeView(schedule, QStringLiteral("x"), c.month, 2010);
        expectBlocks(view, c.blocks);
        expectEveryDayFollowsCycle(schedule, view);
    }
}

TEST(ThreeMonthView, EveryDayFollowsTheCycleWhereverItStarts) {
    struct Case {
        const char* what;
        rasprec schedule;
        int month;
        int year;
    };
    // The cases vary the sign and size of the offset and the length of the cycle. A one-day cycle
    // always has remainder 0, a start inside the view changes the sign halfway through May, and
    // the distant starts give offsets of hundreds of thousands of days or more. February 2000 has
    // 29 days because 2000 is divisible by 400.
    const Case cases[] = {
        {"one-day cycle", makeSchedule(EncodeDate(2010, 3, 1), {2}, numberedModes(2)), 5, 2010},
        {"16-day cycle", sixteenDaysSevenModes(EncodeDate(2010, 3, 1)), 5, 2010},
        {"16-day cycle starting on block 1's first day",
         sixteenDaysSevenModes(EncodeDate(2010, 4, 1)), 5, 2010},
        {"start inside the view",
         makeSchedule(EncodeDate(2010, 5, 17), {1, 2, 2, 3, 3}, numberedModes(3)), 5, 2010},
        {"start centuries later",
         makeSchedule(EncodeDate(2999, 7, 4), {1, 2, 3, 3, 2, 1, 3}, numberedModes(3)), 5, 2010},
        {"start centuries earlier",
         makeSchedule(EncodeDate(1, 1, 1), {1, 2, 3, 3, 2, 1, 3}, numberedModes(3)), 12, 9998},
        {"leap February of 2000", makeSchedule(EncodeDate(2008, 1, 1), {1, 1, 2}, numberedModes(2)),
         3, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectEveryDayFollowsCycle(c.schedule,
                                   computeView(c.schedule, QStringLiteral("x"), c.month, c.year));
    }
}

TEST(ThreeMonthView, StartOnTheFirstDayOfTheViewIsCycleDayOne) {
    const rasprec schedule = makeSchedule(EncodeDate(2010, 4, 1), {3, 1, 2}, numberedModes(3));
    const ris view = computeView(schedule, QStringLiteral("x"), 5, 2010);
    EXPECT_EQ(dayOf(view, 1, 1), modeColor(3));
    EXPECT_EQ(dayOf(view, 1, 2), modeColor(1));
}

// February 2100 has 28 days, so March and April show each day's own mode.
TEST(ThreeMonthView, CenturyYearWithoutLeapDay) {
    // With three different modes in a three-day cycle, a shift of one day changes the colour of
    // each day after it, so a wrongly counted 29 February could not go unnoticed.
    const rasprec schedule = makeSchedule(EncodeDate(2008, 1, 1), {1, 2, 3}, numberedModes(3));
    const ris view = computeView(schedule, QStringLiteral("x"), 3, 2100);
    expectBlocks(view, {{{2, 2100, 2}, {3, 2100, 2}, {4, 2100, 5}}});
    EXPECT_EQ(view.blocks[0].model.days.size(), 28u);
    expectEveryDayFollowsCycle(schedule, view);
}

TEST(ThreeMonthView, CopiesOnlyTheUsedModes) {
    rasprec schedule = makeSchedule(EncodeDate(2010, 3, 1), {1, 2}, numberedModes(2));
    // The third mode is filled in while modecount stays 2, so the view must leave its own third
    // slot empty.
    schedule.modes[2] = makeMode("лишний", modeColor(3));
    const ris view = computeView(schedule, QStringLiteral("x"), 5, 2010);
    EXPECT_EQ(view.modecount, 2);
    EXPECT_EQ(view.modes[1].name.text(), "режим2");
    EXPECT_EQ(view.modes[1].color, modeColor(2));
    EXPECT_EQ(view.modes[2].name.length, 0);
    EXPECT_EQ(view.modes[2].color, 0u);
}

TEST(ThreeMonthView, MonthsOutsideTheCalendarFailWithTheDateError) {
    const rasprec schedule = makeSchedule(EncodeDate(2010, 3, 1), {1}, numberedModes(1));
    // The view needs both neighbours of the middle month: January of year 1 would need a month in
    // year 0, and December 9999 one in year 10000. Months 0 and 13 do not exist themselves.
    const std::pair<int, int> cases[] = {{1, 1}, {12, 9999}, {0, 2010}, {13, 2010}};
    for (const auto& [month, year] : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(month).arg(year).toStdString());
        try {
            computeView(schedule, QStringLiteral("x"), month, year);
            // Reached only if nothing was thrown; without it, a call that accepts the month would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find("не существует."), std::string::npos);
        }
    }
    // The last months that still fit.
    EXPECT_NO_THROW(computeView(schedule, QStringLiteral("x"), 2, 1));
    EXPECT_NO_THROW(computeView(schedule, QStringLiteral("x"), 11, 9999));
}

// Records that no reader lets through are refused rather than reading past the modes, with the
// reason that the reader of the schedule files gives.
TEST(ThreeMonthView, RefusesRecordsOutsideTheLimits) {
    const rasprec sound = makeSchedule(EncodeDate(2010, 3, 1), {1, 2}, numberedModes(2));
    // Each entry breaks a single field of a sound record, mostly just past its limit: 17 for a
    // cycle of at most 16 days, or mode 3 where there are only two.
    const std::vector<std::pair<const char*, void (*)(rasprec&)>> damages = {
        {"cycle length 0", [](rasprec& r) { r.cyclelen = 0; }},
        {"cycle length 17", [](rasprec& r) { r.cyclelen = 17; }},
        {"no modes", [](rasprec& r) { r.modecount = 0; }},
        {"8 modes", [](rasprec& r) { r.modecount = 8; }},
        {"entry 0", [](rasprec& r) { r.cycle[1] = 0; }},
        {"entry past the modes", [](rasprec& r) { r.cycle[0] = 3; }},
        {"start date not a day", [](rasprec& r) { r.startdate = std::nan(""); }},
        {"mode name over 50 bytes", [](rasprec& r) { r.modes[1].name.length = 51; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // A fresh copy for each case keeps the damages from adding up, so the fault reported
        // belongs to this case alone.
        rasprec schedule = sound;
        damage(schedule);
        const std::optional<std::string> fault = scheduleFault(schedule);
        // Stops the test here if no fault is found, since the optional is dereferenced below.
        ASSERT_TRUE(fault);
        try {
            computeView(schedule, QStringLiteral("Смена"), 5, 2010);
            ADD_FAILURE() << "accepted";
        } catch (const StoreError& error) {
            EXPECT_EQ(std::string(error.what()), damagedScheduleMessage("Смена", *fault));
        }
        // The same damaged record goes through the file format. The reason must be the same as
        // above, though the message around it names the file instead of the schedule.
        try {
            readRasprec(writeRasprec(schedule), "rasp1.skd");
            ADD_FAILURE() << "the reader accepted it";
        } catch (const StoreError& error) {
            EXPECT_EQ(std::string(error.what()), damagedFileMessage("rasp1.skd", *fault));
        }
    }
}

} // namespace
