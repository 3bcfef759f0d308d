#include "build_view.h"

#include "view.h"

#include <platform/qt_text.h>
#include <store/changes_file.h>

ShownView BuildView(const ScheduleStore& store, KeptChanges& keptChanges,
                    const ScheduleEntry& entry, int monthIndex, int year, TDateTime today,
                    Canvas& canvas) {
    ShownView shown{.entry = entry, .monthIndex = monthIndex, .year = year};
    shown.schedule = store.readShownSchedule(shown.entry);
    try {
        shown.changes = keptChanges.of(store, entry, shown.schedule);
    } catch (const DamagedChangesError& damaged) {
        shown.changesFault = damaged.what();
    }
    ris view =
        computeView(shown.schedule, *shown.changes, toQString(entry.name), monthIndex + 1, year);
    markToday(view, today);
    shown.layout = DrawView(canvas, view);
    return shown;
}

ShownView BuildView(const ScheduleStore& store, const ScheduleEntry& entry, int monthIndex,
                    int year, TDateTime today, Canvas& canvas) {
    KeptChanges afresh;
    return BuildView(store, afresh, entry, monthIndex, year, today, canvas);
}
