#pragma once

#include "json_text.h"
#include "store_access.h"

#include <optional>
#include <store/working_times.h>
#include <string>
#include <vector>

// One stored schedule as --all and --chart show it: read, or the reason it could not be.
struct StoredSchedule {
    ScheduleEntry entry;
    std::optional<ReadSchedule> read; // nullopt when the schedule file could not be read
    ScheduleHours hours;              // the defaults when the hours file is damaged
    std::string failure;              // why it could not be read, in Russian
};

// Every schedule of the store, in its order, with the days from first to last.
struct AllSchedules {
    std::vector<StoredSchedule> schedules;
    // Why some are shown without their changes or holidays (a damaged side file), each once.
    std::vector<std::string> warnings;

    bool anyFailed() const;
};

// A schedule file that cannot be read is kept with its reason, so that the others are still shown;
// a store without schedules throws SmenaError.
AllSchedules readAllSchedules(const ScheduleStore& store, const CalendarLoader& calendarOf,
                              TDateTime first, TDateTime last);

// A line a schedule: "Бригада 1: в день 08:00–20:00", an absence by its name, "без режима", or
// the reason a schedule cannot be read.
std::string allText(const AllSchedules& all, TDateTime date);
// An array of an object a schedule: slot, schedule, date, mode {number, name, color} or null,
// working_time {start, end, break_minutes} or null, absence {code, name} or null, changed; or
// slot, schedule, date and error.
std::string allJson(const AllSchedules& all, TDateTime date, JsonStyle style);
