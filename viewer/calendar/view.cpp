#include "view.h"

#include <platform/qt_text.h>
#include <store/cycle.h>
#include <store/dates.h>
#include <store/store_error.h>
#include <store/texts.h>

namespace {

TColor colorOn(const rasprec& schedule, TDateTime date) {
    return schedule.modes[static_cast<std::size_t>(ModeOf(schedule, date) - 1)].color;
}

monthblock makeBlock(const rasprec& schedule, std::chrono::year_month shown) {
    // Encoding first: a year outside 1 to 9999 fails here, before anything is kept.
    const TDateTime first = EncodeDate(static_cast<int>(shown.year()),
                                       static_cast<int>(static_cast<unsigned>(shown.month())), 1);
    monthblock block;
    block.month = static_cast<std::uint16_t>(static_cast<unsigned>(shown.month()));
    block.year = static_cast<std::uint16_t>(static_cast<int>(shown.year()));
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
    // Checked before the calendar types see them: a year keeps only its low 16 bits there.
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        throw StoreError(missingDateMessage(year, month, 1));

    const std::chrono::year_month chosen{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)}};
    ris view;
    view.name = name;
    view.blocks = {makeBlock(schedule, stepMonth(chosen, -1)), makeBlock(schedule, chosen),
                   makeBlock(schedule, stepMonth(chosen, 1))};
    for (int mode = 0; mode < schedule.modecount; ++mode)
        view.modes[static_cast<std::size_t>(mode)] = schedule.modes[static_cast<std::size_t>(mode)];
    view.modecount = schedule.modecount;
    return view;
}
