#include "store/hours.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <support/local_zone.h>
#include <support/schedules.h>

namespace {

constexpr WorkingTime kDayShift{8 * 60, 20 * 60, 60};
constexpr WorkingTime kNightShift{20 * 60, 8 * 60, 60};

// Mode 1 a day shift, mode 2 a night shift, mode 3 a day off without working time.
ScheduleHours dayAndNightHours() {
    ScheduleHours hours;
    hours.modes[0] = kDayShift;
    hours.modes[1] = kNightShift;
    return hours;
}

// Every day off; the shifts under test are day changes.
rasprec daysOff() {
    return makeSchedule(EncodeDate(2026, 1, 1), {3}, numberedModes(3));
}

PeriodFigures figuresOfDates(const DayChanges& changes, TDateTime first, TDateTime last) {
    return figuresOf(daysOff(), changes, dayAndNightHours(), ProductionCalendar{}, first, last);
}

TEST(HoursFigures, NightShiftCountsOnTheDatesAndMonthsItIsWorked) {
    const ScopedLocalZone zone("UTC");
    const TDateTime january31 = EncodeDate(2026, 1, 31);
    DayChanges changes;
    changes.set(january31, 2);
    changes.set(january31 - 1, kNoMode);

    // 20:00-24:00 on the 31st, of it 22:00-24:00 at night. On 1 February 00:00-08:00 less the
    // break from the shift's middle, 01:30-02:30: 7 h, of them 00:00-06:00 less the break at night.
    const YearFigures year =
        yearFiguresOf(daysOff(), changes, dayAndNightHours(), ProductionCalendar{}, 2026);
    EXPECT_DOUBLE_EQ(year.months[0].hours, 4);
    EXPECT_DOUBLE_EQ(year.months[0].nightHours, 2);
    EXPECT_DOUBLE_EQ(year.months[0].modeHours[2], 4);
    EXPECT_DOUBLE_EQ(year.months[1].hours, 7);
    EXPECT_DOUBLE_EQ(year.months[1].nightHours, 5);
    EXPECT_DOUBLE_EQ(year.total.hours, 11);
    // The changed days count with their changed modes, the one without a mode under 0.
    EXPECT_EQ(year.months[0].days[2], 1);
    EXPECT_EQ(year.months[0].days[kNoMode], 1);
    EXPECT_EQ(year.months[0].days[3], 29);

    // A range counts the part of the night before its first date that falls in it.
    EXPECT_DOUBLE_EQ(figuresOfDates(changes, january31, january31).hours, 4);
    EXPECT_DOUBLE_EQ(figuresOfDates(changes, january31 + 1, january31 + 1).hours, 7);
    EXPECT_DOUBLE_EQ(figuresOfDates(changes, january31 + 2, january31 + 30).hours, 0);
}

TEST(HoursFigures, ModesWithoutWorkingTimeAndDaysWithoutModeGiveNoHours) {
    const ScopedLocalZone zone("UTC");
    DayChanges changes;
    changes.set(EncodeDate(2026, 3, 10), kNoMode);
    ScheduleHours hours = dayAndNightHours();
    const rasprec everyDayShift = makeSchedule(EncodeDate(2026, 1, 1), {1}, numberedModes(3));
    const PeriodFigures march = figuresOf(everyDayShift, changes, hours, ProductionCalendar{},
                                          EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
    EXPECT_DOUBLE_EQ(march.hours, 30 * 11);
    EXPECT_EQ(march.days[kNoMode], 1);

    hours.modes[0].reset();
    const PeriodFigures withoutTime = figuresOf(everyDayShift, changes, hours, ProductionCalendar{},
                                                EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
    EXPECT_DOUBLE_EQ(withoutTime.hours, 0);
    EXPECT_EQ(withoutTime.days[1], 30);
}

struct ClockChangeCase {
    const char* label;
    TDateTime shiftDate;
    std::uint16_t mode;
    double hoursOnItsDate;
    double hoursOnTheNext;
    double nightHours;
};

// In Berlin the clock moves on the last Sundays of March (02:00 -> 03:00) and October
// (03:00 -> 02:00). The break is taken from the middle of the elapsed shift.
const ClockChangeCase kClockChangeCases[] = {
    // 20:00 CET to 08:00 CEST is 11 h less 1; the night 22:00-06:00 is 7 h less the break.
    {"night into the spring change", EncodeDate(2026, 3, 28), 2, 4, 6, 6},
    // 20:00 CEST to 08:00 CET is 13 h less 1; the night 22:00-06:00 is 9 h less the break.
    {"night into the autumn change", EncodeDate(2026, 10, 24), 2, 4, 8, 8},
    {"day shift on the spring change", EncodeDate(2026, 3, 29), 1, 11, 0, 0},
    {"night after the spring change", EncodeDate(2026, 3, 29), 2, 4, 7, 7},
};

TEST(HoursFigures, ElapsedHoursFollowTheClockChanges) {
    const ScopedLocalZone zone("Europe/Berlin");
    for (const ClockChangeCase& c : kClockChangeCases) {
        SCOPED_TRACE(c.label);
        DayChanges changes;
        changes.set(c.shiftDate, c.mode);
        const TDateTime next = c.shiftDate + 1;
        EXPECT_DOUBLE_EQ(figuresOfDates(changes, c.shiftDate, c.shiftDate).hours, c.hoursOnItsDate);
        EXPECT_DOUBLE_EQ(figuresOfDates(changes, next, next).hours, c.hoursOnTheNext);
        const PeriodFigures both = figuresOfDates(changes, c.shiftDate, next);
        EXPECT_DOUBLE_EQ(both.hours, c.hoursOnItsDate + c.hoursOnTheNext);
        EXPECT_DOUBLE_EQ(both.nightHours, c.nightHours);
    }
}

// The calendar of Russia as shipped, without years added by the user.
ProductionCalendar russia() {
    const std::filesystem::path shipped = SHIPPED_CALENDAR_FOLDER;
    return ProductionCalendar::load(CalendarCountry::Russia, shipped, shipped / "no-user-years");
}

struct MonthHours {
    double hours;
    double nightHours;
    double holidayHours;
};

// The norm of 2026 at 40 hours a week: 8 h a working day less 1 h a shortened day, by the
// calendar: January 15 days, February 19, March 21, April 22 (30th shortened), May 19 (8th),
// June 21 (11th), July 23, August 21, September 22, October 22, November 20 (3rd), December 22.
constexpr std::array<double, 12> kNorm2026 = {120, 152, 168, 175, 151, 167,
                                              184, 168, 176, 176, 159, 176};

struct RotaCase {
    const char* label;
    std::uint16_t cycle[4];
    WorkingTime firstModeTime;
    std::optional<WorkingTime> secondModeTime;
    std::array<MonthHours, 12> months;
    MonthHours total;
    std::array<int, 4> totalDays; // no mode, modes 1 to 3
};

// Both from 1 January 2026, k the day of the year from 0. Holidays named in 2026: 1-8 January,
// 23 February, 8 March, 1 and 9 May, 12 June, 4 November (9 January, 9 March, 11 May and
// 31 December are days off moved there, no holidays).
const RotaCase kRotaCases[] = {
    // Day (k = 0 mod 4) 08-20 and night (k = 1 mod 4) 20-08, each 12 h less 1 h: 11 h. A night
    // is 22-06 less the break 01:30-02:30: 7 h. Nights of 31 March and 30 November give 4 h
    // (night 2) to their month and 7 h (night 5) to the next. January: 8 days and 8 nights,
    // 176 h, 56 at night; days 1 and 5 and the nights of 2 and 6 January are on holidays, 44 h.
    // February: 7 + 7 = 154 h, 49 at night; the night of the 23rd gives 20-24, 4 h. March:
    // 8 days, 7 nights and 4 h = 169, 51 at night; the night of 7 March gives 8 March 7 h. April:
    // 7 + 7 and 7 h = 161, 54. May: 8 + 8 = 176, 56; days on 1 and 9 May, 22 h. June: 8 + 7 = 165,
    // 49; the night of 11 June gives 12 June 7 h. July 7 + 8, August 8 + 8, September 8 + 7,
    // October 7 + 8; November 8 days, 7 nights and 4 h; December 8 + 7 and 7 h.
    {"two on, two off",
     {1, 2, 3, 3},
     kDayShift,
     kNightShift,
     {{{176, 56, 44},
       {154, 49, 4},
       {169, 51, 7},
       {161, 54, 0},
       {176, 56, 22},
       {165, 49, 7},
       {165, 56, 0},
       {176, 56, 0},
       {165, 49, 0},
       {165, 56, 0},
       {169, 51, 0},
       {172, 54, 0}}},
     {2013, 637, 84},
     {0, 92, 91, 182}},
    // A duty (k = 0 mod 4) 08:00-08:00 less 1 h, the break 19:30-20:30: 23 h, 15 on its own
    // date and 8 on the next, 8 at night (2 and 6). Duties of 30 June and 30 September give 15 h
    // (night 2) to their month and 8 (night 6) to the next; that of 31 December leaves 8 h to
    // 2027. January: 8 duties, 184 h, 64 at night; those of 1 and 5 January are on holidays
    // whole, 46 h. February: 7, 161, 56; the duty of 22 February gives 23 February 8 h. March 8,
    // April 7, May 8 (1 and 9 May 15 h each), June 7 and 15 h = 176 (night 58), July 7 and 8 h =
    // 169 (night 62), August 8, September as June, October as July, November 8, December as June.
    {"a duty every fourth day",
     {1, 3, 3, 3},
     {8 * 60, 8 * 60, 60},
     std::nullopt,
     {{{184, 64, 46},
       {161, 56, 8},
       {184, 64, 0},
       {161, 56, 0},
       {184, 64, 30},
       {176, 58, 0},
       {169, 62, 0},
       {184, 64, 0},
       {176, 58, 0},
       {169, 62, 0},
       {184, 64, 0},
       {176, 58, 0}}},
     {2108, 730, 84},
     {0, 92, 0, 273}},
};

TEST(HoursFigures, YearOfRotasAgainstTheCalendarOf2026) {
    const ScopedLocalZone zone("Europe/Moscow");
    const ProductionCalendar calendar = russia();
    for (const RotaCase& c : kRotaCases) {
        SCOPED_TRACE(c.label);
        const rasprec schedule =
            makeSchedule(EncodeDate(2026, 1, 1), {c.cycle[0], c.cycle[1], c.cycle[2], c.cycle[3]},
                         numberedModes(3));
        ScheduleHours hours;
        hours.modes[0] = c.firstModeTime;
        hours.modes[1] = c.secondModeTime;
        const YearFigures year = yearFiguresOf(schedule, {}, hours, calendar, 2026);
        for (std::size_t month = 0; month < 12; ++month) {
            SCOPED_TRACE(testing::Message() << "month " << month + 1);
            EXPECT_DOUBLE_EQ(year.months[month].hours, c.months[month].hours);
            EXPECT_DOUBLE_EQ(year.months[month].nightHours, c.months[month].nightHours);
            EXPECT_DOUBLE_EQ(year.months[month].holidayHours, c.months[month].holidayHours);
            EXPECT_DOUBLE_EQ(year.months[month].normHours, kNorm2026[month]);
        }
        EXPECT_DOUBLE_EQ(year.total.hours, c.total.hours);
        EXPECT_DOUBLE_EQ(year.total.nightHours, c.total.nightHours);
        EXPECT_DOUBLE_EQ(year.total.holidayHours, c.total.holidayHours);
        EXPECT_DOUBLE_EQ(year.total.normHours, 1972);
        EXPECT_EQ((std::array{year.total.days[0], year.total.days[1], year.total.days[2],
                              year.total.days[3]}),
                  c.totalDays);
        // A range's norm is that of its own days, and its hours those of its dates.
        const PeriodFigures firstQuarter = figuresOf(
            schedule, {}, hours, calendar, EncodeDate(2026, 1, 1), EncodeDate(2026, 3, 31));
        EXPECT_DOUBLE_EQ(firstQuarter.normHours, 120 + 152 + 168);
        EXPECT_DOUBLE_EQ(firstQuarter.hours,
                         c.months[0].hours + c.months[1].hours + c.months[2].hours);
    }
}

struct AbsenceCase {
    const char* label;
    Absence absence;
    std::array<int, 3> first; // year, month, day
    int days;
    MonthHours month; // of the month of the absence
    double monthNorm;
    double hoursWithin; // worked on the absence's own dates
    double normWithin;
};

// On the rota "two on, two off" of 2026 (day k of the year: k = 0 mod 4 a day shift, 1 a night,
// 2 and 3 off), 11 h a shift, 7 h of a night at night. July: 7 days and 8 nights, 165 h, 56 at
// night, norm 184 (no holidays); June 165 h, 49 at night, 7 on 12 June, a holiday, norm 167.
const AbsenceCase kAbsenceCases[] = {
    // Monday 13 to Sunday 19 July: the night of the 13th, the day of the 16th and the night of the
    // 17th are not worked, 33 h, 14 at night; five working days of 8 h leave the norm.
    {"a week of leave", Absence::Leave, {2026, 7, 13}, 7, {132, 42, 0}, 144, 0, 0},
    // Tuesday 14 to Monday 20 July: the days of the 16th and 20th and the night of the 17th go;
    // the night of the 13th, worked, still gives the 14th its 7 h after midnight.
    {"sick leave after a night", Absence::SickLeave, {2026, 7, 14}, 7, {132, 49, 0}, 144, 7, 0},
    // 11 June, shortened to 7 h, and 12 June, a holiday that has no norm: the night of the 11th,
    // with its 7 h on the holiday, is not worked.
    {"a trip over a holiday", Absence::BusinessTrip, {2026, 6, 11}, 2, {154, 42, 0}, 160, 0, 0},
};

TEST(HoursFigures, AnAbsenceWorksNoShiftAndTakesItsWorkingDaysOffTheNorm) {
    const ScopedLocalZone zone("Europe/Moscow");
    const ProductionCalendar calendar = russia();
    const rasprec rota = makeSchedule(EncodeDate(2026, 1, 1), {1, 2, 3, 3}, numberedModes(3));
    const ScheduleHours hours = dayAndNightHours();
    const YearFigures without = yearFiguresOf(rota, {}, hours, calendar, 2026);
    for (const AbsenceCase& c : kAbsenceCases) {
        SCOPED_TRACE(c.label);
        const auto [year, month, day] = c.first;
        const TDateTime first = EncodeDate(year, month, day);
        const TDateTime last = first + (c.days - 1);
        DayChanges changes;
        for (TDateTime date = first; date <= last; ++date)
            changes.set(date, c.absence);

        const YearFigures with = yearFiguresOf(rota, changes, hours, calendar, 2026);
        const PeriodFigures& figures = with.months[static_cast<std::size_t>(month - 1)];
        EXPECT_DOUBLE_EQ(figures.hours, c.month.hours);
        EXPECT_DOUBLE_EQ(figures.nightHours, c.month.nightHours);
        EXPECT_DOUBLE_EQ(figures.holidayHours, c.month.holidayHours);
        EXPECT_DOUBLE_EQ(figures.normHours, c.monthNorm);
        EXPECT_EQ(figures.absenceDays[indexOf(c.absence)], c.days);
        EXPECT_EQ(figures.days[kNoMode], 0) << "an absence is not a day without a mode";
        EXPECT_EQ(figures.days[1] + figures.days[2] + figures.days[3] + c.days,
                  MonthDays(static_cast<std::uint16_t>(month), 2026));
        EXPECT_EQ(with.total.absenceDays[indexOf(c.absence)], c.days);
        EXPECT_DOUBLE_EQ(
            with.total.normHours,
            without.total.normHours -
                (without.months[static_cast<std::size_t>(month - 1)].normHours - c.monthNorm));

        const PeriodFigures within = figuresOf(rota, changes, hours, calendar, first, last);
        EXPECT_DOUBLE_EQ(within.hours, c.hoursWithin);
        EXPECT_DOUBLE_EQ(within.normHours, c.normWithin);
    }
}

struct WeekCase {
    int weekHours;
    double january;
    double may;
    double year;
};

// 15 days in January; 19 in May, one shortened; 247 in 2026, four shortened.
const WeekCase kWeekCases[] = {
    {40, 120, 151, 1972},
    {36, 108, 135.8, 1774.4},
    {24, 72, 90.2, 1181.6},
};

TEST(HoursFigures, NormFollowsTheWorkingWeek) {
    const ProductionCalendar calendar = russia();
    for (const WeekCase& c : kWeekCases) {
        SCOPED_TRACE(c.weekHours);
        ScheduleHours hours;
        hours.weekHours = c.weekHours;
        const YearFigures year = yearFiguresOf(daysOff(), {}, hours, calendar, 2026);
        EXPECT_DOUBLE_EQ(year.months[0].normHours, c.january);
        EXPECT_DOUBLE_EQ(year.months[4].normHours, c.may);
        EXPECT_DOUBLE_EQ(year.total.normHours, c.year);
    }
}

struct PeriodCase {
    AccountingPeriod period;
    std::array<double, 12> balances;
};

// The rota's months less their norms: +56, +2, +1, -14, +25, -2, -19, +8, -11, -11, +10, -4.
const PeriodCase kPeriodCases[] = {
    {AccountingPeriod::Month, {56, 2, 1, -14, 25, -2, -19, 8, -11, -11, 10, -4}},
    {AccountingPeriod::Quarter, {56, 58, 59, -14, 11, 9, -19, -11, -22, -11, -1, -5}},
    {AccountingPeriod::HalfYear, {56, 58, 59, 45, 70, 68, -19, -11, -22, -33, -23, -27}},
    {AccountingPeriod::Year, {56, 58, 59, 45, 70, 68, 49, 57, 46, 35, 45, 41}},
};

TEST(HoursFigures, BalanceSumsOverTheAccountingPeriod) {
    const ScopedLocalZone zone("UTC");
    const ProductionCalendar calendar = russia();
    const rasprec rota = makeSchedule(EncodeDate(2026, 1, 1), {1, 2, 3, 3}, numberedModes(3));
    for (const PeriodCase& c : kPeriodCases) {
        SCOPED_TRACE(static_cast<int>(c.period));
        ScheduleHours hours = dayAndNightHours();
        hours.period = c.period;
        const YearFigures year = yearFiguresOf(rota, {}, hours, calendar, 2026);
        for (std::size_t month = 0; month < 12; ++month)
            EXPECT_DOUBLE_EQ(year.periodBalance[month], c.balances[month]) << "month " << month + 1;
        EXPECT_DOUBLE_EQ(year.total.balanceHours(), 41);
    }
}

} // namespace
