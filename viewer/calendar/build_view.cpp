#include "build_view.h"

#include "view.h"

#include <platform/qt_text.h>
#include <store/changes_file.h>

ShownView BuildView(const ScheduleStore& store, KeptChanges& keptChanges,
                    const ScheduleEntry& entry, int monthIndex, int year, Canvas& canvas) {
    ShownView shown{.entry = entry, .monthIndex = monthIndex, .year = year};
    shown.schedule = store.readSchedule(entry);
    try {
        shown.changes = keptChanges.of(store, entry, shown.schedule);
    } catch (const DamagedChangesError& damaged) {
        shown.changesFault = damaged.what();
    }
    shown.layout = DrawView(canvas, computeView(shown.schedule, *shown.changes,
                                                toQString(entry.name), monthIndex + 1, year));
    return shown;
}

ShownView BuildView(const ScheduleStore& store, const ScheduleEntry& entry, int monthIndex,
                    int year, Canvas& canvas) {
    KeptChanges afresh;
    return BuildView(store, afresh, entry, monthIndex, year, canvas);
}
