#include "build_view.h"

#include "calendar_drawing.h"
#include "view.h"

#include <platform/qt_text.h>

void BuildView(const ScheduleStore& store, const ScheduleEntry& entry, int monthIndex, int year,
               Canvas& canvas) {
    const rasprec schedule = store.readSchedule(entry);
    DrawView(canvas, ComputeView(schedule, toQString(entry.name), monthIndex + 1, year));
}
