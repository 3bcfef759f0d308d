// The production calendar's answers for every day of a year, as the hours figures of a year ask
// them, for a year of the shipped data and a year known from the law alone, and loading the
// calendar. A year's days must stay well below the figures' 0.5 ms.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <store/production_calendar.h>

namespace {

std::filesystem::path shippedFolder() {
    return shippedCalendarFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

void daysOfAYear(benchmark::State& state) {
    const ProductionCalendar calendar =
        ProductionCalendar::load(CalendarCountry::Russia, shippedFolder(), {});
    const auto year = static_cast<int>(state.range(0));
    if (calendar.sourceOf(2026) != YearSource::Data)
        state.SkipWithError("no shipped calendar");
    const TDateTime first = EncodeDate(year, 1, 1);
    const TDateTime last = EncodeDate(year, 12, 31);
    for (auto _ : state) {
        int working = 0;
        for (TDateTime date = first; date <= last; ++date)
            working += isWorkingDay(calendar.day(date).kind) ? 1 : 0;
        benchmark::DoNotOptimize(working);
    }
}
BENCHMARK(daysOfAYear)->Arg(2026)->Arg(2030)->Unit(benchmark::kMicrosecond);

void loadRussia(benchmark::State& state) {
    const std::filesystem::path folder = shippedFolder();
    for (auto _ : state) {
        ProductionCalendar calendar = ProductionCalendar::load(CalendarCountry::Russia, folder, {});
        benchmark::DoNotOptimize(calendar);
    }
}
BENCHMARK(loadRussia)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
