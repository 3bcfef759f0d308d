#pragma once

#include <platform/canvas.h>
#include <store/schedule_store.h>

// Reads the entry's schedule file, computes the view of the chosen month (0 = January) and year
// and draws it. A failure (file, damaged record, date out of range) throws before anything is
// drawn, so the picture keeps what it showed.
void BuildView(const ScheduleStore& store, const ScheduleEntry& entry, int monthIndex, int year,
               Canvas& canvas);
