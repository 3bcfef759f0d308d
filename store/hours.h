#pragma once

#include "dates.h"
#include "day_changes.h"
#include "production_calendar.h"
#include "records.h"
#include "working_times.h"

#include <array>

// The figures of a run of dates: what the year page counts and what pay is reckoned from.
struct PeriodFigures {
    std::array<int, kMaxModes + 1> days{};         // days of each mode; [0] days without a mode
    std::array<int, kAbsenceCount> absenceDays{};  // days of each absence, apart from days
    double hours = 0;                              // worked on these dates, less breaks
    std::array<double, kMaxModes + 1> modeHours{}; // of them, by the mode of the shift's day
    double nightHours = 0;                         // of them, between 22:00 and 06:00
    double holidayHours = 0;                       // of them, on named non-working holidays
    double normHours = 0;                          // the production calendar's norm of these dates

    double balanceHours() const { return hours - normHours; }
};

// The schedule's figures from first to last, both included. A shift's hours fall on the dates on
// which they are worked (a night shift from 31 January gives hours to both months); hours are
// elapsed hours in the machine's time zone. An absence works no shift, and on a working day of
// the calendar takes the day's hours off the norm, as summarized accounting of working time has it.
PeriodFigures figuresOf(const rasprec& schedule, const DayChanges& changes,
                        const ScheduleHours& hours, const ProductionCalendar& calendar,
                        TDateTime first, TDateTime last);

// A year month by month, with the balance summed over each accounting period.
struct YearFigures {
    int year = 0;
    std::array<PeriodFigures, 12> months{};
    PeriodFigures total{};
    // For each month, the balance of its accounting period up to and including it.
    std::array<double, 12> periodBalance{};
};
YearFigures yearFiguresOf(const rasprec& schedule, const DayChanges& changes,
                          const ScheduleHours& hours, const ProductionCalendar& calendar, int year);
