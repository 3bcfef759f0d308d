// The calendar's cost: one whole picture, with and without day changes, beside the same cells and
// texts drawn with a bare painter, and the cycle alignment beside the one-cycle-per-step search.
#include "sample_schedule.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <platform/canvas.h>
#include <platform/fonts.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/cycle.h>
#include <store/texts.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/view.h>

namespace {

// At device pixel ratio 1 and 2 (the argument), set on the canvas as the picture control does.
// The goal at ratio 2: under 1.5 ms.
void ComputeAndDraw(benchmark::State& state) {
    const rasprec schedule = sampleSchedule();
    // The picture keeps its plain size at both ratios. The ratio is given to the canvas alone and
    // has to reach the picture through it.
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    Canvas canvas(picture);
    canvas.setDevicePixelRatio(static_cast<qreal>(state.range(0)));
    for (auto _ : state) {
        // The view is computed anew on each pass, so the time covers the computing as well as the
        // drawing.
        DrawView(canvas, computeView(schedule, QStringLiteral("Бригада 1"), 5, 2010));
        benchmark::DoNotOptimize(picture.constBits());
    }
    // Without this check, a ratio that never reached the picture would still give a plausible
    // time, but for the wrong amount of drawing.
    if (picture.devicePixelRatio() != static_cast<qreal>(state.range(0)))
        state.SkipWithError("the picture was not drawn at the ratio set on the canvas");
}
BENCHMARK(ComputeAndDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// 1,000 changes on consecutive days from 1 January 2010: every day of the three months shown is
// changed and marked, the worst case for the drawing. None beside it, for comparison.
void ComputeAndDrawWithChanges(benchmark::State& state) {
    const rasprec schedule = sampleSchedule();
    const auto ratio = static_cast<int>(state.range(0));
    DayChanges changes;
    const TDateTime first = EncodeDate(2010, 1, 1);
    // The values run 0, 1, 2, 3, 0 and so on. With 1,000 changes the last falls on 26 September
    // 2012, well past the months shown for May 2010. With 0 the loop does not run and the view is
    // computed from an empty set.
    for (int day = 0; day < state.range(1); ++day)
        changes.set(first + day, static_cast<std::uint16_t>(day % 4));
    // Here the picture itself is made larger and given its ratio before the canvas is built on it.
    // At ratio 2 it has four times the pixels but the same logical size.
    QImage picture(ratio * kPictureWidth, ratio * kPictureHeight, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    Canvas canvas(picture);
    for (auto _ : state) {
        DrawView(canvas, computeView(schedule, changes, QStringLiteral("Бригада 1"), 5, 2010));
        benchmark::DoNotOptimize(picture.constBits());
    }
}
// Four runs: each ratio with no changes and with 1,000.
BENCHMARK(ComputeAndDrawWithChanges)
    ->ArgsProduct({{1, 2}, {0, 1000}})
    ->Unit(benchmark::kMicrosecond);

// The size is in pixels, not points, so the screen's resolution does not alter the measures.
QFont faceOf(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Text on an opaque cell, as the canvas draws it.
void cellText(QPainter& painter, const QFontMetrics& metrics, int x, int y, const QString& text,
              const QColor& cell, const QColor& ink) {
    // The fill comes first, as it would cover the text. It starts at y, the top of the line, while
    // drawText takes the baseline, hence the ascent added below.
    painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), cell);
    painter.setPen(ink);
    painter.drawText(x, y + metrics.ascent(), text);
}

// The same cells and texts with one painter and no canvas, positions from fixed measures.
void BarePainter(benchmark::State& state) {
    const rasprec schedule = sampleSchedule();
    // Computed once, before the loop: unlike ComputeAndDraw, the time here is for painting alone.
    const ris view = computeView(schedule, QStringLiteral("Бригада 1"), 5, 2010);
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    const QFont title = faceOf(fixedPitchFamily(), 20);
    const QFont text = faceOf(fixedPitchFamily(), 15);
    const QFontMetrics titleMetrics(title, &picture);
    const QFontMetrics metrics(text, &picture);
    const QColor background(212, 214, 186);
    const QColor ink(5, 54, 24);
    // In a fixed-pitch face one digit's width serves for every character, so columns can be placed
    // by multiples of it.
    const int cw = metrics.horizontalAdvance(QStringLiteral("2"));
    const int lh = metrics.height() + 2;
    // Seven columns of two characters with a one-character gap between them: 7 * 2 + 6 = 20. A
    // column therefore starts every 3 * cw.
    const int w7 = 20 * cw;
    const QString heads[] = {QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"),
                             QStringLiteral("чт"), QStringLiteral("пт"), QStringLiteral("сб"),
                             QStringLiteral("вс")};
    for (auto _ : state) {
        // The painter is opened and ended within each pass, so its setup is part of the time.
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), background);
        painter.setFont(title);
        cellText(painter, titleMetrics, 300, 0, view.name, background, ink);
        painter.setFont(text);
        const int y0 = titleMetrics.height() + 10;
        for (int b = 0; b < 3; ++b) {
            const monthblock& block = view.blocks[static_cast<std::size_t>(b)];
            // Blocks stand 15 pixels apart, so the third ends at 3 * w7 + 30.
            const int left = b * (w7 + 15);
            const YearMonth shown = block.model.month;
            cellText(painter, metrics, left + 30, y0,
                     toQString(kMonthNames[static_cast<std::size_t>(shown.month - 1)]) +
                         QLatin1Char(' ') + QString::number(shown.year),
                     background, ink);
            for (int c = 0; c < 7; ++c)
                cellText(painter, metrics, left + 3 * cw * c, y0 + lh, heads[c], background, ink);
            for (const CalendarDay& day : block.model.days) {
                // The colours are indexed by the day's number itself, while the month names above
                // need one subtracted.
                const QColor cell = toQColor(block.days[static_cast<std::size_t>(day.day)]);
                const int x = left + 3 * cw * day.column;
                // Row 0 holds the month's name and row 1 the weekday heads, so a day of week 0
                // lies on row 2.
                const int row = y0 + (2 + day.week) * lh;
                if (day.day < 10) {
                    // The zero is drawn in the cell's own colour and cannot be seen. It fills the
                    // first half of the cell, so that day 7 is as wide as day 17 and its digit
                    // stands in the units place.
                    cellText(painter, metrics, x, row, QStringLiteral("0"), cell, cell);
                    cellText(painter, metrics, x + cw, row, QString::number(day.day), cell, ink);
                } else {
                    cellText(painter, metrics, x, row, QString::number(day.day), cell, ink);
                }
            }
        }
        // The dividing line stands 15 pixels right of the last block, the same gap as between
        // blocks.
        painter.fillRect(3 * w7 + 45, y0 + metrics.height(), 1, 6 * lh, ink);
        cellText(painter, metrics, 3 * w7 + 80, y0 + lh / 2, QStringLiteral("Режимы работы:"),
                 background, ink);
        // The legend starts on row 2, level with the first week. Only the first modecount entries
        // are drawn.
        for (int i = 0; i < view.modecount; ++i) {
            const rezhrec& mode = view.modes[static_cast<std::size_t>(i)];
            const QColor color = toQColor(mode.color);
            const int line = y0 + (i + 2) * lh;
            // The swatch is two characters wide and the text starts three characters in, which
            // leaves one blank between them. Its height, lh - 2, is that of a text cell.
            painter.fillRect(3 * w7 + 60, line, 2 * cw, lh - 2, color);
            cellText(painter, metrics, 3 * w7 + 60 + 3 * cw, line,
                     QStringLiteral("- ") + toQString(mode.name.text()), background, ink);
        }
        // Ended before the pixels are handed over, so that the pass includes all of the painting.
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BarePainter)->Unit(benchmark::kMicrosecond);

// Spans from one day to 9998 years, for cycle lengths 1 and 16.
void alignmentArguments(benchmark::internal::Benchmark* benchmark) {
    for (const long long span : {1LL, 100LL, 10000LL, 365242LL, 3651695LL})
        for (const long long length : {1LL, 16LL})
            benchmark->Args({span, length});
}

void AlignCycleStartConstant(benchmark::State& state) {
    const TDateTime start = EncodeDate(1, 1, 1);
    // The span is in days, and a TDateTime counts days, so it is simply added.
    const TDateTime target = start + static_cast<TDateTime>(state.range(0));
    const auto length = static_cast<std::uint16_t>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(AlignCycleStart(length, start, target));
}
BENCHMARK(AlignCycleStartConstant)->Apply(alignmentArguments);

// The search one cycle per step, for comparison.
TDateTime steppingAlign(std::uint16_t length, TDateTime start, TDateTime target) {
    // Ends with start <= target < start + length, whichever side it began on. For length 16 and a
    // target 100 days on, it takes six steps to day 96 and stops, since 112 is past the target.
    // The length must be at least 1: with 0 the start would not move and the second loop would not
    // end.
    while (start > target)
        start -= length;
    while (start + length <= target)
        start += length;
    return start;
}

void AlignCycleStartStepping(benchmark::State& state) {
    const TDateTime start = EncodeDate(1, 1, 1);
    const TDateTime target = start + static_cast<TDateTime>(state.range(0));
    const auto length = static_cast<std::uint16_t>(state.range(1));
    for (auto _ : state) {
        // The search's body is visible here and its arguments do not change, so the compiler could
        // otherwise work it out once, outside the loop.
        benchmark::DoNotOptimize(start);
        benchmark::DoNotOptimize(steppingAlign(length, start, target));
    }
}
// Shown in microseconds because the steps grow with the span: the longest takes 3,651,695 steps at
// length 1 and 228,230 at length 16.
BENCHMARK(AlignCycleStartStepping)->Apply(alignmentArguments)->Unit(benchmark::kMicrosecond);

} // namespace
