/*
 * Joins a schedule's cycle, its changed days and an optional production calendar into month
 * models, and reduces the absences in a range of days to flags and letters.
 */
#include "day_source.h"

#include <store/production_calendar.h>

MonthModel DaySource::month(YearMonth shown) const {
    return calendar ? monthOf(schedule, changes, shown, *calendar)
                    : monthOf(schedule, changes, shown);
}

bool DaySource::lawHolidays(int year) const {
    // Without a calendar the answer is false, not an error.
    return calendar && calendar->sourceOf(year) == YearSource::Law;
}

AbsencesShown absencesBetween(const DayChanges& changes, TDateTime first, TDateTime last) {
    AbsencesShown shown{};
    for (const DayChange& change : changes.between(first, last))
        if (change.absence)
            shown[indexOf(*change.absence)] = true;
    return shown;
}

std::vector<std::string> lettersOf(const AbsencesShown& absences) {
    std::vector<std::string> letters;
    // The letters follow the order of kAbsenceKinds, whatever the order of the days.
    for (const AbsenceKind& kind : kAbsenceKinds)
        if (absences[indexOf(kind.absence)])
            letters.emplace_back(kind.letter);
    return letters;
}
