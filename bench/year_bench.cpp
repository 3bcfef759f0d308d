// The year page's cost: on the screen (an image of the year window's page at device pixel ratio 1
// and 2) and as a PDF, in memory and as a file written whole.
#include "sample_schedule.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <store/colors.h>
#include <store/day_changes.h>
#include <viewer/calendar/year_page.h>
#include <viewer/calendar/year_view.h>
#include <viewer/year_files.h>

namespace {

const QString kName = QStringLiteral("Бригада 1");
constexpr int kYear = 2027;
// The page of a year window at its first size.
constexpr QSize kWindowPage(984, 711);

// A week of leave and a few swapped shifts.
DayChanges sampleChanges() {
    DayChanges changes;
    for (int day = 12; day < 19; ++day)
        changes.set(EncodeDate(kYear, 7, day), kNoMode);
    changes.set(EncodeDate(kYear, 3, 3), 2);
    changes.set(EncodeDate(kYear, 10, 20), 1);
    return changes;
}

// Computed and drawn, as a step of the year does it; at device pixel ratio 1 and 2.
void YearPageOnScreen(benchmark::State& state) {
    const rasprec schedule = sampleSchedule();
    const DayChanges changes = sampleChanges();
    const auto ratio = static_cast<int>(state.range(0));
    QImage page(kWindowPage * ratio, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter painter(&page);
        drawYearPage(painter, QRectF(QPointF(), QSizeF(kWindowPage)), kName,
                     computeYear(schedule, changes, kYear, "Бригада 1"), YearPageLook::Screen);
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(YearPageOnScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void YearPdfInMemory(benchmark::State& state) {
    const YearView view = computeYear(sampleSchedule(), sampleChanges(), kYear, "Бригада 1");
    for (auto _ : state) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        writeYearPdf(pdf, kName, view);
        benchmark::DoNotOptimize(pdf.data().constData());
        state.counters["bytes"] = static_cast<double>(pdf.size());
    }
}
BENCHMARK(YearPdfInMemory)->Unit(benchmark::kMillisecond);

// Through a temporary file, flushed to the disk and renamed.
void YearPdfFile(benchmark::State& state) {
    const YearView view = computeYear(sampleSchedule(), sampleChanges(), kYear, "Бригада 1");
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("год.pdf"));
    for (auto _ : state)
        saveYearPdf(path, kName, view);
}
BENCHMARK(YearPdfFile)->Unit(benchmark::kMillisecond);

} // namespace
