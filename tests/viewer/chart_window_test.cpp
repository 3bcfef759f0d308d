/*
 * Puts the chart window through keys, clicks and its controls and checks the result where it ends
 * up: in the chart shown, in the store read anew, in the main window, in the output of the smena
 * program and in PDF files read back. SetUp writes three schedules with one rota, and a test opens
 * the chart either from the main window or alone through makeChart, which fixes today's date.
 * Answers for menus and file dialogs are queued in the dialogs object before the key or click that
 * asks for them, since the dialog runs within that call.
 */
#include "viewer_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/absence_colors.h>
#include <store/schedule_store.h>
#include <support/pdf_tools.h>
#include <support/pixels.h>
#include <support/print_qstring.h>
#include <support/window_look_checks.h>
#include <viewer/calendar/chart_page.h>
#include <viewer/chart_window.h>

namespace {

// Slots 2, 5 and 7 hold the same rota from 10 June 2009: "день", "ночь", "отдых", "отдых"; in May
// 2010 it rests on 2, 3, 6, 7, ... 30, 31 May and works the night of 1 May and the day of 4 May.
class ChartWindowTest : public ViewerTest {
protected:
    // The gaps between the slots keep rows and slots apart: rows 0, 1 and 2 are slots 2, 5 and 7,
    // so taking one number for the other fails.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ViewerTest::SetUp());
        writeStore({2, 5, 7});
    }

    // The day is copied into the clock function, because the window may ask for it after this
    // function has returned.
    std::unique_ptr<ChartWindow> makeChart(std::chrono::year_month_day today = kToday) {
        return std::make_unique<ChartWindow>(dialogs, folder, store(), settings(),
                                             [today] { return today; });
    }
    ScheduleStore store() const { return ScheduleStore(toPath(storeDir.path())); }
    ScheduleEntry entryOf(int slot) const {
        for (const ScheduleEntry& entry : store().loadUsedSlots())
            if (entry.slot == slot)
                return entry;
        // A function that returns a value cannot use a fatal assertion; the exception ends the
        // test, and googletest reports it as a failure.
        throw std::logic_error("no such slot");
    }
    static QStringList rowNames(const ChartWindow& window) {
        QStringList names;
        for (const ChartRow& row : window.shownChart().rows)
            names << row.name;
        return names;
    }
    static void key(ChartWindow& window, Qt::Key pressed) {
        QTest::keyClick(window.chartWidget(), pressed);
    }

    // Handed to the windows that makeChart builds; as a member it outlives them, since they are
    // locals of the test body.
    RecentFolder folder;
};

TEST_F(ChartWindowTest, OpensOnceFromTheMainWindowWithEverySchedule) {
    auto main = makeMainWindow();
    main->FormActivate();
    click(*main, "Button_chart");
    click(*main, "Button_chart");

    const QList<ChartWindow*> charts = main->findChildren<ChartWindow*>();
    ASSERT_EQ(charts.size(), 1);
    const ChartWindow& chart = *charts.front();
    EXPECT_TRUE(chart.isVisible());
    EXPECT_NE(chart.minimumSize(), chart.maximumSize()) << "resizable";
    EXPECT_EQ(rowNames(chart), (QStringList{scheduleName(2), scheduleName(5), scheduleName(7)}));
    EXPECT_EQ(chart.windowTitle(), QStringLiteral("График смен — Май 2010"));
    EXPECT_EQ(chart.shownChart().period,
              (ChartPeriod{EncodeDate(2010, 5, 1), EncodeDate(2010, 5, 31)}));

    // A day changed in the chart shows in the main window's picture of that schedule.
    dialogs.menuAnswers = {QStringLiteral("ночь")};
    // The cursor starts on today's date in the first row, so Return acts on 15 May of slot 2, the
    // schedule the main window shows too.
    QTest::keyClick(charts.front()->chartWidget(), Qt::Key_Return);
    ASSERT_TRUE(main->shownView());
    EXPECT_EQ(main->shownView()->entry.slot, 2);
    EXPECT_EQ(main->shownView()->changes->modeOn(EncodeDate(2010, 5, 15)), 2);
}

// A day changed in the chart is this run's change like the picture's: the undo keys take it back
// in the chart and make it again in the main window.
TEST_F(ChartWindowTest, DayChangedInTheChartIsUndoneFromEitherWindow) {
    auto main = makeMainWindow();
    main->show();
    main->FormActivate();
    click(*main, "Button_chart");
    ChartWindow* chart = main->findChildren<ChartWindow*>().front();
    const TDateTime may15 = EncodeDate(2010, 5, 15);
    dialogs.menuAnswers = {QStringLiteral("ночь")};
    QTest::keyClick(chart->chartWidget(), Qt::Key_Return);
    ASSERT_EQ(store().readChanges(entryOf(2), dayNightRestSchedule()).modeOn(may15), 2);

    // Shortcuts reach only the active window, so each window is activated and waited for before
    // its keys are sent.
    const auto press = [](QWidget& window, QKeyCombination keys) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, keys.key(), keys.keyboardModifiers());
    };
    press(*chart, Qt::CTRL | Qt::Key_Z);
    EXPECT_TRUE(store().readChanges(entryOf(2), dayNightRestSchedule()).empty());
    // Cells count from 0 at the first day of the period, so 15 May is cell 14.
    EXPECT_FALSE(chart->shownChart().rows[0].cells[14].mode.changed);
    // What the chart took back is made again in the main window, which works only while both share
    // one history of changes; the open chart has to follow as well.
    press(*main, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(store().readChanges(entryOf(2), dayNightRestSchedule()).modeOn(may15), 2);
    EXPECT_TRUE(chart->shownChart().rows[0].cells[14].mode.changed);
    EXPECT_EQ(main->shownView()->changes->modeOn(may15), 2);
}

// smena's chart of the same store gives every row the same day by day: the mode, the letter, the
// change, the absence, and the same days free together.
TEST_F(ChartWindowTest, SmenasChartOfTheStoreMatchesTheWindow) {
    // Three kinds of change for the comparison: leave over two days of rest and a day shift, a
    // mode set on a day of rest, and a day left without a mode.
    store().setDayChanges(entryOf(2), EncodeDate(2010, 5, 2), EncodeDate(2010, 5, 4),
                          Absence::Leave);
    store().setDayChange(entryOf(5), EncodeDate(2010, 5, 6), std::uint16_t{1});
    store().setDayChange(entryOf(7), EncodeDate(2010, 5, 10), kNoMode);
    auto chart = makeChart();
    chart->show();
    const ChartView& view = chart->shownChart();

    QProcess smena;
    smena.start(QDir(qEnvironmentVariable("SMENOGRAD_BIN_DIR")).filePath(QStringLiteral("smena")),
                {QStringLiteral("--store=") + storeDir.path(), QStringLiteral("--chart"),
                 QStringLiteral("--json"), QStringLiteral("5"), QStringLiteral("2010")});
    ASSERT_TRUE(smena.waitForFinished(10000));
    ASSERT_EQ(smena.exitCode(), 0) << smena.readAllStandardError().toStdString();
    const QJsonObject json = QJsonDocument::fromJson(smena.readAllStandardOutput()).object();
    const QJsonArray days = json[QStringLiteral("days")].toArray();
    const QJsonArray schedules = json[QStringLiteral("schedules")].toArray();
    // The sizes are fatal checks, since the loops below use the count of one side to index the
    // other.
    ASSERT_EQ(schedules.size(), static_cast<qsizetype>(view.rows.size()));
    ASSERT_EQ(days.size(), static_cast<qsizetype>(view.days.size()));
    for (qsizetype d = 0; d < days.size(); ++d)
        EXPECT_EQ(days[d][QStringLiteral("free_together")].toBool(),
                  view.freeTogether[static_cast<std::size_t>(d)])
            << "day " << d + 1;
    for (qsizetype r = 0; r < schedules.size(); ++r) {
        const ChartRow& row = view.rows[static_cast<std::size_t>(r)];
        EXPECT_EQ(schedules[r][QStringLiteral("schedule")].toString(), row.name);
        const QJsonArray cells = schedules[r][QStringLiteral("days")].toArray();
        ASSERT_EQ(cells.size(), static_cast<qsizetype>(row.cells.size()));
        for (qsizetype d = 0; d < cells.size(); ++d) {
            SCOPED_TRACE(testing::Message() << row.name.toStdString() << ", day " << d + 1);
            const ChartCell& cell = row.cells[static_cast<std::size_t>(d)];
            const QJsonValue absence = cells[d][QStringLiteral("absence")];
            // toString() gives an empty text for a value that is not a string, so a day without an
            // absence matches QString().
            EXPECT_EQ(absence.toString(), cell.mode.absence
                                              ? QString::fromLatin1(kindOf(*cell.mode.absence).code)
                                              : QString());
            if (!cell.mode.absence) {
                EXPECT_EQ(cells[d][QStringLiteral("mode")].toInt(), cell.mode.mode);
            }
            EXPECT_EQ(cells[d][QStringLiteral("changed")].toBool(), cell.mode.changed);
            if (cell.mode.absence || cell.mode.mode != kNoMode) {
                EXPECT_EQ(cells[d][QStringLiteral("letter")].toString(), cell.text);
            }
        }
    }
    // Without a free day the comparison above would hold for two lists of nothing but false.
    EXPECT_TRUE(std::ranges::count(view.freeTogether, true) > 0) << "a fixture with free days";
}

// Arrows move the day cursor, past the month's ends into the next; Page Up and Down step months,
// Home comes back to today.
TEST_F(ChartWindowTest, KeysMoveTheDayCursorAndStepMonths) {
    auto chart = makeChart();
    chart->show();
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 5, 15));
    EXPECT_EQ(chart->cursorRow(), 0);

    key(*chart, Qt::Key_Right);
    // Three steps down from row 0 of three rows: the third has nowhere to go and leaves the cursor
    // on row 2.
    key(*chart, Qt::Key_Down);
    key(*chart, Qt::Key_Down);
    key(*chart, Qt::Key_Down);
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 5, 16));
    EXPECT_EQ(chart->cursorRow(), 2) << "kept on the last row";
    key(*chart, Qt::Key_Up);
    EXPECT_EQ(chart->cursorRow(), 1);

    key(*chart, Qt::Key_PageDown);
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 6, 16));
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("График смен — Июнь 2010"));
    // Fifteen steps lead from 16 to 1 June; the sixteenth crosses to 31 May, and the chart has to
    // turn back to May with it.
    for (int day = 0; day < 16; ++day)
        key(*chart, Qt::Key_Left);
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 5, 31));
    EXPECT_EQ(chart->shownChart().period.first, EncodeDate(2010, 5, 1));
    // 31 May becomes 30 April, and from there 30 March: the shortened day is carried on, not the
    // 31 the cursor started from.
    key(*chart, Qt::Key_PageUp);
    key(*chart, Qt::Key_PageUp);
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 3, 30))
        << "the day of April, which has no 31st";

    key(*chart, Qt::Key_Home);
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 5, 15));
    EXPECT_EQ(chart->shownChart().period.first, EncodeDate(2010, 5, 1));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A quarter wider than the window scrolls with the cursor.
TEST_F(ChartWindowTest, LongPeriodScrollsWithTheCursor) {
    auto chart = makeChart();
    chart->resize(640, 420);
    chart->show();
    control<QComboBox>(*chart, "spanList")->setCurrentIndex(2);
    chart->reload();
    auto* scroll = control<QScrollArea>(*chart, "chartScroll");
    // Makes sure that there is something to scroll; otherwise the cursor would be in sight
    // whatever the keys did.
    ASSERT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    const auto cursorInSight = [&] {
        // The column is the distance from 1 April, where the quarter starts: 15 May is column 44.
        // The cell is mapped to the viewport, so its place there changes as the chart scrolls.
        const QRectF cell = chart->shownGeometry().cell(
            chart->cursorRow(), static_cast<int>(chart->cursorDate() - EncodeDate(2010, 4, 1)));
        const QRect shown(chart->chartWidget()->mapTo(scroll->viewport(), cell.topLeft().toPoint()),
                          cell.size().toSize());
        return scroll->viewport()->rect().contains(shown);
    };
    EXPECT_TRUE(cursorInSight());
    for (int day = 0; day < 40; ++day)
        key(*chart, Qt::Key_Right);
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 6, 24));
    EXPECT_TRUE(cursorInSight());
    // Eighty days back from 24 June is 5 April, near the other end of the same quarter, so the
    // chart has to scroll back.
    for (int day = 0; day < 80; ++day)
        key(*chart, Qt::Key_Left);
    EXPECT_TRUE(cursorInSight());
}

// The cursor goes no further than the calendar's first and last days, by day and by period.
TEST_F(ChartWindowTest, CursorStaysWithinTheCalendarsYears) {
    using namespace std::chrono;
    // A start two days from an end of the calendar, the keys that lead towards that end and the
    // day where the cursor must stop.
    struct Edge {
        year_month_day today;
        Qt::Key day;
        Qt::Key period;
        TDateTime last;
    };
    for (const Edge& edge :
         {Edge{year{1} / January / 3, Qt::Key_Left, Qt::Key_PageUp, EncodeDate(1, 1, 1)},
          Edge{year{9999} / December / 29, Qt::Key_Right, Qt::Key_PageDown,
               EncodeDate(9999, 12, 31)}})
        for (const int span : {0, 1, 2}) {
            SCOPED_TRACE(span);
            auto chart = makeChart(edge.today);
            control<QComboBox>(*chart, "spanList")->setCurrentIndex(span);
            // The period key is tried before and after the day steps, with no further period
            // beyond the edge to go to. Twenty day steps are far more than the two days left, so
            // the surplus has to be ignored.
            key(*chart, edge.period);
            for (int step = 0; step < 20; ++step)
                key(*chart, edge.day);
            key(*chart, edge.period);
            EXPECT_EQ(chart->cursorDate(), edge.last);
            EXPECT_LE(chart->shownChart().period.first, edge.last);
            EXPECT_GE(chart->shownChart().period.last, edge.last);
        }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

// Enter on the cursor's cell, or a click on a cell, gives the calendar's day menu for that
// schedule and day, and the choice is stored for that schedule alone.
TEST_F(ChartWindowTest, DayMenuChangesTheScheduleOfTheRow) {
    auto chart = makeChart();
    chart->show();
    key(*chart, Qt::Key_Down);
    dialogs.menuAnswers = {QStringLiteral("день")};
    key(*chart, Qt::Key_Return);

    ASSERT_EQ(dialogs.menus.size(), 1u);
    EXPECT_EQ(dialogs.menus[0].front().text, QStringLiteral("15 мая 2010 — отдых по графику"));
    const TDateTime may15 = EncodeDate(2010, 5, 15);
    EXPECT_EQ(store().readChanges(entryOf(5), dayNightRestSchedule()).modeOn(may15), 1);
    EXPECT_TRUE(store().readChanges(entryOf(2), dayNightRestSchedule()).empty());
    const ChartCell& cell = chart->shownChart().rows[1].cells[14];
    EXPECT_TRUE(cell.mode.changed);
    EXPECT_EQ(cell.text, QStringLiteral("д"));

    // Row 2 is slot 7 and column 19 is 20 May. The geometry uses the chart widget's own
    // coordinates, so the centre can be clicked as it is; the click moves the cursor there too.
    const QRectF may20 = chart->shownGeometry().cell(2, 19);
    dialogs.menuAnswers = {QStringLiteral("без режима")};
    QTest::mouseClick(chart->chartWidget(), Qt::LeftButton, {}, may20.center().toPoint());
    EXPECT_EQ(
        store().readChanges(entryOf(7), dayNightRestSchedule()).modeOn(EncodeDate(2010, 5, 20)),
        kNoMode);
    EXPECT_EQ(chart->cursorRow(), 2);
    EXPECT_EQ(chart->cursorDate(), EncodeDate(2010, 5, 20));

    // Leave, in the colour the user chose for it.
    writeAbsenceColor(settings(), Absence::Leave, makeColor(9, 99, 199));
    auto again = makeChart();
    again->show();
    dialogs.menuAnswers = {QStringLiteral("отпуск")};
    key(*again, Qt::Key_Return);
    EXPECT_EQ(store().readChanges(entryOf(2), dayNightRestSchedule()).absenceOn(may15),
              Absence::Leave);
    const ChartCell& leave = again->shownChart().rows[0].cells[14];
    EXPECT_EQ(leave.colour, makeColor(9, 99, 199));
    EXPECT_EQ(leave.text, QStringLiteral("О"));
    // Recoloured meanwhile, as the main window's legend does it.
    writeAbsenceColor(settings(), Absence::Leave, makeColor(200, 99, 9));
    again->reload();
    EXPECT_EQ(again->shownChart().rows[0].cells[14].colour, makeColor(200, 99, 9));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Rows hidden and moved are shown so when the chart opens again, in another run.
TEST_F(ChartWindowTest, ChosenRowsAreKeptBetweenRuns) {
    {
        // The window is destroyed at the end of the block, so what the second one shows can only
        // come from what was saved.
        auto chart = makeChart();
        auto* rows = control<QListWidget>(*chart, "rowList");
        ASSERT_EQ(rows->count(), 3);
        rows->item(0)->setCheckState(Qt::Unchecked);
        // The last row moves up one place, which makes the order 2, 7, 5. The hidden row keeps its
        // place in the list and is left out of the chart alone.
        rows->setCurrentRow(2);
        click(*chart, "upButton");
        EXPECT_EQ(rowNames(*chart), (QStringList{scheduleName(7), scheduleName(5)}));
    }
    auto again = makeChart();
    EXPECT_EQ(rowNames(*again), (QStringList{scheduleName(7), scheduleName(5)}));
    auto* rows = control<QListWidget>(*again, "rowList");
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(rows->item(0)->text(), scheduleName(2));
    EXPECT_EQ(rows->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(rows->item(1)->text(), scheduleName(7));
}

// A changed day and leave on both schedules count as the store has them.
TEST_F(ChartWindowTest, FreeTogetherListsTheDaysOfTheMonth) {
    writeStore({2, 5});
    // Slot 5 now works on 2 May, so that day of rest drops out of the list, while 4 May, a working
    // day of the rota, comes in because both schedules are on leave.
    store().setDayChange(entryOf(5), EncodeDate(2010, 5, 2), std::uint16_t{1});
    for (const int slot : {2, 5})
        store().setDayChange(entryOf(slot), EncodeDate(2010, 5, 4), Absence::Leave);
    auto chart = makeChart();
    click(*chart, "freeDaysButton");
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("Вместе свободны (Май 2010): 3, 4, 6, 7, 10, 11, 14, 15, "
                                         "18, 19, 22, 23, 26, 27, 30, 31 мая.")});
}

// The saved page is white paper with the cells in their modes' colours and the row of the days
// free together, where the layout of the page puts them.
TEST_F(ChartWindowTest, PdfRendersBackWithTheCellColours) {
    store().setDayChange(entryOf(5), EncodeDate(2010, 5, 3), std::uint16_t{1});
    auto chart = makeChart();
    const QString pdf = path(QStringLiteral("график.pdf"));
    dialogs.fileAnswers = {pdf};
    click(*chart, "savePdfButton");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();

    const QImage page = pdfPage(pdf, dir.path());
    ASSERT_FALSE(page.isNull());
    const ChartView& view = chart->shownChart();
    // The layout is worked out again with the rendered image as its target, so toTarget() gives
    // pixels of that image.
    const ChartPageLayout layout = chartPageLayout(QRectF(page.rect()), chart->chartTitle(), view);
    // Inside the cell's lower left, clear of its letter and its mark.
    const auto colourOf = [&](int row, int day) {
        const QRectF cell = layout.chart.cell(row, day);
        return fromQColor(page.pixelColor(
            layout.toTarget(cell.topLeft() + QPointF(cell.width() * 0.15, cell.height() * 0.8))
                .toPoint()));
    };
    const rasprec rota = dayNightRestSchedule();
    struct Expected {
        int row;
        int day;
        TColor colour;
    };
    // Row 3 lies below the three schedules and shows the days free together. By the rota 1 May is
    // a night, 3 May rest and 4 May a day shift. The change above makes 3 May a day shift in row
    // 1, which is why that day is white in row 3, while 6 May, rest in the three rows, is
    // coloured.
    for (const Expected& e :
         {Expected{0, 0, rota.modes[1].color}, Expected{0, 3, rota.modes[0].color},
          Expected{0, 2, rota.modes[2].color}, Expected{1, 2, rota.modes[0].color},
          Expected{2, 2, rota.modes[2].color}, Expected{3, 5, kChartFreeColor},
          Expected{3, 2, kWhite}, Expected{3, 0, kWhite}})
        EXPECT_LT(colourDistance(colourOf(e.row, e.day), e.colour), 3 * 10 * 10)
            << "row " << e.row << " day " << e.day + 1;
    EXPECT_EQ(fromQColor(page.pixelColor(3, 3)), kWhite);
    const QString text = pdfText(pdf);
    // A4 on its side is 297 by 210 mm, which at 72 points to the inch is 842 by 595.
    EXPECT_TRUE(
        runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("842 x 595 pts (A4)")));
    EXPECT_TRUE(text.contains(QStringLiteral("График смен — Май 2010"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Норма часов")));
    EXPECT_TRUE(text.contains(QStringLiteral("вместе свободны")));
}

TEST_F(ChartWindowTest, EveryTextOfTheChartWindowFitsItsControl) {
    auto chart = makeChart();
    chart->show();
    // The controls are looked up by name, so one added to the window with a text has to be added
    // to this list.
    expectTextsFit(*chart, {"spanList", "previousButton", "nextButton", "todayButton",
                            "periodLabel", "hoursCheck", "rowsLabel", "upButton", "downButton",
                            "freeDaysButton", "printButton", "savePdfButton", "closeButton"});
}

TEST_F(ChartWindowTest, PrintsOneA4PageOnItsSide) {
    auto chart = makeChart();
    const QString printed = path(QStringLiteral("печать.pdf"));
    // The print goes to a file at this path, so the page can be examined like the saved one.
    dialogs.printAnswers = {printed};
    click(*chart, "printButton");

    ASSERT_EQ(dialogs.printLayouts.size(), 1u);
    EXPECT_EQ(dialogs.printLayouts[0].pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialogs.printLayouts[0].orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const QString info = runTool(QStringLiteral("pdfinfo"), {printed});
    // The spaces are pdfinfo's own padding and have to match exactly.
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();
    EXPECT_TRUE(pdfText(printed).contains(scheduleName(7)));
}

} // namespace
