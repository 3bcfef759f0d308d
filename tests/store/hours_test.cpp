#include "store/hours.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <support/schedules.h>

namespace {

// The machine's zone for one test: TZ set and read again, and put back afterwards.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* previous = std::getenv("TZ"))
            before = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~LocalZone() {
        if (before)
            ::setenv("TZ", before->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> before;
};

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
    const LocalZone zone("UTC");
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
    const LocalZone zone("UTC");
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
    const LocalZone zone("Europe/Berlin");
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

} // namespace
