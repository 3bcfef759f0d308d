/*
 * Lays out months as a text calendar, in colour or with letters and marks, and puts a legend under
 * it. One writer object serves one call: it finds the absences of the whole range, picks the mode
 * letters, draws the rows and then the legend. That order matters, because drawing the cells sets
 * the flags that decide which marks the legend explains. Lines are added through one function that
 * trims trailing spaces, so cells and columns can be padded freely before that. The functions at
 * the end choose the months of the rows and the dates they cover.
 */
#include "month_layout.h"

#include "colour_output.h"
#include "day_marks.h"
#include "terminal_text.h"

#include <algorithm>
#include <array>
#include <store/dates.h>
#include <store/mode_letters.h>
#include <store/production_calendar.h>
#include <store/texts.h>
#include <string_view>

namespace {

// A holiday that is changed as well takes a mark of its own.
constexpr std::string_view kChangedHolidayMark = "#";
constexpr std::string_view kChangedHolidayName = "праздник, изменённый день";
// Between two months; with the column after each Sunday, two spaces part them.
constexpr std::string_view kMonthGap = " ";
// A mode's colour in the legend, and the marks beside it.
constexpr std::size_t kColourSampleColumns = 2;

// Lays out the months and the legend, and notes what the legend must explain.
class CalendarWriter {
public:
    CalendarWriter(const ShownSchedule& schedule, const DaySource& days, const CalendarLook& look)
        : schedule(schedule), days(days), look(look) {}

    std::string write(const MonthRows& months) {
        const auto [first, last] = daysOf(months);
        absences = absencesBetween(days.changes, first, last);
        std::vector<std::string> names;
        for (const ShownMode& mode : schedule.modes)
            names.push_back(mode.name);
        // The letters of the absences found go in beside the names, so absences must be filled
        // before this call.
        letters = modeLetters(names, lettersOf(absences));
        // In a whole year the number stands once, centred over three months; otherwise writeRow
        // puts the year into each title.
        if (months.wholeYear && !months.rows.empty() && !months.rows.front().empty())
            addLine(centred(std::to_string(months.rows.front().front().year), rowWidth(3)));
        for (std::size_t row = 0; row < months.rows.size(); ++row) {
            if (row > 0)
                addLine({});
            writeRow(months.rows[row], !months.wholeYear);
        }
        writeLegend(months);
        return text;
    }

private:
    // A day's cell and the column after it, which holds the mark of a changed day.
    std::size_t cellPitch() const { return look.colour ? 3 : 4; }
    // Seven cells without the last mark column: 20 columns in colour, 27 without.
    std::size_t monthWidth() const { return 7 * cellPitch() - 1; }
    // The gap is one wider than kMonthGap because a month's lines also carry the column after
    // Sunday. Three months take 3 * 20 + 2 * 2 = 64 columns in colour and 85 without. The count
    // must be at least 1, since monthCount - 1 is unsigned.
    std::size_t rowWidth(std::size_t monthCount) const {
        return monthCount * monthWidth() + (monthCount - 1) * (kMonthGap.size() + 1);
    }

    void addLine(const std::string& line) { text += withoutTrailingSpaces(line) + '\n'; }

    // Works in two passes: the greatest number of weeks in the row must be known before any month
    // is drawn. A month of five weeks beside one of six gets a blank sixth line, so all months
    // have equally many lines and can be joined line by line. The row must not be empty, as
    // pieces.front() is read.
    void writeRow(const std::vector<YearMonth>& row, bool titlesWithYear) {
        std::vector<MonthModel> models;
        int weeks = 0;
        for (const YearMonth& month : row) {
            models.push_back(days.month(month));
            weeks = std::max(weeks, models.back().weeks());
        }
        std::vector<std::vector<std::string>> pieces;
        for (const MonthModel& month : models)
            pieces.push_back(monthPieces(month, titlesWithYear, weeks));
        for (std::size_t line = 0; line < pieces.front().size(); ++line) {
            std::string joined;
            for (std::size_t month = 0; month < pieces.size(); ++month)
                joined +=
                    (month > 0 ? std::string(kMonthGap) : std::string()) + pieces[month][line];
            addLine(joined);
        }
    }

    // The lines of one month, each as wide as seven cells with their mark columns.
    std::vector<std::string> monthPieces(const MonthModel& month, bool titleWithYear, int weeks) {
        const std::size_t pitch = cellPitch();
        std::string title(kMonthNames[static_cast<std::size_t>(month.month.month - 1)]);
        if (titleWithYear)
            title += ' ' + std::to_string(month.month.year);
        // Centred over the visible width, then padded by the mark column, so the title is as wide
        // as the week lines and the next month starts in its place.
        std::vector<std::string> pieces{paddedTo(centred(title, pitch * 7 - 1), pitch * 7)};
        std::string header;
        for (const std::string_view name : kWeekdayNames)
            header += paddedTo(name, pitch);
        pieces.push_back(header);
        for (const std::string& line : weekLines(month, weeks))
            pieces.push_back(line);
        return pieces;
    }

    // A line for each of the weeks: the month's days in their columns, blank cells around them.
    std::vector<std::string> weekLines(const MonthModel& month, int weeks) {
        using Week = std::array<std::string, 7>;
        // Cells start blank and only the month's days replace them, which leaves the gaps before
        // the first and after the last day. Week and column serve as indexes from 0, so weeks must
        // be no less than this month's own count.
        std::vector<Week> grid(static_cast<std::size_t>(weeks));
        for (Week& week : grid)
            week.fill(std::string(cellPitch(), ' '));
        for (const CalendarDay& day : month.days)
            grid[static_cast<std::size_t>(day.week)][static_cast<std::size_t>(day.column)] =
                dayCell(day);
        std::vector<std::string> lines;
        for (const Week& week : grid) {
            std::string line;
            for (const std::string& cell : week)
                line += cell;
            lines.push_back(line);
        }
        return lines;
    }

    // Returns one cell of cellPitch() columns and also records for the legend what was drawn: two
    // for the number, one for the mark and, without colour, one for the letter between them.
    std::string dayCell(const CalendarDay& day) {
        const ShownMode* mode = schedule.modeOf(day.mode);
        const std::optional<Absence> absence = day.mode.absence;
        const bool holiday = day.calendar.kind == DayKind::Holiday;
        const bool changed = day.mode.changed;
        // A day of an absence shows the absence's colour or letter, so it does not call for the
        // "no mode" entry even when it has no mode.
        anyWithoutMode = anyWithoutMode || (mode == nullptr && !absence);
        // In colour the holiday's underline leaves the change its own mark.
        const bool changedHoliday = holiday && changed && !look.colour;
        // A changed holiday without colour sets only its own flag: its cell shows "#", and the
        // legend should not explain the two single marks unless other days use them.
        anyChanged = anyChanged || (changed && !changedHoliday);
        anyHoliday = anyHoliday || (holiday && !changedHoliday);
        anyChangedHoliday = anyChangedHoliday || changedHoliday;
        // The days are asked about law holidays only for a day that is a holiday; one such day is
        // enough for the note under the legend.
        anyLawHoliday = anyLawHoliday || (holiday && days.lawHolidays(DecodeDate(day.date).year));
        std::string number(day.day < 10 ? 1 : 0, ' ');
        number += std::to_string(day.day);
        const DayEmphasis emphasis{.today = day.date == look.today, .underlined = holiday};
        if (look.colour)
            return colouredNumber(number, day.mode, emphasis) +
                   std::string(changed ? kChangedMark : " ");
        return number + letterOf(day.mode) + std::string(plainMark(changed, holiday));
    }

    // An absence goes before the mode, as in letterOf, so both looks show the same thing for a
    // day.
    std::string colouredNumber(const std::string& number, DayMode day, DayEmphasis emphasis) const {
        if (day.absence)
            return onModeColour(number, schedule.colourOf(*day.absence), emphasis);
        const ShownMode* mode = schedule.modeOf(day);
        return mode ? onModeColour(number, mode->colour, emphasis)
                    : inPlainColours(number, emphasis);
    }

    std::string letterOf(DayMode day) const {
        if (day.absence)
            return std::string(kindOf(*day.absence).letter);
        // Modes count from 1 and letters from 0, so mode 3 takes letters[2]. Asking modeOf first
        // keeps a day without a mode away from the index.
        return schedule.modeOf(day) ? letters[static_cast<std::size_t>(day.mode - 1)]
                                    : std::string(kNoModeLetter);
    }

    // The combined case must come first, or a changed holiday would get the plain holiday mark and
    // the change would be lost.
    static std::string_view plainMark(bool changed, bool holiday) {
        if (changed && holiday)
            return kChangedHolidayMark;
        if (holiday)
            return kHolidayMark;
        return changed ? kChangedMark : " ";
    }

    // What stands for a mode in the legend: its colour, or its letter.
    std::string sampleOf(std::size_t mode) const {
        if (look.colour)
            return colourBlock(schedule.modes[mode].colour, kColourSampleColumns);
        return letters[mode];
    }
    // Marks are as wide as a colour block in the coloured legend.
    std::string markSample(std::string_view mark) const {
        return look.colour ? paddedTo(mark, kColourSampleColumns) : std::string(mark);
    }

    std::string sampleOf(const AbsenceKind& kind) const {
        if (look.colour)
            return colourBlock(schedule.colourOf(kind.absence), kColourSampleColumns);
        return std::string(kind.letter);
    }

    // Lists all modes of the schedule, used or not, but absences and marks only when they occur in
    // the months shown. It must run after the last writeRow, when the flags are complete.
    void writeLegend(const MonthRows& months) {
        std::vector<LegendItem> items;
        for (std::size_t mode = 0; mode < schedule.modes.size(); ++mode)
            items.emplace_back(sampleOf(mode), printable(schedule.modes[mode].name));
        for (const AbsenceKind& kind : kAbsenceKinds)
            if (absences[indexOf(kind.absence)])
                items.emplace_back(sampleOf(kind), std::string(kind.name));
        if (anyWithoutMode)
            items.emplace_back(markSample(kNoModeLetter), std::string(kNoModeName));
        if (anyChanged)
            items.emplace_back(markSample(kChangedMark), std::string(kChangedDayName));
        // In colour a holiday is shown by underlining and not by a mark, so its sample is two
        // underlined blanks.
        if (anyHoliday)
            items.emplace_back(look.colour ? underlined(std::string(kColourSampleColumns, ' '))
                                           : std::string(kHolidayMark),
                               std::string(kHolidayLegendName));
        if (anyChangedHoliday)
            items.emplace_back(markSample(kChangedHolidayMark), std::string(kChangedHolidayName));

        // The legend wraps at the width of the widest row, which may hold one, two or three
        // months. Starting from 1 keeps rowWidth from being given 0.
        std::size_t widest = 1;
        for (const std::vector<YearMonth>& row : months.rows)
            widest = std::max(widest, row.size());
        const std::size_t width = rowWidth(widest);
        addLine({});
        addLine(printable(schedule.name) + ':');
        flowItems(items, width);
        if (anyLawHoliday)
            addLine(std::string(kLawHolidaysNote));
    }

    // An empty legend still ends the calendar with its line.
    void flowItems(const std::vector<LegendItem>& items, std::size_t width) {
        const std::vector<std::string> lines =
            legendLines(items, look.colour ? kColourSampleColumns : 1, width);
        if (lines.empty())
            addLine({});
        for (const std::string& line : lines)
            addLine(line);
    }

    // Held by reference, so the caller's objects must outlive the writer; calendarText uses it up
    // within one expression.
    const ShownSchedule& schedule;
    const DaySource& days;
    const CalendarLook& look;
    AbsencesShown absences{};
    std::vector<std::string> letters;
    std::string text;
    // Set by dayCell, never cleared, and read by writeLegend: a writer is good for one write.
    bool anyWithoutMode = false;
    bool anyChanged = false;
    bool anyHoliday = false;
    bool anyChangedHoliday = false;
    bool anyLawHoliday = false;
};

} // namespace

// Takes the outermost months, so the rows must be in date order, with neither the first nor the
// last of them empty. For the year 2024 it gives 1 January and 31 December 2024; for February 2024
// alone, the 1st and the 29th.
std::pair<TDateTime, TDateTime> daysOf(const MonthRows& months) {
    const YearMonth first = months.rows.front().front();
    const YearMonth last = months.rows.back().back();
    return {EncodeDate(first.year, first.month, 1),
            EncodeDate(last.year, last.month,
                       MonthDays(static_cast<std::uint16_t>(last.month),
                                 static_cast<std::uint16_t>(last.year)))};
}

MonthRows oneMonth(YearMonth month) {
    return {{{month}}, false};
}

MonthRows threeMonths(YearMonth middle) {
    std::vector<YearMonth> row;
    for (const YearMonth month : monthsAround(middle)) {
        if (isWithinYears(month.year))
            row.push_back(month);
    }
    return {{row}, false};
}

MonthRows wholeYear(int year) {
    MonthRows months{{}, true};
    // The first months of the rows are 1, 4, 7 and 10.
    for (int first = 1; first <= 12; first += 3)
        months.rows.push_back({{year, first}, {year, first + 1}, {year, first + 2}});
    return months;
}

std::string calendarText(const MonthRows& months, const ShownSchedule& schedule,
                         const DaySource& days, const CalendarLook& look) {
    return CalendarWriter(schedule, days, look).write(months);
}
