#pragma once

#include "calendar_day.h"
#include "dates.h"
#include "day_changes.h"
#include "records.h"

#include <vector>

class ProductionCalendar;

// One day of a month as every calendar of the programs shows it.
struct CalendarDay {
    TDateTime date = 0;
    int day = 1;    // of the month, from 1
    int column = 0; // 0 = Monday to 6 = Sunday
    int week = 0;   // the row of the month's grid of weeks, from 0
    DayMode mode{}; // the effective mode, whether a change gives it, and the day's absence
    // What the production calendar says of the day; its holiday name lives in the calendar given.
    CalendarDayFacts calendar{};
};

// One month of a schedule, laid out in weeks that start on Monday.
struct MonthModel {
    YearMonth month{};
    std::vector<CalendarDay> days; // day 1 first, to the month's last

    // The rows of seven columns that the days take: 4 to 6.
    int weeks() const { return days.back().week + 1; }
};

// The month of the schedule with its changes. Throws StoreError with the date error when the month
// lies outside years 1 to 9999. The record must have passed scheduleFault.
MonthModel monthOf(const rasprec& schedule, const DayChanges& changes, YearMonth month);
// As monthOf, with the days as the production calendar has them; the model lives no longer than
// the calendar.
MonthModel monthOf(const rasprec& schedule, const DayChanges& changes, YearMonth month,
                   const ProductionCalendar& calendar);
