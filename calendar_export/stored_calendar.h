#pragma once

#include "ics_export.h"

#include <chrono>
#include <store/schedule_store.h>
#include <store/settings.h>

// The machine's zone and the moment now, as every export writes them.
void stampNow(CalendarExport& request);

// The calendar of a stored schedule as import's export starts it: every mode, from the first day
// of today's month on, in the user's absence colours, stamped now. Throws the store's error of a
// schedule whose files cannot be read whole, as a calendar without its changes or hours would
// pass for the whole schedule.
CalendarExport storedCalendar(const ScheduleStore& store, const ScheduleEntry& entry,
                              const SettingsFile& settings, std::chrono::year_month_day today);
