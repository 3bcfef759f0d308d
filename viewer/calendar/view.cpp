#include "view.h"

#include <platform/qt_text.h>
#include <store/cycle.h>
#include <store/dates.h>
#include <store/store_error.h>
#include <store/texts.h>

namespace {

struct MonthOfYear {
    int month;
    int year;
};

MonthOfYear monthBefore(MonthOfYear chosen) {
    return chosen.month == 1 ? MonthOfYear{12, chosen.year - 1}
                             : MonthOfYear{chosen.month - 1, chosen.year};
}

MonthOfYear monthAfter(MonthOfYear chosen) {
    return chosen.month == 12 ? MonthOfYear{1, chosen.year + 1}
                              : MonthOfYear{chosen.month + 1, chosen.year};
}

TColor colorOn(const rasprec& schedule, TDateTime date) {
    return schedule.modes[static_cast<std::size_t>(ModeOf(schedule, date) - 1)].color;
}

monthblock makeBlock(const rasprec& schedule, MonthOfYear shown) {
    // Encoding first: a year outside 1 to 9999 fails here, before anything is kept.
    const TDateTime first = EncodeDate(shown.year, shown.month, 1);
    monthblock block;
    block.month = static_cast<std::uint16_t>(shown.month);
    block.year = static_cast<std::uint16_t>(shown.year);
    block.weekday = static_cast<std::uint16_t>(DayOfWeek(first));
    const int length = MonthDays(block.month, block.year);
    for (int day = 1; day <= length; ++day)
        block.days[static_cast<std::size_t>(day)] = colorOn(schedule, first + (day - 1));
    return block;
}

} // namespace

// A record that no reader of this program lets through is refused all the same: a cycle length
// of 0 or a mode number outside the modes would otherwise read past them.
ris ComputeView(const rasprec& schedule, const QString& name, int month, int year) {
    if (const std::optional<std::string> fault = scheduleFault(schedule))
        throw StoreError(damagedScheduleMessage(toUtf8(name), *fault));
    if (month < 1 || month > 12)
        throw StoreError(missingDateMessage(year, month, 1));

    const MonthOfYear first = monthBefore({month, year});
    const MonthOfYear second = monthAfter(first);
    ris view;
    view.name = name;
    view.blocks = {makeBlock(schedule, first), makeBlock(schedule, second),
                   makeBlock(schedule, monthAfter(second))};
    for (int mode = 0; mode < schedule.modecount; ++mode)
        view.modes[static_cast<std::size_t>(mode)] = schedule.modes[static_cast<std::size_t>(mode)];
    view.modecount = schedule.modecount;
    return view;
}
