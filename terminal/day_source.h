#pragma once

#include <array>
#include <memory>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/month_model.h>
#include <store/records.h>
#include <string>
#include <vector>

class ProductionCalendar;

// The days of one schedule as the store gives them: each day's change if it has one, else the
// mode its cycle gives, and what the schedule's production calendar says of it. Every mode that
// smena shows comes from here.
struct DaySource {
    rasprec schedule{};
    DayChanges changes{};
    // Shared, as the months hold the names of its holidays; none is no calendar.
    std::shared_ptr<const ProductionCalendar> calendar{};

    MonthModel month(YearMonth shown) const;
    DayMode on(TDateTime date) const { return effectiveModeOf(schedule, changes, date); }
    // The calendar knows the year's holidays only from the law.
    bool lawHolidays(int year) const;
};

// Which absences the days from first to last hold, by indexOf.
using AbsencesShown = std::array<bool, kAbsenceCount>;
AbsencesShown absencesBetween(const DayChanges& changes, TDateTime first, TDateTime last);
// The letters of those absences, which no mode's letter may be.
std::vector<std::string> lettersOf(const AbsencesShown& absences);
