// The editor opened on a stored schedule with the most day changes a schedule keeps, and saving
// it back into its slot with them and its hours. The goal: each under 20 ms.
#include "idle_seams.h"
#include "sample_schedule.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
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

// Shown and painted, as a user sees it before saving: the opening is written by then. Null when
// it is not shown.
std::unique_ptr<EditorWindow> shownEditor(RecordingDialogs& dialogs,
                                          const OneScheduleStore& folders) {
    auto window = makeEditor(dialogs, folders);
    window->editSlot(1);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}

void clickButton(EditorWindow& window, const char* name) {
    window.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Saved as loaded, or with the second cycle day given the first day's mode.
void saveBack(benchmark::State& state, bool changeOneDay) {
    const OneScheduleStore folders("Бригада 1", sampleSchedule(), everyDayChanged(), sampleHours());
    RecordingDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = shownEditor(dialogs, folders);
        if (!window) {
            state.SkipWithError("the editor was not shown");
            break;
        }
        if (changeOneDay) {
            clickButton(*window, "Button_next_day");
            auto* modes = window->findChild<QComboBox*>(QStringLiteral("ComboBox_rezh"));
            modes->setCurrentIndex(modes->currentIndex() == 0 ? 1 : 0);
            clickButton(*window, "Button_rasp_add");
        }
        dialogs.shown.clear();
        state.ResumeTiming();
        clickButton(*window, "Button_glob_ok");
        // The one message is the saved one; anything else is a failure.
        if (dialogs.shown.size() != 1) {
            state.SkipWithError(dialogs.shown.join('\n').toStdString().c_str());
            break;
        }
    }
}

void EditorSaveBack(benchmark::State& state) {
    saveBack(state, false);
}
BENCHMARK(EditorSaveBack)->Unit(benchmark::kMillisecond);

void EditorSaveBackOfOneChangedDay(benchmark::State& state) {
    saveBack(state, true);
}
BENCHMARK(EditorSaveBackOfOneChangedDay)->Unit(benchmark::kMillisecond);

} // namespace
