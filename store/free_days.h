#pragma once

#include "month_model.h"
#include "records.h"
#include "working_times.h"

#include <span>
#include <string_view>
#include <vector>

// The row under the schedules of a chart that marks the days on which all of them are free.
inline constexpr std::string_view kFreeTogetherRowName = "вместе свободны";

// Whether a mode gives no working time. A schedule that keeps working times tells its rest days
// by them: a mode without one is rest. A schedule that keeps none tells them by the mode's name,
// which names rest as people write it ("выходной", "отсыпной", "отдых", "вых."), since otherwise
// every day of such a schedule would read as free.
bool isRestMode(const rasprec& schedule, const ScheduleHours& hours, int mode);
// Whether the person is free on the day: no mode, an absence, or a rest mode.
bool isFreeDay(const rasprec& schedule, const ScheduleHours& hours, const CalendarDay& day);

// One schedule's month, as the free-together row reads it.
struct ScheduleMonth {
    const rasprec* schedule = nullptr;
    const ScheduleHours* hours = nullptr;
    const MonthModel* month = nullptr; // of the same month for every schedule given
};
// For each day of the month (entry 0 is day 1), whether every schedule given is free on it; with
// no schedules given, no day.
std::vector<bool> freeTogether(std::span<const ScheduleMonth> schedules);
