/*
 * Gives a schedule's hours and production calendar, keeping one loaded calendar between calls. The
 * hours are read first, because their country is part of what decides whether the kept calendar
 * still fits.
 */
#include "kept_calendar.h"

#include <platform/production_calendar_loader.h>
#include <store/working_times.h>

namespace {

// A damaged file's message is kept like a calendar, so loading is not tried again until the source
// changes.
ScheduleCalendar load(CalendarCountry country, const std::filesystem::path& storeFolder) {
    if (country == CalendarCountry::None)
        return {};
    try {
        return {std::make_shared<const ProductionCalendar>(
                    loadProductionCalendar(country, storeFolder)),
                std::nullopt};
    } catch (const DamagedCalendarError& damaged) {
        return {.fault = damaged.what()};
    }
}

} // namespace

ScheduleCalendar KeptCalendar::of(const ScheduleStore& store, const ScheduleEntry& entry,
                                  const rasprec& schedule) {
    ScheduleHours hours;
    try {
        hours = store.readHours(entry, schedule);
    } catch (const DamagedHoursError& damaged) {
        return {.fault = damaged.what()};
    }
    const Source source{store.directory(), entry.filename, entry.slot, hours.country};
    if (!kept || kept->source != source)
        kept = Kept{source, load(hours.country, store.directory())};
    // The hours go into a copy, so the kept entry holds none that could grow stale.
    ScheduleCalendar shown = kept->calendar;
    shown.hours = hours;
    return shown;
}
