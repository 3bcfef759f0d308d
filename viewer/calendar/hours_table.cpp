/*
 * Turns the figures of a schedule's year into rows and columns, and those into the texts of a
 * table. The year's figures are computed first, because they decide which optional columns exist
 * and supply the rows of the months and the year. Headings, cells and the test for number columns
 * each follow the same column order on their own, so a column added to one must be added to the
 * others. Hours pass through one rounding step, so that the sign of a balance and its printed
 * digits agree.
 */
#include "hours_table.h"

#include <array>
#include <cmath>
#include <platform/qt_text.h>
#include <store/dates.h>
#include <store/texts.h>

namespace {

const QString kMonthHeading = QStringLiteral("Месяц");
const QString kDaysHeading = QStringLiteral("%1, дн.");
const QString kHoursHeading = QStringLiteral("Часы");
const QString kNightHeading = QStringLiteral("Ночные");
const QString kHolidayHeading = QStringLiteral("Праздничные");
const QString kNormHeading = QStringLiteral("Норма");
const QString kBalanceHeading = QStringLiteral("Баланс");
const QString kResultHeading = QStringLiteral("Итог периода");
const QString kYearLabel = QStringLiteral("Итого за год");
const std::array<QString, 4> kQuarterLabels = {
    QStringLiteral("I квартал"), QStringLiteral("II квартал"), QStringLiteral("III квартал"),
    QStringLiteral("IV квартал")};
const std::array<QString, 2> kHalfYearLabels = {QStringLiteral("I полугодие"),
                                                QStringLiteral("II полугодие")};
const QString kOvertime = QStringLiteral("переработка %1 ч");
const QString kShortfall = QStringLiteral("недоработка %1 ч");
const QString kOnNorm = QStringLiteral("по норме");

// The columns after the days: hours, night, holiday, norm, balance, result.
constexpr int kColumnsAfterDays = 6;
constexpr double kHundredths = 100;

// Halves round away from zero: 8.456 becomes 845.6, then 846, then 8.46.
double roundedToHundredths(double hours) {
    return std::round(hours * kHundredths) / kHundredths;
}

// The index counts from 0 within the year. Any period but a quarter takes the half-year labels, of
// which there are two, so rowsOf must not call this for a month or a year.
QString periodLabel(AccountingPeriod period, int index) {
    return period == AccountingPeriod::Quarter ? kQuarterLabels[static_cast<std::size_t>(index)]
                                               : kHalfYearLabels[static_cast<std::size_t>(index)];
}

std::vector<HoursRow> rowsOf(const rasprec& schedule, const DayChanges& changes,
                             const ScheduleHours& hours, const ProductionCalendar& calendar,
                             const YearFigures& year) {
    const int length = monthsOfPeriod(hours.period);
    std::vector<HoursRow> rows;
    for (int month = 1; month <= 12; ++month) {
        const auto index = static_cast<std::size_t>(month - 1);
        // With a length of 3, months 3, 6, 9 and 12 close a period; with 1 every month does, with
        // 12 only December.
        const bool closesPeriod = month % length == 0;
        // A month's own row carries a period balance only when the month is the whole period. For
        // longer periods the balance goes to the sum's row, so it is not shown twice.
        rows.push_back({.kind = HoursRow::Kind::Month,
                        .label = toQString(kMonthNames[index]),
                        .figures = year.months[index],
                        .periodBalance = closesPeriod && length == 1
                                             ? std::optional(year.periodBalance[index])
                                             : std::nullopt});
        // The sum of a one-month period would repeat the month's row, and that of a twelve-month
        // period the year's row below.
        if (!closesPeriod || length == 1 || length == 12)
            continue;
        // Month 6 with a length of 3 gives 6 - 3 + 1 = 4, so the sum runs from 1 April to 30 June.
        const TDateTime first = EncodeDate(year.year, month - length + 1, 1);
        const TDateTime last = EncodeDate(
            year.year, month,
            MonthDays(static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(year.year)));
        // Month 6 with a length of 3 gives the label index 6 / 3 - 1 = 1, the second quarter. The
        // balance is read at the index of the period's closing month.
        rows.push_back({.kind = HoursRow::Kind::Period,
                        .label = periodLabel(hours.period, month / length - 1),
                        .figures = figuresOf(schedule, changes, hours, calendar, first, last),
                        .periodBalance = year.periodBalance[index]});
    }
    // When the accounting period is the whole year, its balance is December's entry, the last one.
    rows.push_back(
        {.kind = HoursRow::Kind::Year,
         .label = kYearLabel,
         .figures = year.total,
         .periodBalance = length == 12 ? std::optional(year.periodBalance.back()) : std::nullopt});
    return rows;
}

} // namespace

HoursTable hoursTableOf(const rasprec& schedule, const DayChanges& changes,
                        const ScheduleHours& hours, const ProductionCalendar& calendar, int year) {
    HoursTable table;
    table.year = yearFiguresOf(schedule, changes, hours, calendar, year);
    // Modes are numbered from 1 but stored from 0. The column and its name are appended together,
    // as hoursHeadings goes by the names and hoursCells by the columns.
    for (std::uint16_t mode = 1; mode <= schedule.modecount; ++mode) {
        table.dayColumns.push_back(mode);
        table.modeNames << toQString(schedule.modes[mode - 1U].name.text());
    }
    if (table.year.total.days[kNoMode] > 0) {
        table.dayColumns.push_back(kNoMode);
        table.modeNames << toQString(kNoModeName);
    }
    // The year's total decides, so an absence of a single month gets a column and reads 0 in the
    // other months. Walking kAbsenceKinds gives the columns its order.
    for (const AbsenceKind& kind : kAbsenceKinds)
        if (table.year.total.absenceDays[indexOf(kind.absence)] > 0)
            table.absenceColumns.push_back(kind.absence);
    table.rows = rowsOf(schedule, changes, hours, calendar, table.year);
    return table;
}

QStringList hoursHeadings(const HoursTable& table) {
    QStringList headings{kMonthHeading};
    for (const QString& name : table.modeNames)
        headings << kDaysHeading.arg(name);
    for (const Absence absence : table.absenceColumns)
        headings << kDaysHeading.arg(toQString(kindOf(absence).name));
    headings << kHoursHeading << kNightHeading << kHolidayHeading << kNormHeading << kBalanceHeading
             << kResultHeading;
    return headings;
}

// A row without a period balance still gets a last cell, an empty one, so each row has as many
// cells as there are headings.
QStringList hoursCells(const HoursTable& table, const HoursRow& row) {
    const PeriodFigures& figures = row.figures;
    QStringList cells{row.label};
    for (const std::uint16_t mode : table.dayColumns)
        cells << QString::number(figures.days[mode]);
    for (const Absence absence : table.absenceColumns)
        cells << QString::number(figures.absenceDays[indexOf(absence)]);
    cells << hoursNumber(figures.hours) << hoursNumber(figures.nightHours)
          << hoursNumber(figures.holidayHours) << hoursNumber(figures.normHours)
          << hoursNumber(figures.balanceHours())
          << (row.periodBalance ? periodResult(*row.periodBalance) : QString());
    return cells;
}

// With two modes and one absence there are 3 day columns, and 3 + 6 = 9: columns 1 to 8 hold
// numbers, while 0 (the label) and 9 (the result) hold text.
bool isNumberColumn(const HoursTable& table, int column) {
    const std::size_t dayColumns = table.dayColumns.size() + table.absenceColumns.size();
    return column > 0 && column < static_cast<int>(dayColumns) + kColumnsAfterDays;
}

QString hoursNumber(double hours) {
    const double rounded = roundedToHundredths(hours);
    // A tiny negative balance rounds to "0", never to "-0".
    if (rounded == 0)
        return QStringLiteral("0");
    QString text = QString::number(rounded, 'f', 2);
    // The two fixed decimals put a point before any zero of the whole part, so the loop stops
    // there: "100.00" becomes "100." and then "100", while "171.50" becomes "171.5".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

// The balance is rounded before its sign is tested, so 0.004 reads as on the norm and not as an
// overtime of 0 hours. A shortfall is negated, since the word already tells the direction.
QString periodResult(double balance) {
    const double rounded = roundedToHundredths(balance);
    if (rounded > 0)
        return kOvertime.arg(hoursNumber(rounded));
    if (rounded < 0)
        return kShortfall.arg(hoursNumber(-rounded));
    return kOnNorm;
}
