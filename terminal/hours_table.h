#pragma once

#include "day_source.h"
#include "shown_schedule.h"

#include <optional>
#include <store/hours.h>
#include <string>
#include <vector>

// What smena --hours shows: a row a month (its part within the dates counted) and their total.
struct HoursReport {
    std::string title; // what the figures cover: "январь 2026", "2026 год", "01.01.2026 - ..."
    std::optional<TDateTime> from; // the dates of --from and --to
    std::optional<TDateTime> to;
    std::vector<YearMonth> months;
    bool yearInLabels = true; // a year's months need not name it again
    std::vector<PeriodFigures> rows;
    // For a whole year counted over a period longer than a month: each month's balance since
    // its period began.
    std::vector<double> periodBalances;
    AccountingPeriod period = AccountingPeriod::Month;
    PeriodFigures total;
    std::vector<int> lawYears; // years whose holidays the calendar knows from the law alone
};

// What the figures are counted from.
struct HoursSource {
    const DaySource& days;
    const ScheduleHours& hours;
    const ProductionCalendar& calendar;
};

HoursReport monthHours(const HoursSource& source, YearMonth month);
HoursReport yearHours(const HoursSource& source, int year);
HoursReport datesHours(const HoursSource& source, TDateTime first, TDateTime last);

// The absences that the report counts a day of; the others take no column.
AbsencesShown countedAbsences(const HoursReport& report);

// Hours as a decimal number, to the hundredth and without trailing zeros: 171.5, 7.25, -12.
std::string decimalHours(double hours);

// The rows under a heading, a column of days for each mode and each absence counted, the total
// when there are several rows, and the legend of the modes' and absences' letters. Lines end in a
// line break and never in a space.
std::string hoursText(const HoursReport& report, const ShownSchedule& schedule);
