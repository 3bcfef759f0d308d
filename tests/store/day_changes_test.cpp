/*
 * Checks the in-memory list of changes and how it combines with a schedule's cycle, without
 * touching files. The list holds at most one change per date in date order; set may insert or
 * replace anywhere, while append accepts only a later date. Both respect the same limit on the
 * number of dates. effectiveModeOf then asks the changes first and falls back to the cycle.
 */
#include "store/cycle.h"
#include "store/day_changes.h"
#include "store/store_error.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <support/schedules.h>
#include <vector>

namespace {

// Copies the view into a vector, because std::span has no comparison of its own.
std::vector<DayChange> listed(std::span<const DayChange> changes) {
    return {changes.begin(), changes.end()};
}

TEST(DayChanges, KeepOneChangePerDateInDateOrder) {
    const TDateTime day = EncodeDate(2027, 1, 14);
    DayChanges changes;
    changes.set(day + 2, 1);
    changes.set(day, 2);
    changes.set(day + 1, kNoMode);
    // The date set last is not the last date: day already holds 2, which is replaced in place, so
    // three changes remain after four calls.
    changes.set(day, 3);

    EXPECT_EQ(listed(changes.all()),
              (std::vector<DayChange>{{day, 3}, {day + 1, kNoMode}, {day + 2, 1}}));
    EXPECT_EQ(changes.modeOn(day + 1), kNoMode);
    // nullopt means that the date has no change, whereas kNoMode means that it was changed to no
    // mode.
    EXPECT_EQ(changes.modeOn(day + 3), std::nullopt);

    EXPECT_TRUE(changes.clear(day + 1));
    // The result tells whether there was a change to remove; clearing again is harmless.
    EXPECT_FALSE(changes.clear(day + 1));
    EXPECT_EQ(listed(changes.all()), (std::vector<DayChange>{{day, 3}, {day + 2, 1}}));
}

// An absence takes a date as a mode does: one change a date, the latest given.
TEST(DayChanges, AnAbsenceAndAModeReplaceEachOther) {
    const TDateTime day = EncodeDate(2027, 1, 14);
    DayChanges changes;
    changes.set(day, 2);
    changes.set(day + 1, Absence::Leave);
    EXPECT_TRUE(changes.hasAbsences());
    changes.set(day, Absence::SickLeave);
    // An absence is stored with kNoMode beside it, so the mode 2 that stood there is gone and not
    // kept underneath.
    EXPECT_EQ(listed(changes.all()), (std::vector<DayChange>{{day, kNoMode, Absence::SickLeave},
                                                             {day + 1, kNoMode, Absence::Leave}}));
    EXPECT_EQ(changes.modeOn(day), kNoMode);

    changes.set(day, 3);
    changes.set(day + 1, kNoMode);
    EXPECT_EQ(listed(changes.all()), (std::vector<DayChange>{{day, 3}, {day + 1, kNoMode}}));
    // Setting a mode, or kNoMode, drops the absence. hasAbsences must follow, since the version of
    // a stored file depends on it.
    EXPECT_EQ(changes.absenceOn(day), std::nullopt);
    EXPECT_FALSE(changes.hasAbsences());
}

TEST(DayChanges, BetweenIncludesBothEnds) {
    const TDateTime day = EncodeDate(2027, 1, 1);
    DayChanges changes;
    for (int offset : {0, 5, 9, 10, 20})
        changes.set(day + offset, 1);

    // Days 5, 9 and 10 fall within the range, both ends counted. The next range lies in the gap
    // between 5 and 9 and gives an empty view.
    EXPECT_EQ(changes.between(day + 5, day + 10).size(), 3u);
    EXPECT_EQ(changes.between(day + 6, day + 8).size(), 0u);
    EXPECT_EQ(changes.between(day - 100, day + 100).size(), 5u);
    EXPECT_EQ(changes.between(day + 20, day + 20).front().date, day + 20);
}

TEST(DayChanges, RefuseANewDateBeyondTheLimitButStillReplace) {
    const TDateTime first = EncodeDate(2000, 1, 1);
    DayChanges changes;
    for (std::size_t k = 0; k < kMaxDayChanges; ++k)
        changes.set(first + static_cast<double>(k), 1);

    // The limit counts dates, not calls: a new date is refused, and the list stays usable for
    // replacing an existing one.
    EXPECT_THROW(changes.set(first - 1, 1), StoreError);
    changes.set(first, 2);
    EXPECT_EQ(changes.size(), kMaxDayChanges);
    EXPECT_EQ(changes.modeOn(first), 2);
}

// A reader of a file in date order appends; a date that is not after the last one would break
// the order and is refused, leaving the changes as they were.
TEST(DayChanges, AppendOnlyAfterTheLastChange) {
    const TDateTime day = EncodeDate(2027, 1, 14);
    DayChanges changes;
    changes.append(day, 1);
    changes.append(day + 1, kNoMode);
    // Tries the last date itself, one before it and one before the first. An equal date is refused
    // too, which is how a repeated line in a file comes to light.
    for (const TDateTime notAfter : {day + 1, day, day - 1}) {
        SCOPED_TRACE(notAfter - day);
        EXPECT_THROW(changes.append(notAfter, 2), std::invalid_argument);
    }
    EXPECT_EQ(listed(changes.all()), (std::vector<DayChange>{{day, 1}, {day + 1, kNoMode}}));
    EXPECT_EQ(changes.modeOn(day + 1), kNoMode);
}

TEST(DayChanges, AppendRefusesAChangeBeyondTheLimit) {
    const TDateTime first = EncodeDate(2000, 1, 1);
    DayChanges changes;
    for (std::size_t k = 0; k < kMaxDayChanges; ++k)
        changes.append(first + static_cast<double>(k), 1);

    // This date is in order, so only the limit can refuse it. The error is StoreError here, not
    // the invalid_argument of a wrong order.
    EXPECT_THROW(changes.append(first + static_cast<double>(kMaxDayChanges), 1), StoreError);
    EXPECT_EQ(changes.size(), kMaxDayChanges);
}

TEST(EffectiveMode, ChangeOverridesTheCycleOnItsDateOnly) {
    const rasprec schedule = dayNightRestSchedule();
    const TDateTime changedDay = EncodeDate(2027, 1, 14);
    const TDateTime emptiedDay = changedDay + 1;
    DayChanges changes;
    changes.set(changedDay, 3);
    changes.set(emptiedDay, kNoMode);
    const TDateTime leaveDay = changedDay + 2;
    changes.set(leaveDay, Absence::Leave);

    EXPECT_EQ(effectiveModeOf(schedule, changes, changedDay), (DayMode{3, true}));
    EXPECT_EQ(effectiveModeOf(schedule, changes, emptiedDay), (DayMode{kNoMode, true}));
    // An absence shows no mode, and keeps the shift it takes the place of.
    const auto plannedMode = static_cast<std::uint16_t>(ModeOf(schedule, leaveDay));
    // If the cycle had no mode on this day, the planned mode would equal kNoMode and the check
    // below could not tell whether it was kept.
    ASSERT_NE(plannedMode, kNoMode);
    EXPECT_EQ(effectiveModeOf(schedule, changes, leaveDay),
              (DayMode{kNoMode, true, Absence::Leave, plannedMode}));
    // The 38 other days around the changes must follow the cycle and be marked as unchanged.
    for (TDateTime day = changedDay - 20; day <= changedDay + 20; ++day) {
        if (day == changedDay || day == emptiedDay || day == leaveDay)
            continue;
        EXPECT_EQ(effectiveModeOf(schedule, changes, day),
                  (DayMode{static_cast<std::uint16_t>(ModeOf(schedule, day)), false}));
    }
}

} // namespace
