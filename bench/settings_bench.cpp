// What a settings access costs beside what killed writers leave (Qt's lock file, which named no
// owner, and temporary files), and how long a writer waits for a live holder before it gives up.
// Each access must stay well below 100 ms; Qt's settings class waited 25 to 32 s on such a lock.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <store/settings.h>
#include <store/store_error.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Settings of the benchmark's own, in a fresh folder, with what killed writers left beside them.
class Leftovers {
public:
    Leftovers() {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-bench-XXXXXX");
        root = ::mkdtemp(pattern.data());
        settings.emplace(Settings::filePathFor(root.c_str(), nullptr));
        settings->saveSelection(1);
        leave();
    }
    ~Leftovers() { std::filesystem::remove_all(root); }
    // An empty lock file of Qt's settings class and a temporary file of the store's own writer.
    void leave() const {
        const std::filesystem::path& file = settings->path();
        std::ofstream(file.string() + ".lock");
        std::ofstream(file.string() + ".tmp-Ab12Cd") << "[index]\nind";
    }

    const SettingsFile& file() const { return *settings; }

private:
    std::filesystem::path root;
    // Made once the folder is.
    std::optional<SettingsFile> settings;
};

void settingsWriteBesideLeftovers(benchmark::State& state) {
    const Leftovers folder;
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.leave();
        state.ResumeTiming();
        folder.file().saveSelection(++value);
    }
}
BENCHMARK(settingsWriteBesideLeftovers)->Unit(benchmark::kMillisecond);

void settingsReadBesideLeftovers(benchmark::State& state) {
    const Leftovers folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(folder.file().savedSelection());
}
BENCHMARK(settingsReadBesideLeftovers)->Unit(benchmark::kMillisecond);

// Another holder of the file that does not let go: the write gives up with a message.
void settingsWriteHeldByAnother(benchmark::State& state) {
    const Leftovers folder;
    const int holder = ::open(folder.file().path().c_str(), O_RDONLY | O_CLOEXEC);
    ::flock(holder, LOCK_EX);
    for (auto _ : state) {
        try {
            folder.file().saveSelection(2);
            state.SkipWithError("wrote settings that another holds");
        } catch (const StoreError&) {
        }
    }
    ::close(holder);
}
BENCHMARK(settingsWriteHeldByAnother)->Unit(benchmark::kMillisecond)->Iterations(5);

// A settings file of 100 MB (a hole, which costs no disk): a read and a write are refused once its
// first kMaxFileBytes and one byte are read, where they read all of it before.
void settingsAccessOfOversizedFile(benchmark::State& state) {
    const Leftovers folder;
    if (::truncate(folder.file().path().c_str(), 100 * 1024 * 1024) != 0) {
        state.SkipWithError("cannot make the file large");
        return;
    }
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(folder.file().savedSelection());
        } catch (const StoreError&) {
            // Told at the first read only.
        }
        try {
            folder.file().saveSelection(2);
            state.SkipWithError("rewrote an oversized file");
        } catch (const StoreError&) {
        }
    }
}
BENCHMARK(settingsAccessOfOversizedFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
