#include "year_view.h"

#include "view.h"

#include <store/dates.h>
#include <store/production_calendar.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <string>

namespace {

void count(YearView& view) {
    for (const YearPageMonth& month : view.months)
        for (const CalendarDay& day : month.model.days) {
            ++view.daysPerMode[day.mode.mode];
            view.changedDays += day.mode.changed ? 1 : 0;
            view.holidays += day.calendar.kind == DayKind::Holiday ? 1 : 0;
        }
}

template <typename MonthOf>
YearView yearOf(const rasprec& schedule, const DayChanges& changes, int year,
                std::string_view scheduleName, MonthOf monthOfSchedule) {
    if (const std::optional<std::string> fault = scheduleFault(schedule))
        throw StoreError(damagedScheduleMessage(scheduleName, *fault));
    checkChangedModes(schedule, changes, scheduleName);

    YearView view;
    view.year = year;
    for (int month = 1; month <= 12; ++month)
        view.months[static_cast<std::size_t>(month - 1)].model = monthOfSchedule({year, month});
    view.modes = schedule.modes;
    view.modecount = schedule.modecount;
    count(view);
    return view;
}

} // namespace

YearView computeYear(const rasprec& schedule, const DayChanges& changes, int year,
                     std::string_view scheduleName) {
    return yearOf(schedule, changes, year, scheduleName,
                  [&](YearMonth month) { return monthOf(schedule, changes, month); });
}

YearView computeYear(const rasprec& schedule, const DayChanges& changes, int year,
                     std::string_view scheduleName, const ProductionCalendar& calendar) {
    YearView view = yearOf(schedule, changes, year, scheduleName, [&](YearMonth month) {
        return monthOf(schedule, changes, month, calendar);
    });
    view.lawHolidays = view.holidays > 0 && calendar.sourceOf(year) == YearSource::Law;
    return view;
}

void markToday(YearView& view, TDateTime today) {
    const DateParts date = DecodeDate(today);
    for (YearPageMonth& month : view.months)
        month.today =
            date.year == view.year && date.month == month.model.month.month ? date.day : 0;
}
