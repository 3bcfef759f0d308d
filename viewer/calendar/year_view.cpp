/*
 * Builds one year of a schedule for the year page: twelve month models, then the legend's counts
 * of days, changes, holidays and hours. Both computeYear overloads go through yearOf, which checks
 * the record, fills the months and calls count; countHours comes after, as it needs the year and
 * the checked schedule. markToday works on a finished view.
 */
#include "year_view.h"

#include "view.h"

#include <algorithm>
#include <store/dates.h>
#include <store/hours.h>
#include <store/production_calendar.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <string>

namespace {

// A day goes into exactly one of the two tables: on an absence its mode is not counted. Changes
// and holidays are counted beside that, so a changed day of absence on a holiday adds to three
// figures.
void count(YearView& view) {
    for (const YearPageMonth& month : view.months)
        for (const CalendarDay& day : month.model.days) {
            if (day.mode.absence)
                ++view.daysPerAbsence[indexOf(*day.mode.absence)];
            else
                ++view.daysPerMode[day.mode.mode];
            view.changedDays += day.mode.changed ? 1 : 0;
            view.holidays += day.calendar.kind == DayKind::Holiday ? 1 : 0;
        }
}

// Only modes with a working time have hours.
void countHours(YearView& view, const rasprec& schedule, const DayChanges& changes,
                const ScheduleHours& hours, const ProductionCalendar& calendar) {
    const auto first = hours.modes.begin();
    // Without this the figures of the whole year would be computed for a schedule that has no
    // working times.
    if (std::none_of(first, first + schedule.modecount,
                     [](const std::optional<WorkingTime>& time) { return time.has_value(); }))
        return;
    const YearFigures figures = yearFiguresOf(schedule, changes, hours, calendar, view.year);
    for (int mode = 1; mode <= schedule.modecount; ++mode)
        if (hours.timeOf(mode))
            view.hoursPerMode[static_cast<std::size_t>(mode)] =
                figures.total.modeHours[static_cast<std::size_t>(mode)];
}

template <typename MonthOf>
YearView yearOf(const rasprec& schedule, const DayChanges& changes, int year,
                std::string_view scheduleName, MonthOf monthOfSchedule) {
    // A damaged record stops here, before count uses a day's mode as an index.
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

// A mode's hours do not depend on the production calendar: they are counted without one.
YearView computeYear(const rasprec& schedule, const DayChanges& changes, int year,
                     std::string_view scheduleName, const ScheduleHours& hours) {
    YearView view = yearOf(schedule, changes, year, scheduleName,
                           [&](YearMonth month) { return monthOf(schedule, changes, month); });
    countHours(view, schedule, changes, hours, ProductionCalendar());
    return view;
}

YearView computeYear(const rasprec& schedule, const DayChanges& changes, int year,
                     std::string_view scheduleName, const ProductionCalendar& calendar,
                     const ScheduleHours& hours) {
    YearView view = yearOf(schedule, changes, year, scheduleName, [&](YearMonth month) {
        return monthOf(schedule, changes, month, calendar);
    });
    // Needs the holidays that yearOf has counted: a year without one stays unmarked even when its
    // source is the law.
    view.lawHolidays = view.holidays > 0 && calendar.sourceOf(year) == YearSource::Law;
    countHours(view, schedule, changes, hours, calendar);
    return view;
}

void markToday(YearView& view, TDateTime today) {
    const DateParts date = DecodeDate(today);
    // Each month is written, so a second call moves the mark: 15 March sets months[2].today to 15
    // and the others to 0.
    for (YearPageMonth& month : view.months)
        month.today =
            date.year == view.year && date.month == month.model.month.month ? date.day : 0;
}
