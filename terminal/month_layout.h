#pragma once

#include "day_source.h"
#include "shown_schedule.h"

#include <string>
#include <utility>
#include <vector>

// The months to show, in rows of up to three side by side.
struct MonthRows {
    std::vector<std::vector<YearMonth>> rows;
    // A whole year: its number stands once above the months, whose titles then leave it out.
    bool wholeYear = false;
};

// The first day of the first month and the last day of the last.
std::pair<TDateTime, TDateTime> daysOf(const MonthRows& months);

// One month alone.
MonthRows oneMonth(YearMonth month);
// The month before, the month and the month after; months outside years 1 to 9999 are left out,
// so that the row holds two months at either end of the calendar.
MonthRows threeMonths(YearMonth middle);
// January to December in four rows of three.
MonthRows wholeYear(int year);

struct CalendarLook {
    bool colour = false;
    TDateTime today = 0;
};

// The months, laid out as the classic terminal calendar (Monday first), each day in its mode's
// colour or followed by its mode's letter, and under them the schedule's name and the legend.
// Lines end in a line break and never in a space.
std::string calendarText(const MonthRows& months, const ShownSchedule& schedule,
                         const DaySource& days, const CalendarLook& look);
