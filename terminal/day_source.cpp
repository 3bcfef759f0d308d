#include "day_source.h"

// Every mode that smena shows comes from here.
DaySource scheduleDays(const rasprec& schedule, const DayChanges& changes) {
    return [schedule, changes](TDateTime date) { return effectiveModeOf(schedule, changes, date); };
}
