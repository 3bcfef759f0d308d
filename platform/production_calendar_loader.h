#pragma once

#include <filesystem>
#include <store/production_calendar.h>

// The production calendar of a country for a window: the calendars shipped beside the running
// program and the years the user added to the store. A damaged file throws DamagedCalendarError
// (a StoreError), which the caller shows through its error boundary.
ProductionCalendar loadProductionCalendar(CalendarCountry country,
                                          const std::filesystem::path& storeFolder);
