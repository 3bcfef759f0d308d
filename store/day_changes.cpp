#include "day_changes.h"

#include "cycle.h"
#include "store_error.h"

#include <algorithm>
#include <string>

namespace {

bool dateBefore(const DayChange& change, TDateTime date) {
    return change.date < date;
}

} // namespace

void DayChanges::set(TDateTime date, std::uint16_t mode) {
    const auto place = std::lower_bound(changes.begin(), changes.end(), date, dateBefore);
    if (place != changes.end() && place->date == date) {
        place->mode = mode;
        return;
    }
    if (changes.size() >= kMaxDayChanges)
        throwTooManyChanges();
    changes.insert(place, DayChange{date, mode});
}

void DayChanges::throwTooManyChanges() {
    throw StoreError("У расписания уже " + std::to_string(kMaxDayChanges) +
                     " изменённых дней — больше одно расписание хранить не может.");
}

bool DayChanges::clear(TDateTime date) {
    const auto place = std::lower_bound(changes.begin(), changes.end(), date, dateBefore);
    if (place == changes.end() || place->date != date)
        return false;
    changes.erase(place);
    return true;
}

std::optional<std::uint16_t> DayChanges::modeOn(TDateTime date) const {
    const auto place = std::lower_bound(changes.begin(), changes.end(), date, dateBefore);
    if (place == changes.end() || place->date != date)
        return std::nullopt;
    return place->mode;
}

std::span<const DayChange> DayChanges::between(TDateTime first, TDateTime last) const {
    const auto from = std::lower_bound(changes.begin(), changes.end(), first, dateBefore);
    const auto to =
        std::upper_bound(from, changes.end(), last, [](TDateTime date, const DayChange& change) {
            return date < change.date;
        });
    return {from, to};
}

DayMode effectiveModeOf(const rasprec& schedule, const DayChanges& changes, TDateTime date) {
    DayMode mode;
    effectiveModesFrom(schedule, changes, date, {&mode, 1});
    return mode;
}

void effectiveModesFrom(const rasprec& schedule, const DayChanges& changes, TDateTime first,
                        std::span<DayMode> modes) {
    if (modes.empty())
        return;
    std::span<const DayChange> pending =
        changes.between(first, first + static_cast<TDateTime>(modes.size() - 1));
    int cycleDay = cycleDayOf(schedule, first);
    for (std::size_t k = 0; k < modes.size(); ++k) {
        const TDateTime date = first + static_cast<TDateTime>(k);
        // Passes the changes before the day, also one dated between two whole days.
        while (!pending.empty() && pending.front().date < date)
            pending = pending.subspan(1);
        if (!pending.empty() && pending.front().date == date)
            modes[k] = {pending.front().mode, true};
        else
            modes[k] = {static_cast<std::uint16_t>(modeOfCycleDay(schedule, cycleDay)), false};
        cycleDay = cycleDayAfter(schedule, cycleDay);
    }
}
