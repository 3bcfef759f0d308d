#pragma once

#include "day_source.h"
#include "hours_table.h"
#include "json_text.h"
#include "month_layout.h"

#include <store/schedule_store.h>
#include <string>
#include <string_view>
#include <vector>

// {"date": ..., "schedule": ..., "mode": {"number", "name", "color"} or null, "changed": ...},
// and for a day of an absence "absence": {"code", "name", "color"}, code its ASCII word.
std::string dateJson(TDateTime date, const ShownSchedule& schedule, DayMode day, JsonStyle style);

// The schedule's name and modes, the absences among the days (as with dateJson; only when there
// are any), then each month with each of its days: its date, its mode's number (null without a
// mode), whether it is changed and, for an absence, "absence" with its ASCII word.
std::string monthsJson(const MonthRows& months, const ShownSchedule& schedule,
                       const DaySource& days, JsonStyle style);

// The schedule's name, then for each month (its part within the dates counted) its year, month,
// days by mode number ("0" for days without a mode), the days of each absence counted by its ASCII
// word ("absence_days", only when there are any), hours, night_hours, holiday_hours,
// norm_hours and balance_hours, and the same figures of them all under "total".
std::string hoursJson(const HoursReport& report, const ShownSchedule& schedule, JsonStyle style);

// The used slots: number and name.
std::string listJson(const std::vector<ScheduleEntry>& entries, JsonStyle style);
