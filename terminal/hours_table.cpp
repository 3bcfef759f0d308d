/*
 * Counts a schedule's hours month by month for one month, a year or a span of dates, and lays the
 * counts out as a text table. The three report builders fill the same HoursReport, in which
 * months, rows and, unless empty, periodBalances are read by one row index. The table's
 * constructor then settles the letters, the optional columns and the label width from the whole
 * report, and the heading and rows follow those choices in the same column order. The counting
 * itself is left to figuresOf and yearFiguresOf.
 */
#include "hours_table.h"

#include "terminal_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <store/dates.h>
#include <store/mode_letters.h>
#include <store/texts.h>
#include <string_view>

namespace {

constexpr std::string_view kHoursOf = ", часы: ";
constexpr std::string_view kYearWord = " год";
constexpr std::string_view kTotalLabel = "Итого";
constexpr std::string_view kHoursColumn = "часы";
constexpr std::string_view kNightColumn = "ночные";
constexpr std::string_view kHolidayColumn = "праздн.";
constexpr std::string_view kNormColumn = "норма";
constexpr std::string_view kBalanceColumn = "разница";
constexpr std::string_view kQuarterColumn = "за квартал";
constexpr std::string_view kHalfYearColumn = "за полугодие";
constexpr std::string_view kYearColumn = "за год";
constexpr std::string_view kDatesDash = " - ";
constexpr std::size_t kDaysWidth = 4;
constexpr std::size_t kHoursWidth = 9;

TDateTime lastOf(YearMonth month) {
    // MonthDays takes the month before the year, the reverse of EncodeDate. For February 2028 it
    // gives 29, so the result is 29.02.2028.
    return EncodeDate(
        month.year, month.month,
        MonthDays(static_cast<std::uint16_t>(month.month), static_cast<std::uint16_t>(month.year)));
}

std::string monthTitle(YearMonth month) {
    return std::string(kMonthNames[static_cast<std::size_t>(month.month - 1)]) + ' ' +
           std::to_string(month.year);
}

PeriodFigures figuresBetween(const HoursSource& source, TDateTime first, TDateTime last) {
    return figuresOf(source.days.schedule, source.days.changes, source.hours, source.calendar,
                     first, last);
}

std::vector<int> lawYearsOf(const ProductionCalendar& calendar, int first, int last) {
    std::vector<int> years;
    // Both ends are included, and the years come out ascending without repeats, as yearRuns needs
    // them.
    for (int year = first; year <= last; ++year)
        if (calendar.sourceOf(year) == YearSource::Law)
            years.push_back(year);
    return years;
}

// Years in order as runs: "2027", "2027-2030, 2032".
std::string yearRuns(const std::vector<int>& years) {
    std::string text;
    // The loop head has no step because k jumps past each run. For 2027, 2028, 2030 the first pass
    // moves end from 0 to 1 and writes "2027-2028"; k becomes 2 and the second pass writes ",
    // 2030".
    for (std::size_t k = 0; k < years.size();) {
        std::size_t end = k;
        while (end + 1 < years.size() && years[end + 1] == years[end] + 1)
            ++end;
        if (!text.empty())
            text += ", ";
        text += std::to_string(years[k]);
        if (end > k) {
            text += '-';
            text += std::to_string(years[end]);
        }
        k = end + 1;
    }
    return text;
}

std::string periodColumn(AccountingPeriod period) {
    switch (period) {
    case AccountingPeriod::Quarter:
        return std::string(kQuarterColumn);
    case AccountingPeriod::HalfYear:
        return std::string(kHalfYearColumn);
    case AccountingPeriod::Year:
    // A monthly period needs no caption of its own: yearHours leaves periodBalances empty for it,
    // and the column is then not shown.
    case AccountingPeriod::Month:
        break;
    }
    return std::string(kYearColumn);
}

std::string signedHours(double hours) {
    const std::string text = decimalHours(hours);
    // The rounded text is tested as well as the number: 0.004 is above zero but reads "0", and
    // must not become "+0". A negative number brings its own minus.
    return hours > 0 && text != "0" ? '+' + text : text;
}

std::string rightAligned(std::string_view text, std::size_t width) {
    // The width is measured in terminal columns, not bytes, since a Cyrillic letter takes two
    // bytes in UTF-8. Text wider than the cell is kept whole and pushes the rest of its line to
    // the right.
    const std::size_t columns = columnsOf(text);
    return std::string(columns < width ? width - columns : 0, ' ') + std::string(text);
}

// Builds the table a line at a time, its columns as wide as the widest of their cells.
class HoursTable {
public:
    HoursTable(const HoursReport& report, const ShownSchedule& schedule)
        : report(report), schedule(schedule) {
        std::vector<std::string> names;
        for (const ShownMode& mode : schedule.modes)
            names.push_back(mode.name);
        // The absences must be known before the letters are chosen, because modeLetters is given
        // their letters as ones that no mode may take.
        absences = countedAbsences(report);
        letters = modeLetters(names, lettersOf(absences));
        // Taken from the total, so that a single day without a mode in one month gives the column
        // to all the rows.
        withoutMode = report.total.days[kNoMode] > 0;
        labelWidth = columnsOf(kTotalLabel);
        for (const YearMonth& month : report.months)
            labelWidth = std::max(labelWidth, columnsOf(label(month)));
    }

    // The lines are appended to the text member, so one table object serves one call.
    std::string write() {
        addLine(printable(schedule.name) + std::string(kHoursOf) + report.title);
        writeHeading();
        for (std::size_t row = 0; row < report.rows.size(); ++row)
            writeRow(label(report.months[row]), report.rows[row],
                     report.periodBalances.empty() ? std::nullopt
                                                   : std::optional(report.periodBalances[row]));
        // A single row would only be repeated by a total. The total never gets a period balance,
        // which is a running figure that belongs to a month.
        if (report.rows.size() > 1)
            writeRow(std::string(kTotalLabel), report.total, std::nullopt);
        writeLegend();
        if (!report.lawYears.empty())
            addLine(yearRuns(report.lawYears) + ": " + std::string(kLawHolidaysNote));
        return text;
    }

private:
    std::string label(YearMonth month) const {
        if (report.yearInLabels)
            return monthTitle(month);
        return std::string(kMonthNames[static_cast<std::size_t>(month.month - 1)]);
    }

    void addLine(const std::string& line) { text += withoutTrailingSpaces(line) + '\n'; }

    void writeHeading() {
        // The blank cell stands over the row labels. A column added or moved here needs the same
        // change in writeRow, with the same width, or the figures slide under the wrong heading.
        std::string line = paddedTo("", labelWidth);
        for (const std::string& letter : letters)
            line += rightAligned(printable(letter), kDaysWidth);
        for (const AbsenceKind& kind : kAbsenceKinds)
            if (absences[indexOf(kind.absence)])
                line += rightAligned(kind.letter, kDaysWidth);
        if (withoutMode)
            line += rightAligned(kNoModeLetter, kDaysWidth);
        for (const std::string_view column :
             {kHoursColumn, kNightColumn, kHolidayColumn, kNormColumn, kBalanceColumn})
            line += rightAligned(column, kHoursWidth);
        if (!report.periodBalances.empty())
            line += "  " + periodColumn(report.period);
        addLine(line);
    }

    void writeRow(const std::string& name, const PeriodFigures& figures,
                  std::optional<double> periodBalance) {
        std::string line = paddedTo(name, labelWidth);
        // Mode numbers start at 1 while letters start at index 0, so the last mode's number equals
        // letters.size().
        for (std::size_t mode = 1; mode <= letters.size(); ++mode)
            line += rightAligned(std::to_string(figures.days[mode]), kDaysWidth);
        // The cells go by indexOf order while the heading goes by kAbsenceKinds, so that table has
        // to keep the same order for the figures to stand under their letters.
        for (std::size_t absence = 0; absence < kAbsenceCount; ++absence)
            if (absences[absence])
                line += rightAligned(std::to_string(figures.absenceDays[absence]), kDaysWidth);
        if (withoutMode)
            line += rightAligned(std::to_string(figures.days[kNoMode]), kDaysWidth);
        for (const double hours :
             {figures.hours, figures.nightHours, figures.holidayHours, figures.normHours})
            line += rightAligned(decimalHours(hours), kHoursWidth);
        line += rightAligned(signedHours(figures.balanceHours()), kHoursWidth);
        // The width repeats the heading's two spaces and caption: "за год" takes 6 columns, so the
        // cell takes 8.
        if (periodBalance)
            line += rightAligned(signedHours(*periodBalance),
                                 2 + columnsOf(periodColumn(report.period)));
        addLine(line);
    }

    void writeLegend() {
        // Every mode is explained, even one with no days counted, since each has a column;
        // absences and the missing mode appear only when their columns do.
        for (std::size_t mode = 0; mode < letters.size(); ++mode)
            addLine(printable(letters[mode]) + "  " + printable(schedule.modes[mode].name));
        for (const AbsenceKind& kind : kAbsenceKinds)
            if (absences[indexOf(kind.absence)])
                addLine(std::string(kind.letter) + "  " + std::string(kind.name));
        if (withoutMode)
            addLine(std::string(kNoModeLetter) + "  " + std::string(kNoModeName));
    }

    // Both are references and must outlive the table. hoursText builds the table and writes it
    // within one expression.
    const HoursReport& report;
    const ShownSchedule& schedule;
    AbsencesShown absences{};
    std::vector<std::string> letters;
    bool withoutMode = false;
    std::size_t labelWidth = 0;
    std::string text;
};

} // namespace

HoursReport monthHours(const HoursSource& source, YearMonth month) {
    HoursReport report;
    report.title = monthTitle(month);
    report.months = {month};
    report.total = figuresBetween(source, EncodeDate(month.year, month.month, 1), lastOf(month));
    // The only row is the total itself, so the month is counted once.
    report.rows = {report.total};
    report.lawYears = lawYearsOf(source.calendar, month.year, month.year);
    return report;
}

HoursReport yearHours(const HoursSource& source, int year) {
    const YearFigures figures = yearFiguresOf(source.days.schedule, source.days.changes,
                                              source.hours, source.calendar, year);
    HoursReport report;
    report.title = std::to_string(year) + std::string(kYearWord);
    report.yearInLabels = false;
    for (int month = 1; month <= 12; ++month)
        report.months.push_back({year, month});
    report.rows.assign(figures.months.begin(), figures.months.end());
    report.period = source.hours.period;
    // With a period of one month the balance since its start would be the month's own balance,
    // already in the table, so the list stays empty and the column is dropped.
    if (report.period != AccountingPeriod::Month)
        report.periodBalances.assign(figures.periodBalance.begin(), figures.periodBalance.end());
    report.total = figures.total;
    report.lawYears = lawYearsOf(source.calendar, year, year);
    return report;
}

HoursReport datesHours(const HoursSource& source, TDateTime first, TDateTime last) {
    HoursReport report;
    report.title = dateText(first) + std::string(kDatesDash) + dateText(last);
    report.from = first;
    report.to = last;
    const DateParts firstParts = DecodeDate(first);
    const DateParts lastParts = DecodeDate(last);
    // The loop ends only on reaching the month of last, so first must not lie in a later month.
    for (YearMonth month{firstParts.year, firstParts.month};;) {
        const TDateTime monthFirst = EncodeDate(month.year, month.month, 1);
        report.months.push_back(month);
        // Each month is cut to the dates asked for: from 20.01 to 10.03 the rows cover 20 to 31
        // January, all of February and 1 to 10 March.
        report.rows.push_back(
            figuresBetween(source, std::max(first, monthFirst), std::min(last, lastOf(month))));
        if (month.year == lastParts.year && month.month == lastParts.month)
            break;
        month = month.month == 12 ? YearMonth{month.year + 1, 1}
                                  : YearMonth{month.year, month.month + 1};
    }
    // Counted anew over the whole span, not added up from the rows.
    report.total = figuresBetween(source, first, last);
    report.lawYears = lawYearsOf(source.calendar, firstParts.year, lastParts.year);
    return report;
}

AbsencesShown countedAbsences(const HoursReport& report) {
    AbsencesShown counted{};
    // Judged by the total alone, so that all the rows of a report, in the table and in JSON, show
    // the same absences.
    for (std::size_t absence = 0; absence < kAbsenceCount; ++absence)
        counted[absence] = report.total.absenceDays[absence] > 0;
    return counted;
}

std::string decimalHours(double hours) {
    std::array<char, 32> digits{};
    std::snprintf(digits.data(), digits.size(), "%.2f", hours);
    std::string text(digits.data());
    // The zeros are stripped before the point: "171.50" becomes "171.5", and "100.00" becomes
    // "100." and then "100", the point having shielded the zeros of the whole part. A small
    // negative such as -0.001 comes down to "-0", which is shown as "0".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string hoursText(const HoursReport& report, const ShownSchedule& schedule) {
    return HoursTable(report, schedule).write();
}
