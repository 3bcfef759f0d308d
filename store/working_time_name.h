#pragma once

#include "working_times.h"

#include <optional>
#include <string_view>

// The working time that a mode's name spells out as a span of the day, so that a name such as
// "с 8.00 до 17.00", "8-20" or "20:00–08:00" need not be typed twice: two times of day (H or HH,
// with .MM or :MM or without minutes), joined by a hyphen, an en dash or "до", after an optional
// "с", and nothing else. No break. nullopt for a name that is no such span, and for a text longer
// than a mode's name.
std::optional<WorkingTime> workingTimeInName(std::string_view name);
