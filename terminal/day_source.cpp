#include "day_source.h"

#include <store/production_calendar.h>

MonthModel DaySource::month(YearMonth shown) const {
    return calendar ? monthOf(schedule, changes, shown, *calendar)
                    : monthOf(schedule, changes, shown);
}

bool DaySource::lawHolidays(int year) const {
    return calendar && calendar->sourceOf(year) == YearSource::Law;
}
