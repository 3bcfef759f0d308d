#pragma once

#include <store/dates.h>
#include <store/day_changes.h>
#include <store/month_model.h>
#include <store/records.h>

// The days of one schedule as the store gives them: each day's change if it has one, else the
// mode its cycle gives. Every mode that smena shows comes from here.
struct DaySource {
    rasprec schedule{};
    DayChanges changes{};

    MonthModel month(YearMonth shown) const { return monthOf(schedule, changes, shown); }
    DayMode on(TDateTime date) const { return effectiveModeOf(schedule, changes, date); }
};
