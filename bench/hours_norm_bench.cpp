// "часы и норма" as the user opens it: a click on the viewer's main window's button until the new
// window's bars have been painted on the screen, for a 16-day cycle over seven modes with working
// times and 1,000 day changes, every day of the year shown among them. The goal: within 50 ms of
// the click.
#include "shown_main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <platform/qt_text.h>
#include <platform/up_down.h>
#include <store/colors.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <viewer/hours_norm_window.h>
#include <viewer/main_window.h>

namespace {

constexpr int kYear = 2026;
constexpr std::size_t kChanges = 1000;
constexpr std::chrono::year_month_day kToday{std::chrono::year{kYear}, std::chrono::May,
                                             std::chrono::day{15}};

rasprec sixteenDays() {
    rasprec schedule;
    schedule.startdate = EncodeDate(kYear - 1, 12, 28);
    schedule.cyclelen = 16;
    schedule.cycle = {1, 1, 2, 2, 3, 4, 5, 5, 6, 6, 7, 4, 1, 2, 3, 4};
    for (int mode = 1; mode <= 7; ++mode)
        schedule.modes[static_cast<std::size_t>(mode - 1)] =
            makeMode("смена " + std::to_string(mode), makeColor(30 * mode, 200 - 20 * mode, 90));
    schedule.modecount = 7;
    return schedule;
}

ScheduleHours workingTimes() {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 20 * 60, .breakMinutes = 60};
    hours.modes[1] = WorkingTime{.start = 20 * 60, .end = 8 * 60, .breakMinutes = 60};
    hours.modes[4] = WorkingTime{.start = 8 * 60, .end = 8 * 60, .breakMinutes = 120};
    hours.modes[5] = WorkingTime{.start = 9 * 60, .end = 18 * 60, .breakMinutes = 60};
    hours.period = AccountingPeriod::Quarter;
    return hours;
}

// One change a day from the year before the one shown, every day of the year shown among them.
DayChanges changesAroundTheYear() {
    DayChanges changes;
    const TDateTime first = EncodeDate(kYear - 1, 1, 1);
    for (std::size_t k = 0; k < kChanges; ++k)
        changes.append(first + static_cast<double>(k), static_cast<std::uint16_t>(k % 7 + 1));
    return changes;
}

// Counts the paints of the hours window's bars, which come last in the window.
class BarsPaints : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("hoursBars"))
            ++paints;
        return false;
    }
};

void HoursWindowClick(benchmark::State& state) {
    const OneScheduleStore folders("Бригада 1", sixteenDays(), changesAroundTheYear(),
                                   workingTimes());
    ShownMainWindow shown(folders.settings(), folders.storePath(), [] { return kToday; });
    if (!shown.open(state))
        return;
    MainWindow& window = shown.window;
    window.findChild<UpDown*>(QStringLiteral("UpDown_year"))->setPosition(kYear);
    auto* button = window.findChild<QPushButton*>(QStringLiteral("Button_hours"));
    BarsPaints counter;
    qApp->installEventFilter(&counter);
    for (auto _ : state) {
        const int paintsBefore = counter.paints;
        QTest::mouseClick(button, Qt::LeftButton);
        while (counter.paints == paintsBefore)
            QCoreApplication::processEvents();
        state.PauseTiming();
        delete window.findChild<HoursNormWindow*>();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&counter);
    shown.failOnMessage(state);
}
BENCHMARK(HoursWindowClick)->Unit(benchmark::kMillisecond);

} // namespace
