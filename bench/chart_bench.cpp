// The shift chart's cost: 30 schedules of a month, each with 1,000 day changes, painted as the
// window paints it (an image at device pixel ratio 1 and 2, its texts shaped once and kept from
// one paint to the next), computed from the schedules, and as a PDF.
#include "sample_schedule.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <platform/window_look.h>
#include <store/absence_colors.h>
#include <vector>
#include <viewer/calendar/chart_page.h>
#include <viewer/calendar/chart_view.h>
#include <viewer/chart_files.h>

namespace {

constexpr int kSchedules = 30;
constexpr int kChangesEach = 1000;
// The chart's part of a maximised window on a 1440 x 900 screen.
constexpr QSize kChartArea(1200, 780);
const TDateTime kShownDay = EncodeDate(2027, 3, 15);

// Changes on every day around the shown month, swaps and absences in turn, so that each row's
// month is full of changed days.
std::shared_ptr<const DayChanges> manyChanges(int shift) {
    auto changes = std::make_shared<DayChanges>();
    const TDateTime first = kShownDay - kChangesEach / 2;
    for (int k = 0; k < kChangesEach; ++k) {
        const int kind = (k + shift) % 5;
        if (kind == 4)
            changes->set(first + k, static_cast<Absence>((k / 5) % kAbsenceCount));
        else
            changes->set(first + k, static_cast<std::uint16_t>(kind));
    }
    return changes;
}

std::vector<ChartSubject> brigades() {
    std::vector<ChartSubject> subjects;
    for (int n = 0; n < kSchedules; ++n) {
        rasprec schedule = sampleSchedule();
        schedule.startdate += n;
        subjects.push_back({.name = QStringLiteral("Бригада %1").arg(n + 1),
                            .schedule = schedule,
                            .changes = manyChanges(n),
                            .hours = {},
                            .calendar = std::make_shared<ProductionCalendar>()});
    }
    return subjects;
}

ChartView sampleChart(const std::vector<ChartSubject>& subjects) {
    return computeChart(subjects, ChartSpan::Month, chartPeriodOf(ChartSpan::Month, kShownDay),
                        kShownDay, CellText::Letter, defaultAbsenceColors());
}

void ChartOnScreen(benchmark::State& state) {
    const ChartView view = sampleChart(brigades());
    const auto ratio = static_cast<int>(state.range(0));
    QImage image(kChartArea * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    const int textPixels = QFontInfo(windowFont()).pixelSize();
    ChartShapes texts;
    texts.use(chartFonts(textPixels));
    for (auto _ : state) {
        QPainter painter(&image);
        drawChart(painter, chartGeometry(view, QRectF(QPointF(), QSizeF(kChartArea)), textPixels),
                  view, ChartLook::Screen, texts, ChartSpot{3, 14});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(ChartOnScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What a month step costs before the paint.
void ChartComputed(benchmark::State& state) {
    const std::vector<ChartSubject> subjects = brigades();
    for (auto _ : state)
        benchmark::DoNotOptimize(sampleChart(subjects));
}
BENCHMARK(ChartComputed)->Unit(benchmark::kMillisecond);

void ChartPdfInMemory(benchmark::State& state) {
    const ChartView view = sampleChart(brigades());
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        writeChartPdf(pdf, QStringLiteral("График смен — Март 2027"), view);
        benchmark::DoNotOptimize(pdf.data().constData());
        state.counters["bytes"] = static_cast<double>(pdf.size());
    }
}
BENCHMARK(ChartPdfInMemory)->Unit(benchmark::kMillisecond);

} // namespace
