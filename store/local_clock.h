#pragma once

#include "dates.h"

#include <cstdint>

// Instants as seconds since 1970 in UTC, and the machine's wall clock in its time zone.
using UnixSeconds = std::int64_t;

inline constexpr UnixSeconds kMinuteSeconds = 60;
inline constexpr UnixSeconds kHourSeconds = 60 * kMinuteSeconds;
inline constexpr UnixSeconds kDaySeconds = 24 * kHourSeconds;

// A wall-clock time, a whole day and minutes after its midnight, read as if it were UTC.
UnixSeconds wallSeconds(std::int64_t day, int minute);
// The zone's offset from UTC in force at the instant.
UnixSeconds offsetAt(UnixSeconds instant);
// The instant a wall-clock time names, trying the offset in force before it first: so a time
// that comes twice is its first, and a time that the clock skips is read in the earlier offset.
UnixSeconds instantOfWall(UnixSeconds wall, UnixSeconds offsetBefore);
// The same for one wall-clock time on its own: minutes after the day's midnight, up to a day.
UnixSeconds localInstant(TDateTime day, int minute);
// The local day of an instant from 1970 on.
TDateTime localDayOf(UnixSeconds instant);
