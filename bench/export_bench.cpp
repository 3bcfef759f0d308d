// The calendar file of a schedule with the most day changes the store keeps, each a day of its
// own in the file: what "Экспорт" costs at its largest. The goal is under 50 ms.
#include "sample_schedule.h"

#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <calendar_export/ics_export.h>
#include <store/day_changes.h>

namespace {

CalendarExport largestExport() {
    CalendarExport request;
    request.scheduleName = QStringLiteral("Бригада 1");
    request.schedule = sampleSchedule();
    request.tickedModes.set();
    request.firstDate = EncodeDate(2000, 1, 1);
    request.stamp = QDateTime(QDate(2027, 1, 14), QTime(12, 0), QTimeZone::utc());
    for (std::size_t n = 0; n < kMaxDayChanges; ++n)
        request.changes.set(request.firstDate + static_cast<double>(n),
                            static_cast<std::uint16_t>(1 + n % 3));
    return request;
}

void exportTwentyThousandChanges(benchmark::State& state) {
    const CalendarExport request = largestExport();
    for (auto _ : state) {
        QByteArray text = exportCalendar(request);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(exportTwentyThousandChanges)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
