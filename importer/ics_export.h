#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <bitset>
#include <store/absence_colors.h>
#include <store/colors.h>
#include <store/day_changes.h>
#include <store/records.h>
#include <store/working_times.h>

// What goes into a calendar file: one schedule with its day changes and hours, the modes that
// become events, the first date.
struct CalendarExport {
    QString scheduleName;
    rasprec schedule;
    DayChanges changes;
    // Bit k − 1 set: mode k becomes events.
    std::bitset<kMaxModes> tickedModes;
    // No event starts before this day.
    TDateTime firstDate = 0;
    // The moment of the export (DTSTAMP), in UTC.
    QDateTime stamp;
    // A mode with a working time gives timed events.
    ScheduleHours hours{};
    // The zone of the working times (the machine's), by its IANA name. One that libical does not
    // know gives times without a zone, which a calendar shows as they are written.
    QString timeZone{};
    // The colour each absence's events are named after.
    AbsenceColors absenceColors = defaultAbsenceColors();
};

// An iCalendar file: one event per cycle day of a ticked mode, repeating every cycle length days
// without end, with the changed dates left out (EXDATE); and one event of its own for each
// changed date from the first date on whose new mode is ticked; and an all-day event named after
// the absence for each run of consecutive days of one absence from the first date on, whatever
// modes are ticked, as the days a person is away matter in any calendar. An event is all-day, or,
// for a mode with a working time, from its start to its end in the zone (with the zone's
// VTIMEZONE), a night shift ending on the next day. Event UIDs depend on the schedule and the cycle
// day or the changed date (an absence's first date) only, so that a calendar updates its events
// when the same schedule is exported again. A cycle day whose first date would fall after 31
// December 9999 gives no event, nor does a shift that would end after it.
QByteArray exportCalendar(const CalendarExport& request);

// The CSS colour name nearest to a colour (by a weighted distance close to the eye's).
QString nearestCssColorName(TColor color);
