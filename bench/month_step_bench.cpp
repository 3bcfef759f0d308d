// A month step as the user makes it: a click on "-->" in the viewer's main window until the
// calendar picture has been painted on the screen, beside one computation and drawing of the
// picture without a window. The goal is a click within 1.5 times the drawing.
#include "sample_schedule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <platform/canvas.h>
#include <platform/dialogs.h>
#include <platform/picture_box.h>
#include <platform/qt_text.h>
#include <platform/shell.h>
#include <store/colors.h>
#include <store/schedule_store.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/view.h>
#include <viewer/main_window.h>

namespace {

const QString kName = QStringLiteral("Бригада 1");
constexpr std::chrono::year_month_day kToday{std::chrono::year{2010}, std::chrono::May,
                                             std::chrono::day{15}};

// A dialog during a step means the step failed; the benchmark reports it instead of a time.
class RecordingDialogs : public Dialogs {
public:
    void message(QWidget*, const QString& text) override { shown << text; }
    void error(QWidget*, const QString& text) override { shown << text; }
    bool confirm(QWidget*, const QString& text) override {
        shown << text;
        return false;
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> askText(QWidget*, const QString& title, const QString&,
                                   const QString&) override {
        shown << title;
        return std::nullopt;
    }
    std::optional<DateRangeChoice> chooseDateRange(QWidget*, const DateRangeRequest&) override {
        return std::nullopt;
    }
    std::optional<std::size_t> chooseMenuItem(QWidget*, QPoint,
                                              const std::vector<MenuItem>&) override {
        return std::nullopt;
    }
    void print(QWidget*, const PrintJob&) override {}

    QStringList shown;
};

class IdleShell : public Shell {
public:
    void startDetached(const QString&) override {}
    void openUrl(const QString&) override {}
};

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

// A store of one schedule and settings of their own, so that the user's are never touched.
class BenchFolders {
public:
    BenchFolders() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("settings"))));
        QDir(root.path()).mkdir(QStringLiteral("store"));
        ScheduleStore(toPath(storePath()))
            .AddSchedule(toUtf8(kName), sampleSchedule(), [](const std::string&) {});
    }
    QString storePath() const { return root.filePath(QStringLiteral("store")); }

private:
    QTemporaryDir root;
};

void waitForPaint(const PaintCounter& counter, int paintsBefore) {
    while (counter.paints == paintsBefore)
        QCoreApplication::processEvents();
}

void MonthStepClick(benchmark::State& state) {
    const BenchFolders folders;
    RecordingDialogs dialogs;
    IdleShell shell;
    MainWindow window(
        dialogs, shell, [] { return kToday; }, QDir(folders.storePath()), folders.storePath());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    window.FormActivate();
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
    if (!dialogs.shown.isEmpty())
        state.SkipWithError(toUtf8(dialogs.shown.first()).c_str());
}
BENCHMARK(MonthStepClick)->Unit(benchmark::kMicrosecond);

// The same months as the clicks, on a canvas of the picture's size.
void ComputeAndDraw(benchmark::State& state) {
    const rasprec schedule = sampleSchedule();
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    Canvas canvas(picture);
    int step = 0;
    for (auto _ : state) {
        DrawView(canvas, computeView(schedule, kName, 1 + step % 12, 2010 + step / 12));
        benchmark::DoNotOptimize(picture.constBits());
        ++step;
    }
}
BENCHMARK(ComputeAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
