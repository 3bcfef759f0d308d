/*
 * Checks the chart that sets several schedules side by side, from its computed cells to its
 * printed page. Subjects are built from a schedule with its changes and hours, computeChart turns
 * them into a ChartView, and the tests read its rows, legend, free days and heading. The cells are
 * held against monthOf, a second way to the same days, while most other results are compared with
 * dates and texts written out by hand. The helpers expectedText and expectedColour restate the
 * rules for a cell, so a change to those rules has to be made here too.
 */
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <platform/qt_text.h>
#include <store/absence_colors.h>
#include <store/free_days.h>
#include <store/mode_letters.h>
#include <store/month_model.h>
#include <store/store_error.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <vector>
#include <viewer/calendar/chart_page.h>
#include <viewer/calendar/chart_view.h>

namespace {

// Given to study alone, so that a cell in this colour points to the colours passed to
// computeChart.
constexpr TColor kStudyColour = makeColor(1, 2, 3);

AbsenceColors testAbsenceColors() {
    AbsenceColors colours = defaultAbsenceColors();
    colours[indexOf(Absence::Study)] = kStudyColour;
    return colours;
}

// The changes are moved into a shared constant object, so copies of a subject share them. No
// calendar is set; tests that need one add it afterwards.
ChartSubject subject(const QString& name, const rasprec& schedule, DayChanges changes = {},
                     ScheduleHours hours = {}) {
    return {.name = name,
            .schedule = schedule,
            .changes = std::make_shared<const DayChanges>(std::move(changes)),
            .hours = hours};
}

// Day changes in several months: a swapped shift, a day without a mode, leave, study.
std::vector<ChartSubject> brigades() {
    DayChanges first;
    first.set(EncodeDate(2010, 5, 3), 3);
    first.set(EncodeDate(2010, 5, 4), kNoMode);
    // Together with 1 January below this is one leave that runs over the year's end, for the
    // two-week case of 27 December to 9 January.
    for (int day = 27; day <= 31; ++day)
        first.set(EncodeDate(2010, 12, day), Absence::Leave);
    first.set(EncodeDate(2011, 1, 1), Absence::Leave);
    DayChanges second;
    second.set(EncodeDate(2012, 2, 29), Absence::Study);
    second.set(EncodeDate(2010, 6, 30), 1);
    ScheduleHours dayHours;
    // Times are minutes from midnight, the last number being the break: 1200 - 480 - 30 = 690
    // minutes, or 11.5 hours. Only mode 1 gets a time, so the other modes fall back to letters
    // even where hours are asked for.
    dayHours.modes[0] = WorkingTime{8 * 60, 20 * 60, 30};
    return {subject(QStringLiteral("Бригада 1"), workedExampleView(), first),
            subject(QStringLiteral("Бригада 2"), dayNightRestSchedule(), second, dayHours)};
}

// The order of the checks is the rule: an absence wins over the mode, a day without a mode shows a
// dash, and hours show only where the mode has a working time. What is left gets a letter.
QString expectedText(const ChartSubject& one, const DayMode& mode, CellText text) {
    if (mode.absence)
        return toQString(kindOf(*mode.absence).letter);
    if (mode.mode == kNoMode)
        return QStringLiteral("-");
    if (text == CellText::Hours && one.hours.timeOf(mode.mode))
        return shortHours(*one.hours.timeOf(mode.mode));
    // The letters the terminal shows, each mode's own.
    std::vector<std::string> names;
    // All names are collected first, since a mode's letter depends on the others in the schedule.
    // Modes are numbered from 1 and stored from 0.
    for (int m = 1; m <= one.schedule.modecount; ++m)
        names.push_back(one.schedule.modes[m - 1u].name.text());
    return toQString(modeLetters(names)[mode.mode - 1u]);
}

// Same precedence as the text: the absence's colour, then white for no mode, then the mode's own.
TColor expectedColour(const ChartSubject& one, const DayMode& mode) {
    if (mode.absence)
        return testAbsenceColors()[indexOf(*mode.absence)];
    return mode.mode == kNoMode ? kWhite : one.schedule.modes[mode.mode - 1u].color;
}

// `date` may be any day of the period; chartPeriodOf finds its ends, and `dayCount` tells how long
// it must come out.
struct CellsCase {
    const char* what;
    ChartSpan span;
    TDateTime date;
    CellText text;
    int dayCount;
};

class ChartCells : public ::testing::TestWithParam<CellsCase> {};

// Every cell shows the effective mode of its day as the schedule's month model has it, in the
// mode's or the absence's colour, with its letter or hours.
TEST_P(ChartCells, ShowEachSchedulesMonthModel) {
    const CellsCase& c = GetParam();
    const std::vector<ChartSubject> subjects = brigades();
    const ChartView view = computeChart(subjects, c.span, chartPeriodOf(c.span, c.date), 0, c.text,
                                        testAbsenceColors());
    // The sizes are asserted because the loops below index by them.
    ASSERT_EQ(view.days.size(), static_cast<std::size_t>(c.dayCount)) << c.what;
    ASSERT_EQ(view.rows.size(), subjects.size());
    for (std::size_t r = 0; r < subjects.size(); ++r) {
        const ChartSubject& one = subjects[r];
        ASSERT_EQ(view.rows[r].cells.size(), view.days.size());
        EXPECT_EQ(view.rows[r].name, one.name);
        for (std::size_t d = 0; d < view.days.size(); ++d) {
            const DateParts parts = DecodeDate(view.days[d].date);
            // The month is looked up for each day by itself, as a period may cross months: in the
            // two-week case 31 December comes from 2010 and the next cell from January 2011.
            const CalendarDay model =
                monthOf(one.schedule, *one.changes, {parts.year, parts.month}).days[parts.day - 1u];
            const ChartCell& cell = view.rows[r].cells[d];
            EXPECT_EQ(view.days[d].day, parts.day);
            EXPECT_EQ(view.days[d].column, model.column);
            EXPECT_EQ(cell.mode, model.mode)
                << c.what << " row " << r << " " << dateText(model.date);
            EXPECT_EQ(cell.colour, expectedColour(one, model.mode)) << dateText(model.date);
            EXPECT_EQ(cell.text, expectedText(one, model.mode, c.text)) << dateText(model.date);
        }
    }
}

// The legend names each mode once across rows, and the absences and "без режима" that show.
TEST(ChartLegend, NamesWhatTheCellsShow) {
    // Both schedules show all their modes in the three months tried, so the six mode lines stay
    // and only what follows them varies.
    const std::vector<ChartSubject> subjects = brigades();
    const auto legendOf = [&subjects](TDateTime date) {
        return computeChart(subjects, ChartSpan::Month, chartPeriodOf(ChartSpan::Month, date), 0,
                            CellText::Letter, defaultAbsenceColors())
            .legend;
    };
    const std::vector<QString> modes = {"р — режим1", "е — режим2", "ж — режим3",
                                        "д — день",   "н — ночь",   "о — отдых"};
    std::vector<QString> may = modes;
    // From 4 May, which has no mode. The swap on 3 May adds nothing, as it leads to a mode already
    // listed.
    may.push_back(QStringLiteral("- — без режима"));
    EXPECT_EQ(legendOf(EncodeDate(2010, 5, 1)), may);
    std::vector<QString> december = modes;
    // The capital letter is the absence's; the small one above belongs to the mode "отдых".
    december.push_back(QStringLiteral("О — отпуск"));
    EXPECT_EQ(legendOf(EncodeDate(2010, 12, 1)), december);
    EXPECT_EQ(legendOf(EncodeDate(2010, 7, 1)), modes);
}

// The second schedule's change of 30 June to mode 1 falls in both cases with hours, where that
// cell must read 11,5. The quarter has 30 + 31 + 30 = 91 days.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartCells,
    ::testing::Values(CellsCase{"May with a swap and a day without a mode", ChartSpan::Month,
                                EncodeDate(2010, 5, 15), CellText::Letter, 31},
                      CellsCase{"leap February with study", ChartSpan::Month,
                                EncodeDate(2012, 2, 10), CellText::Letter, 29},
                      CellsCase{"hours in June", ChartSpan::Month, EncodeDate(2010, 6, 1),
                                CellText::Hours, 30},
                      CellsCase{"two weeks of leave across the year's end", ChartSpan::TwoWeeks,
                                EncodeDate(2010, 12, 29), CellText::Letter, 14},
                      CellsCase{"the second quarter", ChartSpan::Quarter, EncodeDate(2010, 5, 15),
                                CellText::Hours, 91}));

// Two weeks start on the Monday of the date's week and end 13 days later. Steps keep the day of
// the month where they can and otherwise take the month's last: 31 January 2012 goes to 29
// February, and 30 November plus a quarter to 28 February.
TEST(ChartPeriod, SpansAndStepsKeepToTheCalendar) {
    EXPECT_EQ(chartPeriodOf(ChartSpan::Month, EncodeDate(2012, 2, 10)),
              (ChartPeriod{EncodeDate(2012, 2, 1), EncodeDate(2012, 2, 29)}));
    // 30 December 2026 is a Wednesday.
    EXPECT_EQ(chartPeriodOf(ChartSpan::TwoWeeks, EncodeDate(2026, 12, 30)),
              (ChartPeriod{EncodeDate(2026, 12, 28), EncodeDate(2027, 1, 10)}));
    EXPECT_EQ(chartPeriodOf(ChartSpan::Quarter, EncodeDate(2010, 12, 31)),
              (ChartPeriod{EncodeDate(2010, 10, 1), EncodeDate(2010, 12, 31)}));
    // 1 January of year 1 is a Monday, so the period needs no day before the first date.
    EXPECT_EQ(chartPeriodOf(ChartSpan::TwoWeeks, EncodeDate(1, 1, 1)).first, EncodeDate(1, 1, 1));

    EXPECT_EQ(steppedDate(ChartSpan::Month, EncodeDate(2012, 1, 31), 1), EncodeDate(2012, 2, 29));
    EXPECT_EQ(steppedDate(ChartSpan::Month, EncodeDate(2010, 1, 15), -1), EncodeDate(2009, 12, 15));
    EXPECT_EQ(steppedDate(ChartSpan::Quarter, EncodeDate(2010, 11, 30), 1),
              EncodeDate(2011, 2, 28));
    EXPECT_EQ(steppedDate(ChartSpan::TwoWeeks, EncodeDate(2010, 5, 20), -1),
              EncodeDate(2010, 5, 6));
    // The next month would be in year 10000; the step is refused, not held at the last date.
    EXPECT_THROW(steppedDate(ChartSpan::Month, EncodeDate(9999, 12, 1), 1), StoreError);
}

// Two people on 1 to 14 March 2010: a rota that keeps no working times (free on "отдых" and
// "выходной" by name) and one that keeps them (free where its mode has none).
TEST(ChartFreeTogether, EveryChosenScheduleIsFreeWithChangesAndAbsences) {
    // The cycle of four starts on 1 March, so rest falls on 3, 4, 7, 8, 11 and 12 March before any
    // changes.
    const rasprec nights = makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 3},
                                        {{"день", 1}, {"ночь", 2}, {"отдых", 3}});
    const rasprec days =
        makeSchedule(EncodeDate(2010, 3, 1), {1, 1, 2}, {{"смена", 4}, {"дома", 5}});
    ScheduleHours dayTime;
    // Only the first mode has a time, which makes "дома" free although its name is not one of the
    // two known for rest. By the cycle of three that is 3, 6, 9 and 12 March.
    dayTime.modes[0] = WorkingTime{9 * 60, 18 * 60, 60};
    DayChanges nightChanges;
    nightChanges.set(EncodeDate(2010, 3, 6), Absence::SickLeave); // a night, now free
    nightChanges.set(EncodeDate(2010, 3, 12), 1);                 // a rest day worked
    DayChanges dayChanges;
    dayChanges.set(EncodeDate(2010, 3, 5), kNoMode); // a shift taken off
    const std::vector<ChartSubject> family = {
        subject(QStringLiteral("он"), nights, nightChanges),
        subject(QStringLiteral("она"), days, dayChanges, dayTime)};
    const ChartView view = computeChart(family, ChartSpan::TwoWeeks,
                                        chartPeriodOf(ChartSpan::TwoWeeks, EncodeDate(2010, 3, 1)),
                                        0, CellText::Letter, defaultAbsenceColors());

    // He is free on 3, 4, 6 (sick leave), 7, 8 and 11 (12 is worked); she on 3, 5 (taken off),
    // 6, 9 and 12.
    const std::vector<TDateTime> expected = {EncodeDate(2010, 3, 3), EncodeDate(2010, 3, 6)};
    // The days common to both lists; 12 March is lost because he works his rest day then.
    EXPECT_EQ(freeDates(view), expected);
    EXPECT_EQ(datesText(freeDates(view)), QStringLiteral("3, 6 марта"));
    // Sick leave and a shift taken off count as days not worked, as the free days do.
    EXPECT_EQ(view.rows[0].workDays, 14 - 6) << "free on 3, 4, 6, 7, 8, 11";
    EXPECT_EQ(view.rows[1].workDays, 14 - 5) << "free on 3, 5, 6, 9, 12";

    // With one row left, the common free days are simply his own.
    const ChartView alone = computeChart(std::span(family).first(1), ChartSpan::TwoWeeks,
                                         view.period, 0, CellText::Letter, defaultAbsenceColors());
    EXPECT_EQ(datesText(freeDates(alone)), QStringLiteral("3, 4, 6, 7, 8, 11 марта"));
    // Without rows nobody works on any day, yet no day may be listed as free for all.
    EXPECT_TRUE(
        computeChart({}, ChartSpan::Month, view.period, 0, CellText::Letter, defaultAbsenceColors())
            .freeTogether.empty());
}

TEST(ChartFreeTogether, ListNamesEachMonthOnce) {
    // The month's name follows the last of its days, and an empty list gives an empty text.
    EXPECT_EQ(datesText(std::vector<TDateTime>{EncodeDate(2010, 5, 30), EncodeDate(2010, 5, 31),
                                               EncodeDate(2010, 6, 1)}),
              QStringLiteral("30, 31 мая, 1 июня"));
    EXPECT_EQ(datesText({}), QString());
}

// The heading takes the first row's production calendar: its holidays and days off, and today.
TEST(ChartHeading, MarksHolidaysWeekendsAndToday) {
    ChartSubject one = subject(QStringLiteral("Бригада 1"), workedExampleView());
    one.calendar = std::make_shared<const ProductionCalendar>(
        ProductionCalendar::load(CalendarCountry::Russia, {}, {}));
    // The calendar is set on the subject before the chart is computed, as the heading takes its
    // day kinds from there.
    const ChartView view = computeChart(
        std::vector{one}, ChartSpan::Month, chartPeriodOf(ChartSpan::Month, EncodeDate(2027, 1, 1)),
        EncodeDate(2027, 1, 14), CellText::Letter, defaultAbsenceColors());
    EXPECT_EQ(view.days[0].kind, DayKind::Holiday);
    EXPECT_FALSE(view.days[0].holiday.isEmpty());
    // Index 12 is 13 January, a Wednesday after the holidays.
    EXPECT_EQ(view.days[12].kind, DayKind::Working);
    EXPECT_EQ(view.days[15].kind, DayKind::Weekend) << "16 January 2027, a Saturday";
    EXPECT_TRUE(view.days[15].weekend());
    for (const ChartDay& day : view.days)
        EXPECT_EQ(day.today, day.day == 14) << day.day;
    EXPECT_GT(view.normHours, 0);
    EXPECT_EQ(periodTitle(view), QStringLiteral("Январь 2027"));
    // Asserted, since front() on an empty list is undefined.
    ASSERT_FALSE(holidayLines(view).empty());
    EXPECT_TRUE(holidayLines(view).front().startsWith(QStringLiteral("1 января — ")));
}

// Names that start alike get letters apart, the ones the terminal shows.
TEST(ChartCellsText, ModesThatStartAlikeReadApart) {
    const rasprec rota =
        makeSchedule(EncodeDate(2027, 1, 1), {1, 2, 3, 4},
                     {{"в день", 1}, {"в ночь", 2}, {"отсыпной", 3}, {"выходной", 4}});
    // The period is given directly as four days, one turn of the cycle, so each mode shows once.
    const ChartView view =
        computeChart(std::vector{subject(QStringLiteral("Бригада 1"), rota)}, ChartSpan::TwoWeeks,
                     {EncodeDate(2027, 1, 1), EncodeDate(2027, 1, 4)}, 0, CellText::Letter,
                     defaultAbsenceColors());
    QStringList letters;
    for (const ChartCell& cell : view.rows[0].cells)
        letters << cell.text;
    // A mode takes the first letter of its name that is still free: "в ночь" finds "в" used and
    // takes "н", and "выходной" goes on to "ы" for the same reason.
    EXPECT_EQ(letters, (QStringList{"в", "н", "о", "ы"}));
    EXPECT_EQ(view.legend,
              (std::vector<QString>{"в — в день", "н — в ночь", "о — отсыпной", "ы — выходной"}));
}

// Up to 30 rows keep the page's full text size; more are made smaller, and every row, the row of
// the free days and the holidays stay on the page.
TEST(ChartPage, FitsThirtyRowsAtFullSizeAndMoreSmaller) {
    const QRectF page(0, 0, 1188, 840);
    // Lays out a page with the given number of equal rows. January 2027 is chosen for its
    // holidays, which fill the notes below the chart.
    const auto layoutOf = [&page](int rows) {
        ChartSubject one = subject(QStringLiteral("Бригада"), workedExampleView());
        one.calendar = std::make_shared<const ProductionCalendar>(
            ProductionCalendar::load(CalendarCountry::Russia, {}, {}));
        // The copies share one calendar and one set of changes through their pointers.
        const std::vector<ChartSubject> subjects(static_cast<std::size_t>(rows), one);
        const ChartView view = computeChart(subjects, ChartSpan::Month,
                                            chartPeriodOf(ChartSpan::Month, EncodeDate(2027, 1, 1)),
                                            0, CellText::Letter, defaultAbsenceColors());
        return chartPageLayout(page, QStringLiteral("График смен — Январь 2027"), view);
    };
    const ChartPageLayout few = layoutOf(2);
    const ChartPageLayout thirty = layoutOf(30);
    const ChartPageLayout many = layoutOf(45);
    EXPECT_EQ(thirty.chart.textPixels, few.chart.textPixels);
    EXPECT_LT(many.chart.textPixels, thirty.chart.textPixels);
    for (const ChartPageLayout* layout : {&few, &thirty, &many}) {
        EXPECT_TRUE(layout->notes.contains(QStringLiteral("Праздники: 1 января — ")));
        // The chart's own size is added to its corner, so the check is on what the rows really
        // take up: it must end above the notes, the notes within the page's height, and the
        // columns within its width.
        EXPECT_LE(layout->chart.area.top() + layout->chart.size().height(),
                  layout->notesArea.top());
        EXPECT_LE(layout->notesArea.bottom(), page.height());
        EXPECT_LE(layout->chart.area.left() + layout->chart.size().width(), page.width());
    }
}

// The balance is hours less norm: 171.5 - 176 gives −4,5, with a true minus sign and a decimal
// comma, and 180 - 176 gives +4 without a fraction.
TEST(ChartFigures, ShowSignedBalanceAndShortHours) {
    ChartRow row;
    row.workDays = 15;
    row.figures.hours = 171.5;
    row.figures.normHours = 176;
    EXPECT_EQ(figureTexts(row),
              (std::array<QString, 4>{QStringLiteral("15"), QStringLiteral("171,5"),
                                      QStringLiteral("176"), QStringLiteral("−4,5")}));
    row.figures.hours = 180;
    EXPECT_EQ(figureTexts(row)[3], QStringLiteral("+4"));
    EXPECT_EQ(shortHours(WorkingTime{8 * 60, 20 * 60, 30}), QStringLiteral("11,5"));
    // An end earlier than the start means the next day: 20:00 to 8:00 is 4 + 8 = 12 hours.
    EXPECT_EQ(shortHours(WorkingTime{20 * 60, 8 * 60, 0}), QStringLiteral("12"));
}

} // namespace
