#pragma once

#include "day_source.h"

#include <store/absence_colors.h>
#include <store/colors.h>
#include <string>
#include <vector>

// One work mode as smena shows it.
struct ShownMode {
    std::string name; // UTF-8
    TColor colour = 0;
};

// A schedule as smena shows it: its name, modes 1 to modecount and the colours of the absences.
struct ShownSchedule {
    std::string name; // UTF-8
    std::vector<ShownMode> modes;
    AbsenceColors absenceColours = defaultAbsenceColors();

    TColor colourOf(Absence absence) const { return absenceColours[indexOf(absence)]; }

    // The mode of a day; nullptr for a day without a mode.
    const ShownMode* modeOf(DayMode day) const {
        if (day.mode < 1 || static_cast<std::size_t>(day.mode) > modes.size())
            return nullptr;
        return &modes[static_cast<std::size_t>(day.mode - 1)];
    }
};
