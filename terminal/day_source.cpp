#include "day_source.h"

#include <utility>

// Every mode that smena shows comes from here.
DaySource scheduleDays(const rasprec& schedule, DayChanges changes) {
    return [schedule, changes = std::move(changes)](TDateTime date) {
        return effectiveModeOf(schedule, changes, date);
    };
}
