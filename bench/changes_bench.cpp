// Reading the largest changes file that the store keeps, 20,000 lines: what every view of a
// schedule pays before it paints. It must stay below 5 ms. Also smena's read of three months of
// it, which checks every line and keeps only those months' changes.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <store/changes_file.h>
#include <store/dates.h>
#include <store/schedule_store.h>

namespace {

std::vector<std::uint8_t> largestChangesFile() {
    DayChanges changes;
    const TDateTime first = EncodeDate(2000, 1, 1);
    for (std::size_t n = 0; n < kMaxDayChanges; ++n)
        changes.set(first + static_cast<double>(n), static_cast<std::uint16_t>(n % 8));
    return writeChangesFile(changes);
}

void readTwentyThousandChanges(benchmark::State& state) {
    const std::vector<std::uint8_t> file = largestChangesFile();
    for (auto _ : state) {
        DayChanges changes = readChangesFile(file, "rasp1.chg", 7);
        benchmark::DoNotOptimize(changes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(readTwentyThousandChanges)->Unit(benchmark::kMillisecond);

// What smena reads for three months: every line checked, the changes of those months kept.
void readThreeMonthsOfTwentyThousandChanges(benchmark::State& state) {
    const std::vector<std::uint8_t> file = largestChangesFile();
    const TDateTime first = EncodeDate(2027, 12, 1);
    const TDateTime last = EncodeDate(2028, 2, 29);
    for (auto _ : state) {
        DayChanges changes = readChangesFileBetween(file, "rasp1.chg", 7, first, last);
        benchmark::DoNotOptimize(changes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(readThreeMonthsOfTwentyThousandChanges)->Unit(benchmark::kMillisecond);

std::filesystem::path temporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "changes-bench-XXXXXX";
    return ::mkdtemp(pattern.data());
}

// A store of its own with one schedule of seven modes and the largest changes file beside it.
class StoreWithLargestChanges {
public:
    StoreWithLargestChanges() {
        schedule.startdate = EncodeDate(2000, 1, 1);
        schedule.cyclelen = 1;
        schedule.cycle[0] = 1;
        schedule.modecount = kMaxModes;
        for (rezhrec& mode : schedule.modes)
            mode = makeMode("режим", 0);
        entry = *store.AddSchedule("график", schedule, [](const std::string&) {});
        const std::vector<std::uint8_t> file = largestChangesFile();
        std::ofstream(root / changesFileName(entry.slot), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }
    ~StoreWithLargestChanges() { std::filesystem::remove_all(root); }

    std::filesystem::path root = temporaryFolder();
    ScheduleStore store{root};
    rasprec schedule;
    ScheduleEntry entry;
};

// The same through the store: the file opened and read from the disk cache.
void readTwentyThousandChangesFromTheStore(benchmark::State& state) {
    const StoreWithLargestChanges folder;
    for (auto _ : state) {
        DayChanges changes = folder.store.readChanges(folder.entry, folder.schedule);
        benchmark::DoNotOptimize(changes);
    }
}
BENCHMARK(readTwentyThousandChangesFromTheStore)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
