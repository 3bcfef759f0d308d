#pragma once

#include <filesystem>
#include <store/production_calendar.h>

// The folder of the running program, as the system names it; empty when it cannot be told.
std::filesystem::path runningProgramFolder();

// The production calendar of a country for smena: the calendars shipped beside smena itself and
// the years the user added to the store. A damaged file throws DamagedCalendarError (a
// StoreError), which smena tells as its other errors.
ProductionCalendar loadSmenaCalendar(CalendarCountry country,
                                     const std::filesystem::path& storeFolder);
