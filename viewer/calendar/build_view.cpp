#include "build_view.h"

#include "calendar_drawing.h"
#include "view.h"

void BuildView(const ScheduleStore& store, const ScheduleEntry& entry, int monthIndex, int year,
               Canvas& canvas) {
    const rasprec schedule = store.ReadSchedule(entry);
    DrawView(canvas, ComputeView(schedule, entry.name, monthIndex + 1, year));
}
