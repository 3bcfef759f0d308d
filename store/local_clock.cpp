/*
 * Converts between wall-clock times and UTC instants by treating wall time as UTC and subtracting
 * the zone offset that localtime_r reports.
 */
#include "local_clock.h"

#include <ctime>

namespace {

constexpr std::int64_t kUnixEpoch = 25569; // 1 January 1970 as a TDateTime

} // namespace

UnixSeconds wallSeconds(std::int64_t day, int minute) {
    return (day - kUnixEpoch) * kDaySeconds + minute * kMinuteSeconds;
}

UnixSeconds offsetAt(UnixSeconds instant) {
    const std::time_t time = static_cast<std::time_t>(instant);
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts.tm_gmtoff;
}

UnixSeconds instantOfWall(UnixSeconds wall, UnixSeconds offsetBefore) {
    const UnixSeconds before = wall - offsetBefore;
    const UnixSeconds found = offsetAt(before);
    if (found == offsetBefore)
        return before;
    const UnixSeconds after = wall - found;
    // With clocks going from +1 to +2 at 01:00 UTC, wall 02:30 is skipped: before is 01:30 UTC,
    // already +2, after is 00:30 UTC, still +1, so before is returned.
    return offsetAt(after) == found ? after : before;
}

UnixSeconds localInstant(TDateTime day, int minute) {
    const auto wholeDay = static_cast<std::int64_t>(day);
    // A day before the wall time, no zone has changed its clock yet.
    const UnixSeconds earlier = wallSeconds(wholeDay, minute) - kDaySeconds;
    return instantOfWall(wallSeconds(wholeDay, minute), offsetAt(earlier));
}

TDateTime localDayOf(UnixSeconds instant) {
    const UnixSeconds local = instant + offsetAt(instant);
    return static_cast<TDateTime>(local / kDaySeconds + kUnixEpoch);
}
