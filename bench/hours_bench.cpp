// A year's hours figures month by month: what the window of hours and the year page pay before
// they show. Goal: under 0.5 ms for a 16-day cycle with 1,000 day changes.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <store/dates.h>
#include <store/hours.h>

namespace {

constexpr int kYear = 2026;

// 16 days over all seven modes, each with a working time: day, night and 24-hour shifts.
rasprec sixteenDayCycle() {
    rasprec schedule;
    schedule.startdate = EncodeDate(2020, 1, 6);
    schedule.cyclelen = 16;
    schedule.cycle = {1, 1, 2, 2, 3, 4, 5, 5, 6, 7, 1, 2, 3, 4, 6, 7};
    schedule.modecount = kMaxModes;
    for (rezhrec& mode : schedule.modes)
        mode = makeMode("смена", 0);
    return schedule;
}

ScheduleHours everyModeTimed() {
    ScheduleHours hours;
    hours.modes = {WorkingTime{8 * 60, 20 * 60, 60}, WorkingTime{20 * 60, 8 * 60, 60},
                   WorkingTime{8 * 60, 8 * 60, 120}, WorkingTime{9 * 60, 18 * 60, 60},
                   WorkingTime{22 * 60, 6 * 60, 30}, WorkingTime{7 * 60, 19 * 60 + 30, 45},
                   WorkingTime{16 * 60, 0, 30}};
    hours.period = AccountingPeriod::Quarter;
    return hours;
}

// 1,000 changes, one a day over the year counted and the months around it.
DayChanges thousandChanges() {
    DayChanges changes;
    const TDateTime first = EncodeDate(kYear - 1, 6, 1);
    for (int n = 0; n < 1000; ++n)
        changes.append(first + n, static_cast<std::uint16_t>(n % (kMaxModes + 1)));
    return changes;
}

// Against the shipped calendar of Russia, in a zone that moves its clocks, so that the days of
// the change are counted exactly.
void yearFiguresOfSixteenDayCycle(benchmark::State& state) {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    const rasprec schedule = sixteenDayCycle();
    const ScheduleHours hours = everyModeTimed();
    const DayChanges changes = thousandChanges();
    const std::filesystem::path shipped = SHIPPED_CALENDAR_FOLDER;
    const ProductionCalendar calendar =
        ProductionCalendar::load(CalendarCountry::Russia, shipped, shipped / "no-user-years");
    for (auto _ : state) {
        YearFigures figures = yearFiguresOf(schedule, changes, hours, calendar, kYear);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(yearFiguresOfSixteenDayCycle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
