#pragma once

#include <QString>
#include <memory>
#include <span>
#include <store/absence_colors.h>
#include <store/calendar_day.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/hours.h>
#include <store/production_calendar.h>
#include <store/records.h>
#include <store/working_times.h>
#include <vector>

// How much of the calendar the shift chart shows at once.
enum class ChartSpan { Month, TwoWeeks, Quarter };
// What a cell of a mode reads: its letter (modeLetters, as the terminal shows it), or its hours
// where the mode has a working time.
enum class CellText { Letter, Hours };

// One schedule of the chart as the window read it.
struct ChartSubject {
    QString name{};
    rasprec schedule{};
    std::shared_ptr<const DayChanges> changes = std::make_shared<DayChanges>();
    ScheduleHours hours{};
    std::shared_ptr<const ProductionCalendar> calendar = std::make_shared<ProductionCalendar>();
};

// The dates the chart shows, both included.
struct ChartPeriod {
    TDateTime first = 0;
    TDateTime last = 0;

    int dayCount() const { return static_cast<int>(last - first) + 1; }
    friend bool operator==(const ChartPeriod&, const ChartPeriod&) = default;
};
// The period of the span that holds the date: its month, the two weeks from the Monday of its
// week, or its quarter. Throws StoreError when the period leaves years 1 to 9999.
ChartPeriod chartPeriodOf(ChartSpan span, TDateTime date);
// The date that many periods later (earlier when negative), kept within its month's length.
TDateTime steppedDate(ChartSpan span, TDateTime date, int periods);

// A column of the chart's heading.
struct ChartDay {
    TDateTime date = 0;
    int day = 1;                     // of its month
    int column = 0;                  // 0 = Monday to 6 = Sunday
    DayKind kind = DayKind::Working; // as the first row's production calendar has it
    QString holiday{};               // the name of a non-working holiday
    bool today = false;

    bool weekend() const { return column >= 5; }
};

struct ChartCell {
    DayMode mode{};
    TColor colour = kWhite; // of the mode or the absence; kWhite for a day without a mode
    TColor ink = kBlack;    // of its text and mark, readable on the colour
    QString text{};         // the mode's letter or hours, the absence's letter, or "-" for no mode
};

struct ChartRow {
    QString name{};
    std::vector<ChartCell> cells{}; // one per day of the period
    int workDays = 0;               // on which the person is not free (isFreeDay)
    PeriodFigures figures{};
};

struct ChartView {
    ChartSpan span = ChartSpan::Month;
    ChartPeriod period{};
    std::vector<ChartDay> days{};
    std::vector<ChartRow> rows{};
    // For each day, whether every row is free on it (freeTogether); no day without rows.
    std::vector<bool> freeTogether{};
    // The norm of the period by the first row's production calendar; 0 without rows.
    double normHours = 0;
    // What the letters stand for: "в — в день" for each mode of the rows (once for the same
    // letter and name), then each absence and "без режима" that a cell shows.
    std::vector<QString> legend{};
};

// The rows of the subjects over the period, each cell from the schedule's month model.
ChartView computeChart(std::span<const ChartSubject> subjects, ChartSpan span, ChartPeriod period,
                       TDateTime today, CellText text, const AbsenceColors& absenceColors);

// "Май 2010", "10–23 мая 2010" or "II квартал 2010".
QString periodTitle(const ChartView& view);
// The holidays of the heading as "1 мая — Праздник Весны и Труда", one a day, in date order.
std::vector<QString> holidayLines(const ChartView& view);
// The dates on which every row is free.
std::vector<TDateTime> freeDates(const ChartView& view);
// "1, 2, 9 мая" or, across months, "31 мая, 1 июня"; empty for no dates.
QString datesText(std::span<const TDateTime> dates);
// A cell's hours as a short number: "12", "7,5".
QString shortHours(const WorkingTime& time);
