#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <store/colors.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/records.h>
#include <store/working_times.h>
#include <string>
#include <string_view>
#include <vector>

// The schedules and the day that the suites share.

// Today for every test that needs one: 15 May 2010, in the month of the worked view.
inline constexpr std::chrono::year_month_day kToday{std::chrono::year{2010}, std::chrono::May,
                                                    std::chrono::day{15}};

// One work mode of a test schedule.
struct ModeSpec {
    std::string name;
    TColor color = 0;
};

// A schedule built as the editor builds one: names cut to their fields, zeros after them.
rasprec makeSchedule(TDateTime start, std::initializer_list<std::uint16_t> cycle,
                     const std::vector<ModeSpec>& modes);

// Seven clearly different colours, one per mode number 1 to 7.
TColor modeColor(int mode);
// Modes 1 to count, named the prefix and their number, each in the modeColor of its number.
std::vector<ModeSpec> numberedModes(int count, std::string_view prefix = "режим");

// The worked example of the schedule file: from 1 January 2008, "в день" in pure red and
// "выходной" in pure blue, cycle 1, 1, 2.
rasprec workedExample2008();
// Its 440 bytes as the golden file holds them, written independently of the store's writer.
std::vector<std::uint8_t> workedExample2008File();

// The worked example of the view: from 1 March 2010, three numbered modes, cycle 1, 1, 2, 3.
rasprec workedExampleView();

// From 10 June 2009: "день", "ночь", "отдых", cycle 1, 2, 3, 3.
rasprec dayNightRestSchedule();

// From 1 May 2010: "день" in green, every day.
rasprec oneDaySchedule();

// 16 days over all 7 numbered modes, from the given start.
rasprec sixteenDaysSevenModes(TDateTime start);

// The n-th schedule of a run of saves, told apart from the others by its start day and name.
rasprec numberedSchedule(int n);
std::string numberedScheduleName(int n);

// 16 days over 7 modes whose names fill their 50 bytes ("1-я смена ...", cut by the store),
// from the given start.
rasprec sixteenDaysSevenLongNames(TDateTime start);

// The n-th (from 0) of a run of day changes of a schedule with 3 modes: one date after another
// from 1 January 2030, the modes 0 to 3 in turn.
DayChange numberedChange(std::size_t n);

// The n-th of a run of write backs of one schedule: numberedSchedule(n) with, in turn, day
// changes and hours, neither, or day changes alone, each told apart by n.
struct ScheduleWithSideFiles {
    rasprec schedule;
    DayChanges changes;
    ScheduleHours hours;
};
ScheduleWithSideFiles numberedWriteBack(int n);
// The n of the numberedSchedule that the schedule is.
int numberOfSchedule(const rasprec& schedule);

// The text written count times, for names that fill their fields.
std::string repeated(std::string_view text, std::size_t count);
