/*
 * Fills an export request from a schedule's files in the store and from the user's settings, then
 * stamps it with the zone and the time. The schedule is read first, because its changes and hours
 * are read against it.
 */
#include "stored_calendar.h"

#include <QTimeZone>
#include <platform/qt_text.h>
#include <store/absence_colors.h>
#include <store/dates.h>

void stampNow(CalendarExport& request) {
    request.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    request.stamp = QDateTime::currentDateTimeUtc();
}

CalendarExport storedCalendar(const ScheduleStore& store, const ScheduleEntry& entry,
                              const SettingsFile& settings, std::chrono::year_month_day today) {
    CalendarExport request;
    request.scheduleName = toQString(entry.name);
    request.schedule = store.readSchedule(entry);
    request.changes = store.readChanges(entry, request.schedule);
    request.hours = store.readHours(entry, request.schedule);
    request.tickedModes.set();
    // Day 1 replaces today's day: an export on 15 May 2027 starts at 1 May.
    request.firstDate = EncodeDate(static_cast<int>(today.year()),
                                   static_cast<int>(static_cast<unsigned>(today.month())), 1);
    request.absenceColors = readAbsenceColors(settings);
    stampNow(request);
    return request;
}
