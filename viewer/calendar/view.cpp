#include "view.h"

#include <algorithm>
#include <platform/qt_text.h>
#include <store/cycle.h>
#include <store/dates.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <string>

namespace {

TColor colorOf(const rasprec& schedule, std::uint16_t mode) {
    return mode == kNoMode ? kNoModeColor
                           : schedule.modes[static_cast<std::size_t>(mode - 1)].color;
}

monthblock makeBlock(const rasprec& schedule, const DayChanges& changes,
                     std::chrono::year_month shown) {
    // Encoding first: a year outside 1 to 9999 fails here, before anything is kept.
    const TDateTime first = EncodeDate(static_cast<int>(shown.year()),
                                       static_cast<int>(static_cast<unsigned>(shown.month())), 1);
    monthblock block;
    block.month = static_cast<std::uint16_t>(static_cast<unsigned>(shown.month()));
    block.year = static_cast<std::uint16_t>(static_cast<int>(shown.year()));
    block.weekday = static_cast<std::uint16_t>(DayOfWeek(first));
    const int length = MonthDays(block.month, block.year);
    for (int day = 1; day <= length; ++day)
        block.days[static_cast<std::size_t>(day)] =
            colorOf(schedule, static_cast<std::uint16_t>(ModeOf(schedule, first + (day - 1))));
    // A handful of changes at most fall in a month, however many the schedule has.
    for (const DayChange& change : changes.between(first, first + (length - 1))) {
        const auto day = static_cast<std::size_t>(change.date - first) + 1;
        block.days[day] = colorOf(schedule, change.mode);
        block.changed[day] = true;
    }
    return block;
}

} // namespace

// A record that no reader of this program lets through is refused all the same: a cycle length
// of 0 or a mode number outside the modes would otherwise read past them.
ris computeView(const rasprec& schedule, const QString& name, int month, int year) {
    return computeView(schedule, DayChanges(), name, month, year);
}

ris computeView(const rasprec& schedule, const DayChanges& changes, const QString& name, int month,
                int year) {
    if (const std::optional<std::string> fault = scheduleFault(schedule))
        throw StoreError(damagedScheduleMessage(toUtf8(name), *fault));
    checkChangedModes(schedule, changes, toUtf8(name));
    // Checked before the calendar types see them: a year keeps only its low 16 bits there.
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        throw StoreError(missingDateMessage(year, month, 1));

    const std::chrono::year_month chosen{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)}};
    ris view;
    view.name = name;
    view.blocks = {makeBlock(schedule, changes, stepMonth(chosen, -1)),
                   makeBlock(schedule, changes, chosen),
                   makeBlock(schedule, changes, stepMonth(chosen, 1))};
    for (int mode = 0; mode < schedule.modecount; ++mode)
        view.modes[static_cast<std::size_t>(mode)] = schedule.modes[static_cast<std::size_t>(mode)];
    view.modecount = schedule.modecount;
    return view;
}

void markToday(ris& view, TDateTime today) {
    const DateParts date = DecodeDate(today);
    for (monthblock& block : view.blocks)
        block.today = date.year == block.year && date.month == block.month ? date.day : 0;
}

bool showsChanges(const ris& view) {
    return std::ranges::any_of(view.blocks, [](const monthblock& block) {
        return std::ranges::any_of(block.changed, [](bool changed) { return changed; });
    });
}

void checkChangedModes(const rasprec& schedule, const DayChanges& changes,
                       std::string_view scheduleName) {
    for (const DayChange& change : changes.all())
        if (change.mode > schedule.modecount)
            throw StoreError(damagedScheduleMessage(
                scheduleName, "изменённый день отдан режиму " + std::to_string(change.mode) +
                                  ", а режимов " + std::to_string(schedule.modecount)));
}
