#include "day_source.h"

#include <store/cycle.h>

// Every mode that smena shows comes from here.
DaySource scheduleDays(const rasprec& schedule) {
    return [schedule](TDateTime date) { return DayMode{ModeOf(schedule, date), false}; };
}
