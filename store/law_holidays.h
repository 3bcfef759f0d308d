#pragma once

#include "calendar_day.h"
#include "dates.h"
#include "working_times.h"

// What a country's law alone says of a day, for the years that no calendar file holds.
CalendarDayFacts lawDayOf(CalendarCountry country, TDateTime date);
