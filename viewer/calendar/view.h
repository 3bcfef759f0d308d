#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <platform/palette.h>
#include <store/absence.h>
#include <store/absence_colors.h>
#include <store/colors.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/month_model.h>
#include <store/records.h>
#include <string_view>
#include <vector>

class ProductionCalendar;

// One month of the three-month view.
struct monthblock {
    MonthModel model;              // the month's days, their places and effective modes
    std::array<TColor, 32> days{}; // entry d (1 to 31) is the colour of day d; entry 0 unused
    std::uint16_t today = 0;       // the day of this month that is today; 0 for none
};

// The view record: never stored, built afresh for every drawing.
struct ris {
    QString name;
    std::array<monthblock, 3> blocks{};
    std::array<rezhrec, 7> modes{};
    std::uint16_t modecount = 0;
    AbsenceColors absenceColors = defaultAbsenceColors();
    // A holiday shown falls in a year that the production calendar knows only from the law.
    bool lawHolidays = false;
};

// The colour of a day changed to "без режима": the picture's own, so only its number shows.
inline constexpr TColor kNoModeColor = kBackgroundColor;

// The view of a schedule for a chosen month (1 to 12) and year: the month before, the month and
// the month after, each day in the colour of the mode that falls on it, or of its absence. Throws
// StoreError naming the schedule when the record breaks the store's limits, and with the date error
// when a block falls outside years 1 to 9999.
ris computeView(const rasprec& schedule, const QString& name, int month, int year);
// The same with the schedule's day changes: a changed day takes its change's colour and is marked.
// A change to a mode the schedule does not have throws StoreError naming the schedule.
ris computeView(const rasprec& schedule, const DayChanges& changes, const QString& name, int month,
                int year, const AbsenceColors& absenceColors = defaultAbsenceColors());
// The same with the days as the production calendar has them; the view lives no longer than the
// calendar, which holds the holidays' names.
ris computeView(const rasprec& schedule, const DayChanges& changes, const QString& name, int month,
                int year, const ProductionCalendar& calendar,
                const AbsenceColors& absenceColors = defaultAbsenceColors());
// The store's reader refuses a change to a mode the schedule lacks; one made in memory must not
// reach past the modes either. Throws StoreError naming the schedule.
void checkChangedModes(const rasprec& schedule, const DayChanges& changes,
                       std::string_view scheduleName);
// Marks the day that is today, when one of the three months has it, and no other.
void markToday(ris& view, TDateTime today);
// Whether a day of the three months shown has a change.
bool showsChanges(const ris& view);
// Whether a day of the three months shown is a non-working holiday.
bool showsHolidays(const ris& view);
// The absences of the days of the three months shown, each once, in the order of kAbsenceKinds.
std::vector<Absence> absencesShown(const ris& view);
