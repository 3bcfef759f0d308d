/*
 * Reads the stored schedules for a span of days and writes one day of each as text lines or a JSON
 * array. readAllSchedules does the reading once, turning a failure of one schedule into a stored
 * reason, and allText and allJson then work from that result without touching the store. The date
 * they are given should lie within the span that was read.
 */
#include "all_schedules.h"

#include "date_words.h"
#include "errors.h"
#include "terminal_text.h"

#include <algorithm>
#include <store/store_error.h>

namespace {

// As the viewer does, a damaged hours file leaves the schedule without working times; its
// reading of the calendar told it already.
ScheduleHours hoursOrDefault(const ScheduleStore& store, const ScheduleEntry& entry,
                             const rasprec& schedule) {
    // Only damage to the hours file is absorbed here; another StoreError passes to storedSchedule
    // and fails the whole schedule.
    try {
        return store.readHours(entry, schedule);
    } catch (const DamagedHoursError&) {
        return {};
    }
}

// Gives a result for a schedule in either case: read is set and failure empty, or read is nullopt
// and failure holds the reason. The functions below tell the two apart by read alone.
StoredSchedule storedSchedule(const ScheduleStore& store, const ScheduleEntry& entry,
                              const CalendarLoader& calendarOf, TDateTime first, TDateTime last) {
    try {
        ReadSchedule read = readSchedule(store, entry, calendarOf, first, last);
        // The hours are matched to the schedule just read, so they are taken before read is moved
        // into the result.
        ScheduleHours hours = hoursOrDefault(store, entry, read.days.schedule);
        return {entry, std::move(read), hours, {}};
    } catch (const StoreError& error) {
        return {entry, std::nullopt, {}, error.what()};
    } catch (const SmenaError& error) {
        return {entry, std::nullopt, {}, error.what()};
    }
}

void addOnce(std::vector<std::string>& warnings, const std::string& warning) {
    // Several schedules can meet the same damaged side file; its warning is kept where it first
    // came up.
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
        warnings.push_back(warning);
}

// What the day is for the schedule, after its name.
std::string dayText(const StoredSchedule& schedule, TDateTime date) {
    // The cases go from strongest to weakest: a failed read, an absence, no mode, then the mode
    // with its working time if it has one. An absence thus hides the mode beneath it.
    if (!schedule.read)
        return printable(schedule.failure);
    const DayMode day = schedule.read->days.on(date);
    if (day.absence)
        return std::string(kindOf(*day.absence).name);
    const ShownMode* mode = schedule.read->shown.modeOf(day);
    if (!mode)
        return std::string(kNoModeName);
    std::string text = printable(mode->name);
    if (const std::optional<WorkingTime>& time = schedule.hours.timeOf(day.mode))
        text += ' ' + spanText(*time);
    return text;
}

std::string workingTimeJson(const WorkingTime* time) {
    if (!time)
        return "null";
    return "{\"start\": \"" + clockText(time->start) + "\", \"end\": \"" + clockText(time->end) +
           "\", \"break_minutes\": " + std::to_string(time->breakMinutes) + "}";
}

std::string absenceJson(const std::optional<Absence>& absence, JsonStyle style) {
    if (!absence)
        return "null";
    const AbsenceKind& kind = kindOf(*absence);
    return "{\"code\": \"" + std::string(kind.code) +
           "\", \"name\": " + jsonString(kind.name, style) + "}";
}

std::string dayJson(const ReadSchedule& read, const ScheduleHours& hours, DayMode day,
                    JsonStyle style) {
    const ShownMode* mode = read.shown.modeOf(day);
    // The pointer leads into hours, so hours must outlive its use. A day without a mode, or with a
    // mode that has no time, gives null.
    const WorkingTime* time = mode && hours.timeOf(day.mode) ? &*hours.timeOf(day.mode) : nullptr;
    return "\"mode\": " + (mode ? modeJson(day.mode, *mode, style) : "null") +
           ", \"working_time\": " + workingTimeJson(time) +
           ", \"absence\": " + absenceJson(day.absence, style) +
           ", \"changed\": " + boolean(day.changed);
}

// Both outcomes share slot, schedule and date. A failed schedule then gets "error" in place of the
// day's fields, so a reader can tell them apart by that key.
std::string scheduleJson(const StoredSchedule& schedule, TDateTime date, JsonStyle style) {
    std::string json = "  {\"slot\": " + std::to_string(schedule.entry.slot) +
                       ", \"schedule\": " + jsonString(schedule.entry.name, style) +
                       ", \"date\": \"" + isoDate(date) + "\", ";
    if (!schedule.read)
        return json + "\"error\": " + jsonString(schedule.failure, style) + "}";
    return json + dayJson(*schedule.read, schedule.hours, schedule.read->days.on(date), style) +
           "}";
}

} // namespace

bool AllSchedules::anyFailed() const {
    return std::any_of(schedules.begin(), schedules.end(),
                       [](const StoredSchedule& schedule) { return !schedule.read; });
}

AllSchedules readAllSchedules(const ScheduleStore& store, const CalendarLoader& calendarOf,
                              TDateTime first, TDateTime last) {
    AllSchedules all;
    for (const ScheduleEntry& entry : storedSchedules(store)) {
        all.schedules.push_back(storedSchedule(store, entry, calendarOf, first, last));
        // The reference into the vector is good until the next push_back, which comes after the
        // warnings are copied.
        if (const std::optional<ReadSchedule>& read = all.schedules.back().read)
            for (const std::string& warning : read->warnings)
                addOnce(all.warnings, warning);
    }
    return all;
}

std::string allText(const AllSchedules& all, TDateTime date) {
    std::string text;
    for (const StoredSchedule& schedule : all.schedules)
        text += printable(schedule.entry.name) + ": " + dayText(schedule, date) + '\n';
    return text;
}

std::string allJson(const AllSchedules& all, TDateTime date, JsonStyle style) {
    std::string json = "[\n";
    // The last element is known by its address, so it gets no comma; an empty list leaves just the
    // brackets.
    for (const StoredSchedule& schedule : all.schedules)
        json += scheduleJson(schedule, date, style) +
                (&schedule != &all.schedules.back() ? ",\n" : "\n");
    return json + "]\n";
}
