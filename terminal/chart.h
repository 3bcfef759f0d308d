#pragma once

#include "all_schedules.h"

#include <cstddef>
#include <store/absence_colors.h>
#include <string>

struct ChartLook {
    bool colour = false;
    TDateTime today = 0;
    std::size_t width = 80; // the terminal's columns
    AbsenceColors absenceColours = defaultAbsenceColors();
};

// The month as rows of schedules and columns of days: a header of day numbers and weekdays
// (holidays of the first readable schedule's calendar marked, today reversed in colour), each
// day the letter of its mode or absence, in its colour on a terminal, changed days marked; under
// them the row "вместе свободны" and the legend. A month wider than the width comes in two
// halves. Lines end in a line break and never in a space.
std::string chartText(YearMonth month, const AllSchedules& all, const ChartLook& look);

// The month's days with their weekday (1 Monday to 7 Sunday), holiday and free_together, then
// each schedule: slot, name, modes and its days (mode number or null, letter, changed, absence
// code or null), or its error.
std::string chartJson(YearMonth month, const AllSchedules& all, JsonStyle style);
