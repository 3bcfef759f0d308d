#pragma once

#include <functional>
#include <store/dates.h>
#include <store/records.h>

// What falls on one day of a schedule.
struct DayMode {
    int mode = 0;         // 1 to 7; 0 for a day without a mode
    bool changed = false; // set apart from the cycle by a day change
};

// The mode of any day of one schedule.
using DaySource = std::function<DayMode(TDateTime)>;

// The days of a schedule as the store gives them.
DaySource scheduleDays(const rasprec& schedule);
