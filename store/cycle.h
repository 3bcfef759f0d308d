#pragma once

#include "dates.h"
#include "records.h"

#include <cstdint>

// The latest date start + k·cycleLength (k any integer) that is not after target.
// Constant time: floor division on whole days.
TDateTime AlignCycleStart(std::uint16_t cycleLength, TDateTime start, TDateTime target);

// 1-based cycle day of a date: ((date − startdate) mod cyclelen) + 1, never negative.
int cycleDayOf(const rasprec& schedule, TDateTime date);
// The cycle day of the day after one that has the given cycle day.
int cycleDayAfter(const rasprec& schedule, int cycleDay);
// 1-based number of the work mode of a 1-based cycle day.
int modeOfCycleDay(const rasprec& schedule, int cycleDay);
// 1-based number of the work mode that falls on a date.
int ModeOf(const rasprec& schedule, TDateTime date);
