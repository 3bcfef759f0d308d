/*
 * Counts days, worked, night and holiday hours and the working norm of a schedule over a range of
 * dates or a whole year. tallyOf first collects the mode and calendar kind of each date in
 * CountedDates; countDays then counts days and norm, and countHours turns shifts into real
 * instants and cuts them at the range's ends. Sums stay in whole seconds and norm units in a
 * Tally, and figuresOf turns them into hours only at the end. The year is built from twelve
 * monthly tallies.
 */
#include "hours.h"

#include "local_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Seconds = UnixSeconds;
using DayNumber = std::int64_t; // a whole TDateTime

constexpr Seconds kMinute = kMinuteSeconds;
constexpr Seconds kHour = kHourSeconds;
// Minutes from midnight. A night runs from 22:00 of one day to 06:00 of the next, so its end is
// looked up on the following day.
constexpr int kNightStart = 22 * 60;
constexpr int kNightEnd = 6 * 60;
// The norm is kept in tenths of an hour, which every working week's daily hours are whole in.
constexpr Seconds kNormUnit = kHour / 10;
constexpr int kShortenedByUnits = 10;

// The local clock over a run of days. The zone's offset is looked up at each midnight only; a
// wall time on a day that keeps its offset is found from that, the few others exactly.
class LocalDays {
public:
    // Keeps offsets for firstDay to lastDay + 1. instantOf compares a day's offset with the next
    // day's, so it takes days up to lastDay only, while midnight also takes lastDay + 1.
    LocalDays(DayNumber firstDay, DayNumber lastDay) : first(firstDay) {
        offsets.reserve(static_cast<std::size_t>(lastDay - firstDay + 2));
        Seconds offset = offsetAt(wallSeconds(firstDay, 0));
        for (DayNumber day = firstDay; day <= lastDay + 1; ++day) {
            const Seconds wall = wallSeconds(day, 0);
            // The offset is wall time minus instant, and each day's result is handed to the next
            // day's lookup.
            offset = wall - instantOfWall(wall, offset);
            offsets.push_back(offset);
        }
    }

    Seconds midnight(DayNumber day) const { return wallSeconds(day, 0) - offsetOn(day); }

    Seconds instantOf(DayNumber day, int minute) const {
        const Seconds offset = offsetOn(day);
        const Seconds wall = wallSeconds(day, minute);
        if (offset == offsetOn(day + 1))
            return wall - offset;
        return instantOfWall(wall, offset);
    }

private:
    Seconds offsetOn(DayNumber day) const { return offsets[static_cast<std::size_t>(day - first)]; }

    DayNumber first;
    std::vector<Seconds> offsets; // at each day's midnight, and the midnight after the last
};

struct Interval {
    Seconds from = 0;
    Seconds to = 0;

    // Intervals that do not meet leave within() with an end before its start; the floor at zero
    // makes them count as nothing.
    Seconds length() const { return std::max<Seconds>(0, to - from); }
    Interval within(Interval other) const {
        return {std::max(from, other.from), std::min(to, other.to)};
    }
};

// Figures in whole units, so that months add up to their year exactly.
struct Tally {
    std::array<int, kMaxModes + 1> days{};
    std::array<int, kAbsenceCount> absenceDays{};
    Seconds worked = 0;
    std::array<Seconds, kMaxModes + 1> modeWorked{};
    Seconds night = 0;
    Seconds holiday = 0;
    int normUnits = 0;

    // In seconds, and negative when less than the norm was worked: 152 hours against 1600 units
    // (160 hours) gives minus 8 hours.
    Seconds balance() const { return worked - normUnits * kNormUnit; }

    Tally& operator+=(const Tally& other) {
        for (std::size_t mode = 0; mode < days.size(); ++mode) {
            days[mode] += other.days[mode];
            modeWorked[mode] += other.modeWorked[mode];
        }
        for (std::size_t absence = 0; absence < absenceDays.size(); ++absence)
            absenceDays[absence] += other.absenceDays[absence];
        worked += other.worked;
        night += other.night;
        holiday += other.holiday;
        normUnits += other.normUnits;
        return *this;
    }
};

double hoursOf(Seconds seconds) {
    return static_cast<double>(seconds) / static_cast<double>(kHour);
}

PeriodFigures figuresOf(const Tally& tally) {
    PeriodFigures figures;
    figures.days = tally.days;
    figures.absenceDays = tally.absenceDays;
    figures.hours = hoursOf(tally.worked);
    for (std::size_t mode = 0; mode < tally.modeWorked.size(); ++mode)
        figures.modeHours[mode] = hoursOf(tally.modeWorked[mode]);
    figures.nightHours = hoursOf(tally.night);
    figures.holidayHours = hoursOf(tally.holiday);
    figures.normHours = static_cast<double>(tally.normUnits) / 10.0;
    return figures;
}

// In tenths of an hour. A 40-hour week gives 80 units (8 hours) on a full working day and 70 on a
// shortened one; a 36-hour week gives 72 and 62.
int normUnitsOf(DayKind kind, int weekHours) {
    if (!isWorkingDay(kind))
        return 0;
    const int daily = weekHours * 2; // weekHours / 5 hours, in tenths
    return kind == DayKind::Shortened ? daily - kShortenedByUnits : daily;
}

bool hasWorkingTimes(const ScheduleHours& hours) {
    return std::ranges::any_of(hours.modes, [](const auto& time) { return time.has_value(); });
}

// The run of dates being counted, with what is known of each of them.
class CountedDates {
public:
    CountedDates(const rasprec& schedule, const DayChanges& changes,
                 const ProductionCalendar& calendar, DayNumber first, DayNumber last)
        : first(first), last(last), modes(static_cast<std::size_t>(last - first + 2)) {
        // The day before too: its night shift may reach into the first date.
        effectiveModesFrom(schedule, changes, static_cast<TDateTime>(first - 1), modes);
        kinds.reserve(static_cast<std::size_t>(last - first + 1));
        for (DayNumber day = first; day <= last; ++day)
            kinds.push_back(calendar.day(static_cast<TDateTime>(day)).kind);
    }

    DayNumber first;
    DayNumber last;

    // modes[0] belongs to the day before first, so this takes days from first - 1 to last, while
    // kindOf takes only first to last.
    DayMode modeOn(DayNumber day) const { return modes[static_cast<std::size_t>(day - first + 1)]; }
    DayKind kindOf(DayNumber day) const { return kinds[static_cast<std::size_t>(day - first)]; }
    bool holds(DayNumber day) const { return day >= first && day <= last; }

private:
    std::vector<DayMode> modes; // from the day before first
    std::vector<DayKind> kinds;
};

void countDays(const CountedDates& dates, int weekHours, Tally& tally) {
    for (DayNumber day = dates.first; day <= dates.last; ++day) {
        const DayMode mode = dates.modeOn(day);
        // An absence counts only under its own kind: it adds no mode day and no norm, which lowers
        // the norm of the period by that day.
        if (mode.absence) {
            ++tally.absenceDays[indexOf(*mode.absence)];
            continue;
        }
        // A mode number beyond the array is counted under kNoMode instead of indexing past the
        // end.
        ++tally.days[mode.mode <= kMaxModes ? mode.mode : kNoMode];
        // The norm follows the calendar and not the mode, so a rest day of the schedule that falls
        // on a working day still adds to it.
        tally.normUnits += normUnitsOf(dates.kindOf(day), weekHours);
    }
}

// The worked part of a shift, the break taken from its middle.
std::array<Interval, 2> workedParts(const LocalDays& clock, DayNumber day, WorkingTime time) {
    const Seconds start = clock.instantOf(day, time.start);
    // An end not later than the start belongs to the next day: 20:00 to 08:00 lasts 12 hours, and
    // equal times make a shift of a whole day.
    const Seconds end = clock.instantOf(day + (time.end > time.start ? 0 : 1), time.end);
    const Seconds length = std::max<Seconds>(0, end - start);
    // A break longer than the shift is cut to its length, which leaves both parts empty.
    const Seconds pause = std::min(time.breakMinutes * kMinute, length);
    // For 20:00 to 08:00 with a 60-minute break, 11 hours remain, so the break starts 5.5 hours
    // in, and the parts are 20:00 to 01:30 and 02:30 to 08:00.
    const Seconds pauseStart = start + (length - pause) / 2;
    return {Interval{start, pauseStart}, Interval{pauseStart + pause, end}};
}

void countPart(const LocalDays& clock, const CountedDates& dates, DayNumber shiftDay, Interval part,
               Seconds& night, Seconds& holiday) {
    // A shift lies within its own day and the next, so these nights and dates are all it meets.
    for (DayNumber day = shiftDay - 1; day <= shiftDay + 1; ++day) {
        // The night that begins on the day before the first date still reaches into it until
        // 06:00. Nights outside these bounds cannot meet a part already cut to the counted dates.
        if (day < dates.first - 1 || day > dates.last)
            continue;
        night +=
            part.within({clock.instantOf(day, kNightStart), clock.instantOf(day + 1, kNightEnd)})
                .length();
        // Holiday time goes by the date on which it is worked, not the shift's own day. holds()
        // must come first, since kindOf has no entry for the day before the first date.
        if (dates.holds(day) && dates.kindOf(day) == DayKind::Holiday)
            holiday += part.within({clock.midnight(day), clock.midnight(day + 1)}).length();
    }
}

void countHours(const CountedDates& dates, const ScheduleHours& hours, Tally& tally) {
    // One day wider at both ends: the loop starts at the day before, and a shift on the last date
    // may end on the day after it.
    const LocalDays clock(dates.first - 1, dates.last + 1);
    // Cutting at these midnights splits a shift between ranges without loss or double counting. A
    // 20:00 to 08:00 shift with an hour's break on 31 January gives 4 hours to January and 7 to
    // February.
    const Interval counted{clock.midnight(dates.first), clock.midnight(dates.last + 1)};
    for (DayNumber day = dates.first - 1; day <= dates.last; ++day) {
        const std::uint16_t mode = dates.modeOn(day).mode;
        if (mode == kNoMode || mode > kMaxModes || !hours.timeOf(mode))
            continue;
        for (const Interval part : workedParts(clock, day, *hours.timeOf(mode))) {
            const Interval inside = part.within(counted);
            if (inside.length() == 0)
                continue;
            tally.worked += inside.length();
            tally.modeWorked[mode] += inside.length();
            countPart(clock, dates, day, inside, tally.night, tally.holiday);
        }
    }
}

Tally tallyOf(const rasprec& schedule, const DayChanges& changes, const ScheduleHours& hours,
              const ProductionCalendar& calendar, DayNumber first, DayNumber last) {
    Tally tally;
    // An empty range gives zeros; it must leave before CountedDates and LocalDays size their
    // arrays from last - first.
    if (last < first)
        return tally;
    const CountedDates dates(schedule, changes, calendar, first, last);
    countDays(dates, hours.weekHours, tally);
    // With no working times at all the hours stay zero, but the days and the norm are still
    // counted.
    if (hasWorkingTimes(hours))
        countHours(dates, hours, tally);
    return tally;
}

DayNumber dayNumberOf(TDateTime date) {
    return static_cast<DayNumber>(std::floor(date));
}

} // namespace

PeriodFigures figuresOf(const rasprec& schedule, const DayChanges& changes,
                        const ScheduleHours& hours, const ProductionCalendar& calendar,
                        TDateTime first, TDateTime last) {
    return figuresOf(
        tallyOf(schedule, changes, hours, calendar, dayNumberOf(first), dayNumberOf(last)));
}

YearFigures yearFiguresOf(const rasprec& schedule, const DayChanges& changes,
                          const ScheduleHours& hours, const ProductionCalendar& calendar,
                          int year) {
    YearFigures figures;
    figures.year = year;
    const int periodMonths = monthsOfPeriod(hours.period);
    Tally total;
    Seconds periodBalance = 0;
    for (int month = 1; month <= 12; ++month) {
        const auto index = static_cast<std::size_t>(month - 1);
        const TDateTime first = EncodeDate(year, month, 1);
        const TDateTime last =
            first +
            (MonthDays(static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(year)) - 1);
        const Tally tally =
            tallyOf(schedule, changes, hours, calendar, dayNumberOf(first), dayNumberOf(last));
        // The balance runs on from month to month and starts anew with each period. With periods
        // of three months, monthly balances of +5, -2 and +1 hours are shown as 5, 3 and 4, and
        // April starts from zero.
        if (index % static_cast<std::size_t>(periodMonths) == 0)
            periodBalance = 0;
        periodBalance += tally.balance();
        figures.months[index] = figuresOf(tally);
        figures.periodBalance[index] = hoursOf(periodBalance);
        // The year adds up the whole-unit tallies, not the converted hours, so no rounding gathers
        // over the months.
        total += tally;
    }
    figures.total = figuresOf(total);
    return figures;
}
