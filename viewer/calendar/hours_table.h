#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <store/absence.h>
#include <store/day_changes.h>
#include <store/hours.h>
#include <store/production_calendar.h>
#include <store/records.h>
#include <store/working_times.h>
#include <vector>

// One row of a year's hours: a month, the sum of an accounting period longer than a month, or
// the year's.
struct HoursRow {
    enum class Kind { Month, Period, Year };
    Kind kind = Kind::Month;
    QString label;
    PeriodFigures figures{};
    // On the row that closes an accounting period: its overtime (above 0) or shortfall.
    std::optional<double> periodBalance{};
};

// A schedule's year against the norm, as the window, its CSV file and its paper show it.
struct HoursTable {
    YearFigures year{};
    // The modes whose days have a column: every mode of the schedule, then kNoMode when the year
    // has days without one.
    std::vector<std::uint16_t> dayColumns;
    QStringList modeNames; // of dayColumns, in order
    // The absences of the year, each with a column of its days after the modes'.
    std::vector<Absence> absenceColumns;
    // The months in order, each longer period's sum after its last month, the year's last.
    std::vector<HoursRow> rows;
};

HoursTable hoursTableOf(const rasprec& schedule, const DayChanges& changes,
                        const ScheduleHours& hours, const ProductionCalendar& calendar, int year);

// The columns' headings: the month, the days of each mode and absence, hours, night and holiday
// hours, the norm, the balance and the period's result.
QStringList hoursHeadings(const HoursTable& table);
// A row's texts under those headings.
QStringList hoursCells(const HoursTable& table, const HoursRow& row);
// The columns that hold numbers, which read right-aligned: all but the first and the last.
bool isNumberColumn(const HoursTable& table, int column);

// Hours with a decimal comma and at most two decimals, as a Russian spreadsheet reads them:
// "171,5", "-8", "0".
QString hoursNumber(double hours);
// "переработка 12 ч", "недоработка 8,5 ч" or "по норме".
QString periodResult(double balance);
