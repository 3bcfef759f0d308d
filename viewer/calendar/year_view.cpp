#include "year_view.h"

#include "view.h"

#include <store/dates.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <string>

namespace {

YearMonth makeMonth(const rasprec& schedule, const DayChanges& changes, int year, int month) {
    const TDateTime first = EncodeDate(year, month, 1);
    YearMonth shown;
    shown.month = static_cast<std::uint16_t>(month);
    shown.weekday = static_cast<std::uint16_t>(DayOfWeek(first));
    shown.length = MonthDays(shown.month, static_cast<std::uint16_t>(year));
    for (int day = 1; day <= shown.length; ++day)
        shown.days[static_cast<std::size_t>(day)] =
            effectiveModeOf(schedule, changes, first + (day - 1));
    return shown;
}

void count(YearView& view) {
    for (const YearMonth& month : view.months)
        for (int day = 1; day <= month.length; ++day) {
            const DayMode& shown = month.days[static_cast<std::size_t>(day)];
            ++view.daysPerMode[shown.mode];
            view.changedDays += shown.changed ? 1 : 0;
        }
}

} // namespace

YearView computeYear(const rasprec& schedule, const DayChanges& changes, int year,
                     std::string_view scheduleName) {
    if (const std::optional<std::string> fault = scheduleFault(schedule))
        throw StoreError(damagedScheduleMessage(scheduleName, *fault));
    checkChangedModes(schedule, changes, scheduleName);

    YearView view;
    view.year = year;
    for (int month = 1; month <= 12; ++month)
        view.months[static_cast<std::size_t>(month - 1)] =
            makeMonth(schedule, changes, year, month);
    view.modes = schedule.modes;
    view.modecount = schedule.modecount;
    count(view);
    return view;
}

void markToday(YearView& view, TDateTime today) {
    const DateParts date = DecodeDate(today);
    for (YearMonth& month : view.months)
        month.today = date.year == view.year && date.month == month.month ? date.day : 0;
}
