/*
 * Turns a schedule entry and a month into a drawn picture: the schedule is read first, since the
 * changes and the calendar are looked up by it, then the view is computed, today marked and the
 * result drawn. Damaged changes or calendar data end up as messages in the result.
 */
#include "build_view.h"

#include "view.h"

#include <platform/qt_text.h>
#include <store/changes_file.h>
#include <utility>

ShownView BuildView(const ScheduleStore& store, KeptChanges& keptChanges,
                    KeptCalendar& keptCalendar, const ScheduleEntry& entry, int monthIndex,
                    int year, TDateTime today, Canvas& canvas, const AbsenceColors& absenceColors) {
    ShownView shown{.entry = entry, .monthIndex = monthIndex, .year = year};
    shown.schedule = store.readShownSchedule(shown.entry);
    try {
        // If this throws, changes keeps its default empty set, so dereferencing it below still
        // works.
        shown.changes = keptChanges.of(store, entry, shown.schedule);
    } catch (const DamagedChangesError& damaged) {
        shown.changesFault = damaged.what();
    }
    ScheduleCalendar calendar = keptCalendar.of(store, entry, shown.schedule);
    shown.calendar = std::move(calendar.calendar);
    shown.calendarFault = std::move(calendar.fault);
    ris view = computeView(shown.schedule, *shown.changes, toQString(entry.name), monthIndex + 1,
                           year, *shown.calendar, absenceColors);
    markToday(view, today);
    shown.layout = DrawView(canvas, view);
    return shown;
}

ShownView BuildView(const ScheduleStore& store, const ScheduleEntry& entry, int monthIndex,
                    int year, TDateTime today, Canvas& canvas, const AbsenceColors& absenceColors) {
    // The result shares ownership of what it shows, so it outlives these two.
    KeptChanges afresh;
    KeptCalendar afreshCalendar;
    return BuildView(store, afresh, afreshCalendar, entry, monthIndex, year, today, canvas,
                     absenceColors);
}
