#pragma once

#include <functional>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/records.h>

// The mode of any day of one schedule: its effective mode, with whether it is changed.
using DaySource = std::function<DayMode(TDateTime)>;

// The days of a schedule as the store gives them: each day's change if it has one, else the mode
// its cycle gives. The changes move in: a copy of the most a store keeps costs a short run more
// than showing them.
DaySource scheduleDays(const rasprec& schedule, DayChanges changes);
