/*
 * Keeps the changed days of one schedule in a vector sorted by date and lays them over the modes
 * its cycle gives. Setting, clearing and looking up a date use binary search, so they depend on
 * the order that set and append keep. effectiveModesFrom steps through the cycle and the sorted
 * changes side by side; effectiveModeOf is the same walk over a single day.
 */
#include "day_changes.h"

#include "cycle.h"
#include "store_error.h"

#include <algorithm>
#include <string>

namespace {

// An absence is stored with kNoMode, so it never counts as a day of a removed mode.
bool isPastKeptModes(const DayChange& change, int keptModes) {
    return change.mode != kNoMode && change.mode > keptModes;
}

bool dateBefore(const DayChange& change, TDateTime date) {
    return change.date < date;
}

} // namespace

void DayChanges::set(const DayChange& change) {
    // Finds the first change not before the date: either the date's own, to be replaced, or the
    // place where a new one keeps the order.
    const auto place = std::lower_bound(changes.begin(), changes.end(), change.date, dateBefore);
    if (place != changes.end() && place->date == change.date) {
        *place = change;
        return;
    }
    // Only a new date meets the limit, so a full schedule can still have its existing changes
    // replaced.
    if (changes.size() >= kMaxDayChanges)
        throwTooManyChanges();
    changes.insert(place, change);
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

// The pointer leads into the vector and holds only until the changes are next altered.
const DayChange* DayChanges::changeOn(TDateTime date) const {
    const auto place = std::lower_bound(changes.begin(), changes.end(), date, dateBefore);
    return place == changes.end() || place->date != date ? nullptr : &*place;
}

std::optional<std::uint16_t> DayChanges::modeOn(TDateTime date) const {
    const DayChange* change = changeOn(date);
    return change ? std::optional(change->mode) : std::nullopt;
}

std::optional<Absence> DayChanges::absenceOn(TDateTime date) const {
    const DayChange* change = changeOn(date);
    return change ? change->absence : std::nullopt;
}

bool DayChanges::hasAbsences() const {
    return std::ranges::any_of(changes,
                               [](const DayChange& change) { return change.absence.has_value(); });
}

std::span<const DayChange> DayChanges::between(TDateTime first, TDateTime last) const {
    // With first after last, the second search stops where it starts and the span is empty.
    const auto from = std::lower_bound(changes.begin(), changes.end(), first, dateBefore);
    const auto to =
        std::upper_bound(from, changes.end(), last, [](TDateTime date, const DayChange& change) {
            return date < change.date;
        });
    return {from, to};
}

std::size_t countChangesPast(const DayChanges& changes, int keptModes) {
    return static_cast<std::size_t>(
        std::ranges::count_if(changes.all(), [keptModes](const DayChange& change) {
            return isPastKeptModes(change, keptModes);
        }));
}

DayChanges changesOfKeptModes(const DayChanges& changes, int keptModes, RemovedModeDays removed) {
    if (countChangesPast(changes, keptModes) == 0)
        return changes;
    DayChanges kept;
    kept.reserve(changes.size());
    kept.setLineEnds(changes.lineEnds());
    for (const DayChange& change : changes.all()) {
        // Absences go first: their mode is kNoMode, so the next branch would keep the day but lose
        // the absence. With keptModes 2, a change to mode 3 becomes kNoMode or is dropped, as
        // removed says.
        if (change.absence)
            kept.append(change.date, *change.absence);
        else if (!isPastKeptModes(change, keptModes))
            kept.append(change.date, change.mode);
        else if (removed == RemovedModeDays::WithoutMode)
            kept.append(change.date, kNoMode);
    }
    return kept;
}

DayMode effectiveModeOf(const rasprec& schedule, const DayChanges& changes, TDateTime date) {
    DayMode mode;
    effectiveModesFrom(schedule, changes, date, {&mode, 1});
    return mode;
}

void effectiveModesFrom(const rasprec& schedule, const DayChanges& changes, TDateTime first,
                        std::span<DayMode> modes) {
    // For an empty span, size() − 1 below would wrap round to a huge number of days.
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
        // Needed on changed days too, since an absence also reports the mode it displaces.
        const auto cycleMode = static_cast<std::uint16_t>(modeOfCycleDay(schedule, cycleDay));
        if (pending.empty() || pending.front().date != date)
            modes[k] = {cycleMode, false};
        else if (const std::optional<Absence> absence = pending.front().absence)
            modes[k] = {kNoMode, true, absence, cycleMode};
        else
            modes[k] = {pending.front().mode, true};
        // Moves on after changed days as well: a change replaces a day of the cycle without
        // shifting the days that follow.
        cycleDay = cycleDayAfter(schedule, cycleDay);
    }
}
