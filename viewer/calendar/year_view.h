#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <store/absence.h>
#include <store/absence_colors.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/month_model.h>
#include <store/records.h>
#include <store/working_times.h>
#include <string_view>

class ProductionCalendar;

// One month of the year page.
struct YearPageMonth {
    MonthModel model;        // the month's days, their places and effective modes
    std::uint16_t today = 0; // the day of this month that is today; 0 for none
};

// A whole year of one schedule, each day in its effective mode, with the legend's counts.
struct YearView {
    int year = 1;
    std::array<YearPageMonth, 12> months{};
    std::array<rezhrec, kMaxModes> modes{};
    std::uint16_t modecount = 0;
    AbsenceColors absenceColors = defaultAbsenceColors();
    // Entry m (1 to modecount) counts the days of mode m; entry kNoMode the days without one and
    // without an absence.
    std::array<int, kMaxModes + 1> daysPerMode{};
    // Entry indexOf(a) counts the days of absence a.
    std::array<int, kAbsenceCount> daysPerAbsence{};
    // Entry m the hours that the shifts of mode m's days work in the year; none for a mode
    // without working time (and for kNoMode).
    std::array<std::optional<double>, kMaxModes + 1> hoursPerMode{};
    int changedDays = 0;
    int holidays = 0; // the non-working holidays of the year
    // The year's holidays are known only from the law.
    bool lawHolidays = false;
};

// Throws StoreError naming the schedule when the record or a change breaks the store's limits,
// and with the date error when the year is outside 1 to 9999.
YearView computeYear(const rasprec& schedule, const DayChanges& changes, int year,
                     std::string_view scheduleName, const ScheduleHours& hours = {});
// The same with the days as the production calendar has them; the view lives no longer than the
// calendar, which holds the holidays' names.
YearView computeYear(const rasprec& schedule, const DayChanges& changes, int year,
                     std::string_view scheduleName, const ProductionCalendar& calendar,
                     const ScheduleHours& hours = {});
// Marks the day that is today, when it falls in the view's year, and no other.
void markToday(YearView& view, TDateTime today);
