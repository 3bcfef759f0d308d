/*
 * Checks the arithmetic that places a date within a repeating cycle. AlignCycleStart is compared
 * with a slow search that is plain enough to read as its definition, and cycleDayOf and ModeOf are
 * checked on a sample schedule on both sides of its start date.
 */
#include "store/cycle.h"

#include <gtest/gtest.h>
#include <support/schedules.h>

namespace {

// The plain stepping search, one cycle per step: the reference for the constant-time one.
TDateTime steppingAlign(std::uint16_t cycleLength, TDateTime start, TDateTime target) {
    while (start > target)
        start -= cycleLength;
    while (start + cycleLength <= target)
        start += cycleLength;
    return start;
}

TEST(AlignCycleStart, MatchesSteppingOverSpansAndCycleLengths) {
    const TDateTime first = EncodeDate(1, 1, 1);
    const TDateTime last = EncodeDate(9999, 12, 31);
    const TDateTime middle = EncodeDate(2010, 4, 1);
    // Pairs of start and target, both directions, from the same day to the whole date range.
    const std::pair<TDateTime, TDateTime> pairs[] = {
        {middle, middle},
        {middle, middle + 1},
        {middle + 1, middle},
        {middle, middle + 15},
        {middle + 15, middle},
        {middle, middle + 16},
        {middle + 16, middle},
        {middle, middle + 17},
        {middle - 1000, middle},
        {middle, middle - 1000},
        {middle, middle + 36525},
        {middle + 36525, middle},
        {first, last},
        {last, first},
        {first, middle},
        {last, middle},
        {middle, first},
        {middle, last},
        {first, first + 1},
        {last, last - 1},
    };
    for (std::uint16_t n = 1; n <= 16; ++n) {
        for (const auto& [start, target] : pairs) {
            const TDateTime aligned = AlignCycleStart(n, start, target);
            ASSERT_EQ(aligned, steppingAlign(n, start, target))
                << "n=" << n << " start=" << start << " target=" << target;
            // These two bounds leave exactly one possible start within a cycle, so they hold the
            // result even without the reference.
            ASSERT_LE(aligned, target);
            ASSERT_GT(aligned + n, target);
        }
    }
}

TEST(CycleDay, ContinuesBackwardsFromTheStart) {
    const rasprec schedule = workedExample2008();
    const TDateTime start = schedule.startdate;
    // The start date is day 1, not 0, and the cycle has 3 days, so start + 3 is day 1 again.
    EXPECT_EQ(cycleDayOf(schedule, start), 1);
    EXPECT_EQ(cycleDayOf(schedule, start + 2), 3);
    EXPECT_EQ(cycleDayOf(schedule, start + 3), 1);
    // Before the start the count runs on without a break: the day before is the last day of a
    // cycle, and 3000 days back, a multiple of 3, is again day 1.
    EXPECT_EQ(cycleDayOf(schedule, start - 1), 3);
    EXPECT_EQ(ModeOf(schedule, start - 1), 2);
    EXPECT_EQ(cycleDayOf(schedule, start - 3000), 1);
    EXPECT_EQ(ModeOf(schedule, EncodeDate(2008, 1, 3)), 2);
    EXPECT_EQ(ModeOf(schedule, EncodeDate(2008, 1, 4)), 1);
}

} // namespace
