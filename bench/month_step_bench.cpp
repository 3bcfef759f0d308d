// A month step as the user makes it: a click on "-->" in the viewer's main window until the
// calendar picture has been painted on the screen, beside one computation and drawing of the
// picture without a window. The goals: a click within 1.3 times the drawing, and a click with
// the most day changes a schedule keeps (MonthStepClick/20000) within 1.2 times one without
// (MonthStepClick/0). Those changes end before the first month shown, so that the step pays for
// having them, not for drawing their marks (calendar_bench measures that).
#include "sample_schedule.h"
#include "shown_main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <platform/canvas.h>
#include <platform/dialogs.h>
#include <platform/picture_box.h>
#include <platform/production_calendar_loader.h>
#include <platform/qt_text.h>
#include <platform/shell.h>
#include <store/colors.h>
#include <store/day_changes.h>
#include <store/kept_changes.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <thread>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/view.h>
#include <viewer/main_window.h>

namespace {

const QString kName = QStringLiteral("Бригада 1");
constexpr std::chrono::year_month_day kToday{std::chrono::year{2010}, std::chrono::May,
                                             std::chrono::day{15}};

// Counts the paint events that a control receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One change a day, the last on the eve of the first month shown.
DayChanges changesBeforeTheShownMonths(std::size_t count) {
    const rasprec schedule = sampleSchedule();
    const TDateTime last = EncodeDate(2010, 3, 31);
    DayChanges changes;
    for (std::size_t before = count; before > 0; --before)
        changes.append(last + 1 - static_cast<double>(before),
                       static_cast<std::uint16_t>(before % schedule.modecount + 1));
    return changes;
}

// The store of the clicks' schedule with that many day changes.
class BenchFolders : public OneScheduleStore {
public:
    explicit BenchFolders(std::size_t changeCount)
        : OneScheduleStore(toUtf8(kName), sampleSchedule(),
                           changesBeforeTheShownMonths(changeCount)) {
        // The viewer reads a file just written at every step; the user steps long after.
        if (changeCount > 0)
            std::this_thread::sleep_for(KeptChanges::kClockStep);
    }
};

void waitForPaint(const PaintCounter& counter, int paintsBefore) {
    while (counter.paints == paintsBefore)
        QCoreApplication::processEvents();
}

void MonthStepClick(benchmark::State& state) {
    const BenchFolders folders(static_cast<std::size_t>(state.range(0)));
    ShownMainWindow shown(folders.settings(), folders.storePath(), [] { return kToday; });
    if (!shown.open(state))
        return;
    MainWindow& window = shown.window;
    auto* picture = window.findChild<PictureBox*>(QStringLiteral("Img"));
    auto* right = window.findChild<QPushButton*>(QStringLiteral("Button_rasp_right"));
    PaintCounter counter;
    picture->installEventFilter(&counter);
    waitForPaint(counter, 0);
    for (auto _ : state) {
        const int paintsBefore = counter.paints;
        QTest::mouseClick(right, Qt::LeftButton);
        waitForPaint(counter, paintsBefore);
    }
    shown.failOnMessage(state);
}
BENCHMARK(MonthStepClick)
    ->Arg(0)
    ->Arg(static_cast<std::int64_t>(kMaxDayChanges))
    ->Unit(benchmark::kMicrosecond);

// The same months as the clicks, with the same calendar's holidays, on a canvas of the picture's
// size.
void ComputeAndDraw(benchmark::State& state) {
    const rasprec schedule = sampleSchedule();
    const BenchFolders folders(0);
    const ProductionCalendar calendar =
        loadProductionCalendar(CalendarCountry::Russia, toPath(folders.storePath()));
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    Canvas canvas(picture);
    int step = 0;
    for (auto _ : state) {
        DrawView(canvas,
                 computeView(schedule, {}, kName, 1 + step % 12, 2010 + step / 12, calendar));
        benchmark::DoNotOptimize(picture.constBits());
        ++step;
    }
}
BENCHMARK(ComputeAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
