/*
 * Decides which days of a month are free and combines the answers of several schedules.
 * freeTogether asks isFreeDay about each date; that settles absences and days with no mode itself,
 * and leaves the other modes to isRestMode.
 */
#include "free_days.h"

#include "cp1251.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// The beginnings of the words for rest, in small letters.
constexpr std::array<std::string_view, 3> kRestWordStarts = {"вых", "отсып", "отдых"};

bool nameReadsAsRest(const rezhrec& mode) {
    const std::string name = lowerCase(mode.name.text());
    const std::size_t first = name.find_first_not_of(' ');
    // An empty or all-space name does not count as rest.
    if (first == std::string::npos)
        return false;
    const std::string_view text = std::string_view(name).substr(first);
    return std::ranges::any_of(kRestWordStarts,
                               [text](std::string_view start) { return text.starts_with(start); });
}

bool keepsWorkingTimes(const rasprec& schedule, const ScheduleHours& hours) {
    for (int mode = 1; mode <= schedule.modecount; ++mode)
        if (hours.timeOf(mode))
            return true;
    return false;
}

} // namespace

bool isRestMode(const rasprec& schedule, const ScheduleHours& hours, int mode) {
    if (keepsWorkingTimes(schedule, hours))
        return !hours.timeOf(mode);
    // Modes are numbered from 1 but stored from 0, so mode 1 is modes[0]; isFreeDay has already
    // taken out kNoMode.
    return nameReadsAsRest(schedule.modes[static_cast<std::size_t>(mode - 1)]);
}

bool isFreeDay(const rasprec& schedule, const ScheduleHours& hours, const CalendarDay& day) {
    if (day.mode.absence || day.mode.mode == kNoMode)
        return true;
    return isRestMode(schedule, hours, day.mode.mode);
}

std::vector<bool> freeTogether(std::span<const ScheduleMonth> schedules) {
    if (schedules.empty())
        return {};
    std::vector<bool> free(schedules.front().month->days.size(), true);
    // One schedule that is not free clears the day for good. The first month sets the day count,
    // so the others must have at least as many days.
    for (const ScheduleMonth& one : schedules)
        for (std::size_t d = 0; d < free.size(); ++d)
            free[d] = free[d] && isFreeDay(*one.schedule, *one.hours, one.month->days[d]);
    return free;
}
