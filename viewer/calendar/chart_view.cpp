/*
 * Turns schedules with their day changes, working times and production calendars into a ChartView,
 * plain data ready to draw, and words the texts that go with it. computeChart lays out the heading
 * and one row per subject, then goes through the period month by month, appending cells to those
 * rows, and last reads the finished cells for the legend. That order matters: a month's cells need
 * the rows to exist and the earlier months to be in place. The period itself comes from
 * chartPeriodOf, and steppedDate finds the date to ask it about when moving on or back.
 */
#include "chart_view.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <platform/palette.h>
#include <platform/qt_text.h>
#include <store/free_days.h>
#include <store/mode_letters.h>
#include <store/month_model.h>
#include <store/texts.h>

namespace {

const QString kMonthTitle = QStringLiteral("%1 %2");
const QString kTwoWeeksTitle = QStringLiteral("%1 – %2 %3");
const QString kQuarterTitle = QStringLiteral("%1 квартал %2");
const std::array<QString, 4> kQuarterNumerals = {QStringLiteral("I"), QStringLiteral("II"),
                                                 QStringLiteral("III"), QStringLiteral("IV")};
const QString kDayOfMonth = QStringLiteral("%1 %2");
const QString kHolidayLine = QStringLiteral("%1 — %2");
const QString kListSeparator = QStringLiteral(", ");
// Filled with the two-argument arg, which replaces both places in one pass, so a percent sign in a
// mode's name is not taken for a place to fill.
const QString kLegendLine = QStringLiteral("%1 — %2");
constexpr int kMinutesPerHour = 60;
constexpr int kTwoWeeksDays = 14;
constexpr int kQuarterMonths = 3;

YearMonth yearMonthOf(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return {parts.year, parts.month};
}

TDateTime monthStart(YearMonth month) {
    return EncodeDate(month.year, month.month, 1);
}

TDateTime monthEnd(YearMonth month) {
    return EncodeDate(
        month.year, month.month,
        MonthDays(static_cast<std::uint16_t>(month.month), static_cast<std::uint16_t>(month.year)));
}

YearMonth monthsLater(YearMonth month, int months) {
    const std::chrono::year_month next = stepMonth(
        std::chrono::year{month.year} / std::chrono::month{static_cast<unsigned>(month.month)},
        months);
    return {static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month()))};
}

// DayOfWeek counts from 1 for Sunday, so Monday gives (2 + 5) % 7 = 0 and Sunday (1 + 5) % 7 = 6.
int mondayColumnOf(TDateTime date) {
    return (DayOfWeek(date) + 5) % 7;
}

QString monthOfDate(TDateTime date) {
    return toQString(kMonthsOfDate[DecodeDate(date).month - 1u]);
}

// The months the period touches, in order.
std::vector<YearMonth> monthsOf(ChartPeriod period) {
    std::vector<YearMonth> months;
    // The only way out is reaching the month of period.last, so the period must not end in a month
    // before the one it starts in. For 31 May to 13 June it yields May and June.
    for (YearMonth month = yearMonthOf(period.first);; month = monthsLater(month, 1)) {
        months.push_back(month);
        if (month == yearMonthOf(period.last))
            return months;
    }
}

// The letters of the modes as smena shows them, so that the chart and the terminal agree.
std::vector<QString> lettersOf(const rasprec& schedule) {
    // Modes are numbered from 1 but stored from 0, so the letter of a mode is at mode - 1 in the
    // result, which is how cellText and legendOf look it up.
    std::vector<std::string> names;
    for (int mode = 1; mode <= schedule.modecount; ++mode)
        names.push_back(schedule.modes[static_cast<std::size_t>(mode - 1)].name.text());
    std::vector<QString> letters;
    for (const std::string& letter : modeLetters(names))
        letters.push_back(toQString(letter));
    return letters;
}

QString cellText(const ChartSubject& subject, const std::vector<QString>& letters,
                 const DayMode& mode, CellText text) {
    // An absence hides the mode beneath it, also on a day without a mode. cellColour decides in
    // the same order, so a cell's text and colour speak of the same thing; change both together.
    if (mode.absence)
        return toQString(kindOf(*mode.absence).letter);
    // Must come before the lookups below, which expect a mode of the schedule, counted from 1.
    if (mode.mode == kNoMode)
        return toQString(kNoModeLetter);
    // A mode without a working time falls through to its letter, so a chart of hours can still
    // have letters in it.
    if (text == CellText::Hours)
        if (const std::optional<WorkingTime>& time = subject.hours.timeOf(mode.mode))
            return shortHours(*time);
    return letters[mode.mode - 1u];
}

TColor cellColour(const ChartSubject& subject, const DayMode& mode, const AbsenceColors& absences) {
    if (mode.absence)
        return absences[indexOf(*mode.absence)];
    if (mode.mode == kNoMode)
        return kWhite;
    return subject.schedule.modes[mode.mode - 1u].color;
}

std::vector<ChartDay> headingOf(const ProductionCalendar& calendar, ChartPeriod period,
                                TDateTime today) {
    std::vector<ChartDay> days;
    days.reserve(static_cast<std::size_t>(period.dayCount()));
    // Both ends are included, giving dayCount() columns. The index of a day here is also its index
    // in each row's cells and in freeTogether.
    for (TDateTime date = period.first; date <= period.last; ++date) {
        const CalendarDayFacts facts = calendar.day(date);
        days.push_back({.date = date,
                        .day = DecodeDate(date).day,
                        .column = mondayColumnOf(date),
                        .kind = facts.kind,
                        .holiday = toQString(facts.holiday),
                        .today = date == today});
    }
    return days;
}

ChartRow rowOf(const ChartSubject& subject, ChartPeriod period) {
    ChartRow row{.name = subject.name};
    row.cells.reserve(static_cast<std::size_t>(period.dayCount()));
    // The figures are taken over the whole period in one go, while the cells and workDays are left
    // for addMonth to fill in.
    row.figures = figuresOf(subject.schedule, *subject.changes, subject.hours, *subject.calendar,
                            period.first, period.last);
    return row;
}

// The month's days of every row, and the days all of them are free, added to the view.
void addMonth(ChartView& view, std::span<const ChartSubject> subjects, YearMonth month,
              CellText text, const AbsenceColors& absences) {
    std::vector<MonthModel> models;
    // Needed for more than speed: free keeps pointers to the elements of models, and a vector that
    // grew during the loop would move them and leave those pointers dangling.
    models.reserve(subjects.size());
    std::vector<ScheduleMonth> free;
    for (const ChartSubject& subject : subjects) {
        models.push_back(monthOf(subject.schedule, *subject.changes, month, *subject.calendar));
        free.push_back({&subject.schedule, &subject.hours, &models.back()});
    }
    const std::vector<bool> together = freeTogether(free);
    for (std::size_t s = 0; s < subjects.size(); ++s) {
        // Row s belongs to subject s, as computeChart adds the rows in the subjects' order before
        // the first month.
        ChartRow& row = view.rows[s];
        const std::vector<QString> letters = lettersOf(subjects[s].schedule);
        for (const CalendarDay& day : models[s].days) {
            // The model covers the month, the period perhaps only a part of it. For the two weeks
            // from 31 May to 13 June, May gives one cell and June thirteen, which together match
            // the fourteen columns of the heading.
            if (day.date < view.period.first || day.date > view.period.last)
                continue;
            const TColor colour = cellColour(subjects[s], day.mode, absences);
            row.cells.push_back({day.mode, colour, readableTextColor(colour, kTextColor),
                                 cellText(subjects[s], letters, day.mode, text)});
            if (!isFreeDay(subjects[s].schedule, subjects[s].hours, day))
                ++row.workDays;
        }
    }
    // Entry d stands for day d + 1 of the month and passes the same test against the period as the
    // cells, so that freeTogether stays in step with view.days.
    for (std::size_t d = 0; d < together.size(); ++d) {
        const TDateTime date = monthStart(month) + static_cast<TDateTime>(d);
        if (date >= view.period.first && date <= view.period.last)
            view.freeTogether.push_back(together[d]);
    }
}

// Keeps the order in which lines first appear. The search is linear, which is enough for a
// legend's few lines.
void addOnce(std::vector<QString>& lines, const QString& line) {
    if (std::ranges::find(lines, line) == lines.end())
        lines.push_back(line);
}

std::vector<QString> legendOf(std::span<const ChartSubject> subjects, const ChartView& view) {
    std::vector<QString> legend;
    for (const ChartSubject& subject : subjects) {
        const std::vector<QString> letters = lettersOf(subject.schedule);
        // Modes are listed whether or not a cell of the period shows them, unlike the absences
        // below. Two schedules with the same letter and name share one line, but the same letter
        // with another name gets its own.
        for (int mode = 1; mode <= subject.schedule.modecount; ++mode)
            addOnce(legend,
                    kLegendLine.arg(
                        letters[static_cast<std::size_t>(mode - 1)],
                        toQString(subject.schedule.modes[mode - 1u].name.text()).trimmed()));
    }
    // Going through the kinds on the outside puts the absences in the order of kAbsenceKinds, not
    // in the order they occur in the chart.
    bool noMode = false;
    for (const AbsenceKind& kind : kAbsenceKinds)
        for (const ChartRow& row : view.rows)
            for (const ChartCell& cell : row.cells) {
                // A day with an absence does not count here, since its cell shows the absence's
                // letter even when there is no mode.
                noMode = noMode || (cell.mode.mode == kNoMode && !cell.mode.absence);
                if (cell.mode.absence == kind.absence)
                    addOnce(legend, kLegendLine.arg(toQString(kind.letter), toQString(kind.name)));
            }
    if (noMode)
        legend.push_back(kLegendLine.arg(toQString(kNoModeLetter), toQString(kNoModeName)));
    return legend;
}

} // namespace

ChartPeriod chartPeriodOf(ChartSpan span, TDateTime date) {
    const YearMonth month = yearMonthOf(date);
    switch (span) {
    case ChartSpan::Month:
        return {monthStart(month), monthEnd(month)};
    case ChartSpan::TwoWeeks: {
        // Near the ends of the calendar the two weeks are cut to the days it has.
        const TDateTime monday = date - mondayColumnOf(date);
        // A date's column is its distance from Monday: Wednesday 12 May 2010 has column 2, so the
        // period runs from 10 May to 10 + 14 - 1 = 23 May.
        return {std::max(monday, EncodeDate(kEarliestYear, 1, 1)),
                std::min(monday + kTwoWeeksDays - 1, EncodeDate(kLatestYear, 12, 31))};
    }
    case ChartSpan::Quarter: {
        // Integer division finds the quarter's first month: for May, (5 - 1) / 3 * 3 + 1 = 4,
        // April, and two months later June ends the period.
        const YearMonth first{month.year, (month.month - 1) / kQuarterMonths * kQuarterMonths + 1};
        return {monthStart(first), monthEnd(monthsLater(first, kQuarterMonths - 1))};
    }
    }
    return {};
}

// Two weeks are stepped by days and so keep the weekday. The other spans step by months and cut
// the day to the new month's length: 31 January becomes 28 or 29 February, and stepping back from
// there gives 28 or 29 January, not the 31st.
TDateTime steppedDate(ChartSpan span, TDateTime date, int periods) {
    if (span == ChartSpan::TwoWeeks)
        return date + static_cast<TDateTime>(periods * kTwoWeeksDays);
    const int months = span == ChartSpan::Quarter ? periods * kQuarterMonths : periods;
    const YearMonth next = monthsLater(yearMonthOf(date), months);
    const int day =
        std::min<int>(DecodeDate(date).day, MonthDays(static_cast<std::uint16_t>(next.month),
                                                      static_cast<std::uint16_t>(next.year)));
    return EncodeDate(next.year, next.month, day);
}

// The changes and calendar of each subject are dereferenced without a test, so they must not be
// null; a default ChartSubject has empty ones.
ChartView computeChart(std::span<const ChartSubject> subjects, ChartSpan span, ChartPeriod period,
                       TDateTime today, CellText text, const AbsenceColors& absenceColors) {
    // Without subjects there is no calendar to ask, yet the heading still needs its days, so a
    // default one stands in.
    static const ProductionCalendar noCalendar;
    ChartView view{.span = span, .period = period};
    view.days =
        headingOf(subjects.empty() ? noCalendar : *subjects.front().calendar, period, today);
    for (const ChartSubject& subject : subjects)
        view.rows.push_back(rowOf(subject, period));
    // The months must come in date order, because addMonth only appends.
    for (const YearMonth month : monthsOf(period))
        addMonth(view, subjects, month, text, absenceColors);
    view.legend = legendOf(subjects, view);
    if (!subjects.empty()) {
        const ChartSubject& first = subjects.front();
        // Only the norm is kept from these figures, so the schedule's own day changes are left out
        // and an empty DayChanges is passed.
        view.normHours = figuresOf(first.schedule, DayChanges(), first.hours, *first.calendar,
                                   period.first, period.last)
                             .normHours;
    }
    return view;
}

QString periodTitle(const ChartView& view) {
    const DateParts first = DecodeDate(view.period.first);
    switch (view.span) {
    case ChartSpan::Month:
        return kMonthTitle.arg(toQString(kMonthNames[first.month - 1u])).arg(first.year);
    case ChartSpan::TwoWeeks: {
        const DateParts last = DecodeDate(view.period.last);
        // The first date names its month only when the two weeks cross into another one. The year
        // is that of the last day, so 28 December 2009 to 10 January 2010 is titled with 2010
        // alone.
        const QString from = first.month == last.month
                                 ? QString::number(first.day)
                                 : kDayOfMonth.arg(first.day).arg(monthOfDate(view.period.first));
        return kTwoWeeksTitle.arg(from).arg(last.day).arg(monthOfDate(view.period.last)) + u' ' +
               QString::number(last.year);
    }
    case ChartSpan::Quarter:
        return kQuarterTitle.arg(kQuarterNumerals[(first.month - 1u) / kQuarterMonths])
            .arg(first.year);
    }
    return {};
}

std::vector<QString> holidayLines(const ChartView& view) {
    std::vector<QString> lines;
    for (const ChartDay& day : view.days)
        if (!day.holiday.isEmpty())
            lines.push_back(kHolidayLine.arg(datesText(std::array{day.date}), day.holiday));
    return lines;
}

std::vector<TDateTime> freeDates(const ChartView& view) {
    std::vector<TDateTime> dates;
    // Bounded by freeTogether and not by days, since it is empty when the chart has no rows.
    for (std::size_t d = 0; d < view.freeTogether.size(); ++d)
        if (view.freeTogether[d])
            dates.push_back(view.days[d].date);
    return dates;
}

QString datesText(std::span<const TDateTime> dates) {
    QString text;
    for (std::size_t k = 0; k < dates.size(); ++k) {
        if (k > 0)
            text += kListSeparator;
        text += QString::number(DecodeDate(dates[k]).day);
        // The month is written once, after the last of its neighbouring dates: 1, 2 and 9 May get
        // one name after the 9, while 31 May and 1 June get one each. This needs dates in order,
        // and only the months are compared, not the years.
        const bool monthEnds =
            k + 1 == dates.size() || DecodeDate(dates[k + 1]).month != DecodeDate(dates[k]).month;
        if (monthEnds)
            text += u' ' + monthOfDate(dates[k]);
    }
    return text;
}

// The break is taken off first. 720 minutes give "12" and 450 give "7,5"; other values are cut to
// three significant digits, so 440 minutes read "7,33" and 680 read "11,3".
QString shortHours(const WorkingTime& time) {
    const int minutes = time.shiftMinutes() - time.breakMinutes;
    if (minutes % kMinutesPerHour == 0)
        return QString::number(minutes / kMinutesPerHour);
    return QLocale(QLocale::Russian)
        .toString(static_cast<double>(minutes) / kMinutesPerHour, 'g', 3);
}
