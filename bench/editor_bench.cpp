// The editor opened on a stored schedule with the most day changes a schedule keeps, and saving
// it back into its slot with them and its hours. The goal: each under 20 ms.
#include "idle_seams.h"
#include "sample_schedule.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <editor/editor_window.h>
#include <memory>
#include <platform/qt_text.h>
#include <store/day_changes.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <store/working_times.h>

namespace {

constexpr std::chrono::year_month_day kToday{std::chrono::year{2010}, std::chrono::May,
                                             std::chrono::day{15}};

DayChanges everyDayChanged() {
    const rasprec schedule = sampleSchedule();
    DayChanges changes;
    for (std::size_t day = 0; day < kMaxDayChanges; ++day)
        changes.append(schedule.startdate + static_cast<double>(day),
                       static_cast<std::uint16_t>(day % (schedule.modecount + 1u)));
    return changes;
}

ScheduleHours sampleHours() {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 17 * 60, .breakMinutes = 60};
    hours.modes[1] = WorkingTime{.start = 20 * 60, .end = 8 * 60, .breakMinutes = 30};
    return hours;
}

std::unique_ptr<EditorWindow> makeEditor(RecordingDialogs& dialogs,
                                         const OneScheduleStore& folders) {
    return std::make_unique<EditorWindow>(
        dialogs, [] { return kToday; }, folders.settings(), QDir(folders.storePath()));
}

void EditorLoad(benchmark::State& state) {
    const OneScheduleStore folders("Бригада 1", sampleSchedule(), everyDayChanged(), sampleHours());
    RecordingDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = makeEditor(dialogs, folders);
        state.ResumeTiming();
        if (!window->editSlot(1)) {
            state.SkipWithError(dialogs.shown.join('\n').toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(EditorLoad)->Unit(benchmark::kMillisecond);

void EditorSaveBack(benchmark::State& state) {
    const OneScheduleStore folders("Бригада 1", sampleSchedule(), everyDayChanged(), sampleHours());
    RecordingDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = makeEditor(dialogs, folders);
        window->editSlot(1);
        auto* save = window->findChild<QPushButton*>(QStringLiteral("Button_glob_ok"));
        dialogs.shown.clear();
        state.ResumeTiming();
        save->click();
        // The one message is the saved one; anything else is a failure.
        if (dialogs.shown.size() != 1) {
            state.SkipWithError(dialogs.shown.join('\n').toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(EditorSaveBack)->Unit(benchmark::kMillisecond);

} // namespace
