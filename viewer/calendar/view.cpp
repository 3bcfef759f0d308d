/*
 * Builds the record from which three months are drawn, and answers questions about what it shows.
 * The overloads of computeView differ in how a month's days are made and share one path that
 * checks the input, builds the blocks and copies the modes. The schedule and its changes are
 * checked before any colour is looked up, because the lookup indexes the modes without a check of
 * its own. Today's mark is not part of that path: markToday sets it on a finished view.
 */
#include "view.h"

#include <algorithm>
#include <array>
#include <platform/qt_text.h>
#include <store/dates.h>
#include <store/production_calendar.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <string>
#include <utility>

namespace {

// An absence decides the colour before the mode does. kNoMode is tested before the subtraction, as
// modes are numbered from 1 and stored from 0.
TColor colorOf(const rasprec& schedule, const AbsenceColors& absenceColors, const DayMode& day) {
    if (day.absence)
        return absenceColors[indexOf(*day.absence)];
    return day.mode == kNoMode ? kNoModeColor
                               : schedule.modes[static_cast<std::size_t>(day.mode - 1)].color;
}

monthblock makeBlock(const rasprec& schedule, const AbsenceColors& absenceColors,
                     MonthModel model) {
    monthblock block{std::move(model)};
    // The days are read from the block, because the model has been moved into it.
    for (const CalendarDay& day : block.model.days)
        block.days[static_cast<std::size_t>(day.day)] = colorOf(schedule, absenceColors, day.mode);
    return block;
}

bool isHoliday(const CalendarDay& day) {
    return day.calendar.kind == DayKind::Holiday;
}

// Each block is tested against its own year, since the three months can span two: a December view
// also shows January of the next year, whose calendar may have another source.
bool showsHolidayOfLaw(const ris& view, const ProductionCalendar& calendar) {
    return std::ranges::any_of(view.blocks, [&calendar](const monthblock& block) {
        return calendar.sourceOf(block.model.month.year) == YearSource::Law &&
               std::ranges::any_of(block.model.days, isHoliday);
    });
}

// With no calendar given, every day is a working day of no calendar.
template <typename MonthOf>
ris viewOf(const rasprec& schedule, const DayChanges& changes, const QString& name, int month,
           int year, const AbsenceColors& absenceColors, MonthOf monthOfSchedule) {
    // Both checks must come before makeBlock, which uses mode numbers as indexes.
    if (const std::optional<std::string> fault = scheduleFault(schedule))
        throw StoreError(damagedScheduleMessage(toUtf8(name), *fault));
    checkChangedModes(schedule, changes, toUtf8(name));
    // Checked before the calendar types see them: a year keeps only its low 16 bits there.
    if (month < 1 || month > 12 || !isWithinYears(year))
        throw StoreError(missingDateMessage(year, month, 1));

    const std::array<YearMonth, 3> shown = monthsAround({year, month});
    ris view;
    view.name = name;
    for (std::size_t b = 0; b < shown.size(); ++b)
        view.blocks[b] = makeBlock(schedule, absenceColors, monthOfSchedule(shown[b]));
    // Only the first modecount entries are filled; the rest keep their defaults, so readers must
    // stop at modecount.
    for (int mode = 0; mode < schedule.modecount; ++mode)
        view.modes[static_cast<std::size_t>(mode)] = schedule.modes[static_cast<std::size_t>(mode)];
    view.modecount = schedule.modecount;
    view.absenceColors = absenceColors;
    return view;
}

} // namespace

// A record that no reader of this program lets through is refused all the same: a cycle length
// of 0 or a mode number outside the modes would otherwise read past them.
ris computeView(const rasprec& schedule, const QString& name, int month, int year) {
    return computeView(schedule, DayChanges(), name, month, year);
}

ris computeView(const rasprec& schedule, const DayChanges& changes, const QString& name, int month,
                int year, const AbsenceColors& absenceColors) {
    // The references captured here need to last only as long as viewOf runs, which calls the
    // function while building the blocks and does not keep it.
    return viewOf(schedule, changes, name, month, year, absenceColors,
                  [&](YearMonth shown) { return monthOf(schedule, changes, shown); });
}

ris computeView(const rasprec& schedule, const DayChanges& changes, const QString& name, int month,
                int year, const ProductionCalendar& calendar, const AbsenceColors& absenceColors) {
    ris view = viewOf(schedule, changes, name, month, year, absenceColors,
                      [&](YearMonth shown) { return monthOf(schedule, changes, shown, calendar); });
    // This needs the finished blocks, so it comes after viewOf. The overloads without a calendar
    // leave the flag false.
    view.lawHolidays = showsHolidayOfLaw(view, calendar);
    return view;
}

// Every block is written, with 0 where today falls outside it, so calling this again after
// midnight clears the old mark.
void markToday(ris& view, TDateTime today) {
    const DateParts date = DecodeDate(today);
    for (monthblock& block : view.blocks) {
        const YearMonth shown = block.model.month;
        block.today = date.year == shown.year && date.month == shown.month ? date.day : 0;
    }
}

bool showsHolidays(const ris& view) {
    return std::ranges::any_of(view.blocks, [](const monthblock& block) {
        return std::ranges::any_of(block.model.days, isHoliday);
    });
}

bool showsChanges(const ris& view) {
    return std::ranges::any_of(view.blocks, [](const monthblock& block) {
        return std::ranges::any_of(block.model.days,
                                   [](const CalendarDay& day) { return day.mode.changed; });
    });
}

std::vector<Absence> absencesShown(const ris& view) {
    // Flags are collected first and then read in the order of kAbsenceKinds, which makes the
    // result independent of the days' order and free of repeats.
    std::array<bool, kAbsenceCount> shown{};
    for (const monthblock& block : view.blocks)
        for (const CalendarDay& day : block.model.days)
            if (day.mode.absence)
                shown[indexOf(*day.mode.absence)] = true;
    std::vector<Absence> absences;
    for (const AbsenceKind& kind : kAbsenceKinds)
        if (shown[indexOf(kind.absence)])
            absences.push_back(kind.absence);
    return absences;
}

void checkChangedModes(const rasprec& schedule, const DayChanges& changes,
                       std::string_view scheduleName) {
    // With three modes a change to mode 3 passes and one to mode 4 throws, before colorOf could
    // read past the modes.
    for (const DayChange& change : changes.all())
        if (change.mode > schedule.modecount)
            throw StoreError(damagedScheduleMessage(
                scheduleName, "изменённый день отдан режиму " + std::to_string(change.mode) +
                                  ", а режимов " + std::to_string(schedule.modecount)));
}
