#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <bitset>
#include <store/colors.h>
#include <store/day_changes.h>
#include <store/records.h>

// What goes into a calendar file: one schedule with its day changes, the modes that become
// events, the first date.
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
};

// An iCalendar file: one all-day event per cycle day of a ticked mode, repeating every cycle
// length days without end, with the changed dates left out (EXDATE); and one all-day event of its
// own for each changed date from the first date on whose new mode is ticked. Event UIDs depend on
// the schedule and the cycle day or the changed date only, so that a calendar updates its events
// when the same schedule is exported again. A cycle day whose first date would fall after
// 31 December 9999 gives no event.
QByteArray exportCalendar(const CalendarExport& request);

// The CSS colour name nearest to a colour (by a weighted distance close to the eye's).
QString nearestCssColorName(TColor color);
