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
    if (const std::optional<std::uint16_t> changed = changes.modeOn(date))
        return {*changed, true};
    return {static_cast<std::uint16_t>(ModeOf(schedule, date)), false};
}
