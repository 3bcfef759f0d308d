/*
 * Builds a month by taking the effective modes of all its days in one call, then placing each day
 * in a grid of Monday-first weeks with its calendar facts.
 */
#include "month_model.h"

#include "production_calendar.h"

#include <array>
#include <span>

namespace {

// 0 = Monday to 6 = Sunday.
int mondayColumnOf(TDateTime date) {
    // DayOfWeek gives Sunday as 1, so Monday is (2 + 5) % 7 = 0 and Sunday 6.
    return (DayOfWeek(date) + 5) % 7;
}

} // namespace

MonthModel monthOf(const rasprec& schedule, const DayChanges& changes, YearMonth month) {
    // Static because the model must not outlive its calendar, and here the caller has none to
    // keep.
    static const ProductionCalendar noCalendar;
    return monthOf(schedule, changes, month, noCalendar);
}

MonthModel monthOf(const rasprec& schedule, const DayChanges& changes, YearMonth month,
                   const ProductionCalendar& calendar) {
    // Encoded first: a month outside the calendar fails before anything is built.
    const TDateTime first = EncodeDate(month.year, month.month, 1);
    const int length =
        MonthDays(static_cast<std::uint16_t>(month.month), static_cast<std::uint16_t>(month.year));
    std::array<DayMode, 31> modes{};
    effectiveModesFrom(schedule, changes, first,
                       std::span<DayMode>(modes).first(static_cast<std::size_t>(length)));

    MonthModel model{month, {}};
    model.days.reserve(static_cast<std::size_t>(length));
    const int firstColumn = mondayColumnOf(first);
    for (int k = 0; k < length; ++k) {
        // In a month starting on Wednesday, firstColumn is 2, so day 6 has slot 7: Monday of week
        // 1.
        const int slot = firstColumn + k;
        const TDateTime date = first + k;
        model.days.push_back({date, k + 1, slot % 7, slot / 7, modes[static_cast<std::size_t>(k)],
                              calendar.day(date)});
    }
    return model;
}
