/*
 * Works the year window through its buttons, keys, wheel and tooltips and judges what it shows,
 * prints and saves. Many tests use makeYearWindow(), with a fixed schedule and fixed changes,
 * while others open the window from a main window over a written store. Answers of the file and
 * print dialogs are queued before the key or click that uses them, and what was asked is read back
 * afterwards. Saved pages are turned into images or text again, and cells are sampled at places
 * computed with the page's layout functions, so drawing is compared with the window's own year
 * view.
 */
#include "viewer_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <platform/palette.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <platform/up_down.h>
#include <store/schedule_store.h>
#include <store/texts.h>
#include <support/pdf_tools.h>
#include <support/pixels.h>
#include <support/print_qstring.h>
#include <support/small_filesystem.h>
#include <support/test_files.h>
#include <support/user_folders.h>
#include <support/window_look_checks.h>
#include <viewer/calendar/year_page.h>
#include <viewer/year_files.h>
#include <viewer/year_window.h>

namespace {

// The colon and the slash matter: window title and page must keep them, while the suggested file
// name has to replace them.
const QString kName = QStringLiteral("Бригада «Север»: ночь/день");

// From 1 January 2027: red, blue, yellow, yellow; two changes in January, two in August.
rasprec fourDayCycle() {
    // Day n of 2027, counted from 0, has entry n mod 4 of the cycle. As 365 = 91 * 4 + 1, mode 1
    // gets 92 days, mode 2 gets 91 and mode 3 gets 182, before any changes.
    return makeSchedule(EncodeDate(2027, 1, 1), {1, 2, 3, 3}, numberedModes(3));
}

// 10 January (n = 9) has mode 2 in the cycle and loses it; 11 January (n = 10) goes from mode 3 to
// mode 2. 5 and 6 August (n = 216 and 217) are set to the modes 1 and 2 they have anyway, yet
// count as changed. The totals become 92, 91 and 181 days, one day without a mode and four changed
// days.
DayChanges someChanges() {
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 10), kNoMode);
    changes.set(EncodeDate(2027, 1, 11), 2);
    changes.set(EncodeDate(2027, 8, 5), 1);
    changes.set(EncodeDate(2027, 8, 6), 2);
    return changes;
}

// A point of a day cell in an image of the page placed in the given rectangle: the cell's lower
// left, clear of the number in its middle and of the mark at its top right.
QPoint cellPoint(const QRectF& place, const QRectF& cell, double across, double down) {
    // One scale taken from the width serves both directions, so the place must have the page's
    // proportions, as yearPagePlace() gives it. The arguments across and down are fractions of the
    // cell: 0 is its left or top edge, 1 its right or bottom.
    const double scale = place.width() / kYearPageWidth;
    return QPointF(place.left() + (cell.left() + across * cell.width()) * scale,
                   place.top() + (cell.top() + down * cell.height()) * scale)
        .toPoint();
}

TColor pixelAt(const QImage& image, QPoint point) {
    return fromQColor(image.pixelColor(point));
}

// Tolerance for a sampled cell: 432, against 48 in windowColouredPixels(). A cell's sample may
// thus be further from its expected colour than a pixel that counts as window background.
constexpr int kNearColour = 3 * 12 * 12;
constexpr TColor kPaperWhite = makeColor(255, 255, 255);

// Paper takes no fill of the windows' colour.
int windowColouredPixels(const QImage& image) {
    // Looks at the whole image rather than at samples, since a stray patch anywhere on the paper
    // counts.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += colourDistance(pixelAt(image, {x, y}), kBackgroundColor) < 3 * 4 * 4;
    return count;
}

// TooSmallToCheck leaves out the corner sample, for pages drawn at window size; the fill of the
// cells is still compared.
enum class Marks { Checked, TooSmallToCheck };

// Every day of the months against its effective mode's colour, or the background without one,
// and the mark of changed days.
void expectCellsOfMonths(const QImage& image, const QRectF& place, const YearView& view,
                         std::initializer_list<int> months, YearPageLook look,
                         Marks marks = Marks::Checked) {
    // Months are given from 1 and stored from 0. The expected colours come from the view itself,
    // so this checks the drawing and not how the view was computed.
    for (const int month : months) {
        const YearPageMonth& shown = view.months[static_cast<std::size_t>(month - 1)];
        for (const CalendarDay& day : shown.model.days) {
            const DayMode& mode = day.mode;
            const QRectF cell = dayCellRect(view, month, day.day);
            // A day without a mode shows the page's background, which differs between screen and
            // paper.
            const TColor fill = mode.mode == kNoMode ? pageBackground(look) : cellColor(view, mode);
            EXPECT_LT(colourDistance(pixelAt(image, cellPoint(place, cell, 0.15, 0.8)), fill),
                      kNearColour)
                << "month " << month << ", day " << day.day;
            if (marks == Marks::TooSmallToCheck)
                continue;
            const TColor corner = pixelAt(image, cellPoint(place, cell, 0.88, 0.15));
            // The comparison works both ways: a changed day without its mark fails, and so does an
            // unchanged day with one.
            EXPECT_EQ(colourDistance(corner, dayNumberColor(fill)) < kNearColour, mode.changed)
                << "mark of month " << month << ", day " << day.day;
        }
    }
}

// Today in the year the window tests show, in a month none of the cell checks looks at.
constexpr std::chrono::year_month_day kYearToday{std::chrono::year{2027}, std::chrono::March,
                                                 std::chrono::day{17}};

class YearWindowTest : public ViewerTest {
protected:
    // The year may lie far from the schedule's start; the tests of the limits use 1, 2 and 9998.
    std::unique_ptr<YearWindow> makeYearWindow(int year) {
        auto window = std::make_unique<YearWindow>(
            dialogs, saveFolder, [] { return kYearToday; }, kName, fourDayCycle(), someChanges(),
            year);
        window->show();
        window->activateWindow();
        // Keys sent to the focus widget need an active window. The check is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    QString output(const QString& fileName) const { return path(fileName); }

    // Belongs to the fixture, so it outlives the windows that tests hold as locals and is shared
    // by all windows of one test.
    RecentFolder saveFolder;
};

TEST_F(YearWindowTest, WholeYearButtonOpensTheSelectedScheduleInTheSpinnersYear) {
    writeStore({1, 4});
    auto main = makeMainWindow();
    auto* button = control<QPushButton>(*main, "Button_glob_god");
    EXPECT_EQ(button->geometry(), QRect(8, 368, 75, 25));
    EXPECT_EQ(button->text(), QStringLiteral("весь год"));
    const auto* exit = control<QPushButton>(*main, "Button_exit");
    EXPECT_EQ(button->font(), exit->font());
    EXPECT_EQ(button->palette(), exit->palette());
    EXPECT_EQ(button->size(), exit->size());
    main->FormActivate();
    EXPECT_TRUE(button->isEnabled());
    // The list holds only used slots, so index 1 is the second of {1, 4}: the schedule of slot 4,
    // which the title below confirms.
    control<QComboBox>(*main, "ComboBox_rasp")->setCurrentIndex(1);
    control<UpDown>(*main, "UpDown_year")->setPosition(2031);
    // The year shows the schedule's stored changes.
    const ScheduleStore store(toPath(storeDir.path()));
    // Stored after the main window has loaded its list and before the click, so the change is seen
    // only if opening the year reads the store.
    store.setDayChange(store.loadUsedSlots()[1], EncodeDate(2031, 3, 1), kNoMode);

    click(*main, "Button_glob_god");
    const auto* year = main->findChild<YearWindow*>();
    ASSERT_NE(year, nullptr);
    EXPECT_TRUE(year->isVisible());
    // The year window is found as a child of the main window, yet it must be a window of its own
    // and not a part of it.
    EXPECT_TRUE(year->isWindow());
    EXPECT_EQ(year->windowTitle(), QStringLiteral("Бригада 4 — 2031"));
    EXPECT_EQ(year->shownYear().year, 2031);
    // 2031 has 365 days; the one set to kNoMode leaves 364 for the three modes.
    EXPECT_EQ(year->shownYear().daysPerMode[1] + year->shownYear().daysPerMode[2] +
                  year->shownYear().daysPerMode[3],
              364);
    EXPECT_EQ(year->shownYear().daysPerMode[kNoMode], 1);
    EXPECT_EQ(year->shownYear().changedDays, 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The year shows the hours as stored when it opened, and again when the legend of the main
// window sets a mode's working time.
TEST_F(YearWindowTest, YearShowsTheModesHoursAndFollowsANewWorkingTime) {
    writeStore({1});
    const ScheduleStore store(toPath(storeDir.path()));
    ScheduleHours hours;
    // Entry 0 holds mode 1, while hoursPerMode is indexed by the mode's number. From 8:00 to 20:00
    // less a break of 60 minutes makes the 11 hours a day expected below.
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 20 * 60, .breakMinutes = 60};
    store.writeHours(store.loadUsedSlots()[0], hours);
    auto main = makeMainWindow();
    main->show();
    main->FormActivate();
    click(*main, "Button_glob_god");
    const auto* year = main->findChild<YearWindow*>();
    ASSERT_NE(year, nullptr);
    const YearView& shown = year->shownYear();
    EXPECT_EQ(shown.hoursPerMode[1], shown.daysPerMode[1] * 11.0);
    // A mode without a working time has no hours at all, which is not the same as zero hours.
    EXPECT_EQ(shown.hoursPerMode[2], std::nullopt);

    // Both answers must be queued before the click: it opens the menu, whose chosen entry then
    // asks for the working time.
    dialogs.menuAnswers = {QStringLiteral("Время работы…")};
    // From 9:00 to 17:30 is 8.5 hours; the break is left at its default and takes nothing off.
    dialogs.workingTimeAnswers = {
        WorkingTimeChoice{WorkingTime{.start = 9 * 60, .end = 17 * 60 + 30}}};
    QTest::mouseClick(control<QWidget>(*main, "Img"), Qt::LeftButton, {},
                      main->shownView()->layout.legend[1].area.center());
    EXPECT_EQ(year->shownYear().hoursPerMode[1], shown.daysPerMode[1] * 11.0);
    EXPECT_EQ(year->shownYear().hoursPerMode[2], year->shownYear().daysPerMode[2] * 8.5);
    EXPECT_EQ(year->shownYear().hoursPerMode[3], std::nullopt);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The year window shows the holidays of the schedule's calendar and names one on pointing; a
// damaged hours file is told and the year shown without holidays and hours.
TEST_F(YearWindowTest, WholeYearShowsTheSchedulesHolidaysUnlessItsHoursFileIsDamaged) {
    writeStore({1});
    auto main = makeMainWindow();
    main->FormActivate();
    // Returns the first year window found under the main window, so an earlier one has to be
    // deleted before another is opened.
    const auto openYear = [&] {
        click(*main, "Button_glob_god");
        return main->findChild<YearWindow*>();
    };
    YearWindow* year = openYear();
    ASSERT_NE(year, nullptr);
    EXPECT_GT(year->shownYear().holidays, 0);
    EXPECT_TRUE(year->shownYear().lawHolidays); // 2010 is known from the law alone
    // Month and day count from 0 here: months[4] is May and days[8] its ninth day. The reference
    // points into the window's view and must not be used once that window is deleted.
    const CalendarDay& may9 = year->shownYear().months[4].model.days[8];
    ASSERT_EQ(may9.calendar.kind, DayKind::Holiday);
    QWidget* page = control<QWidget>(*year, "Img_year");
    const QRectF place = yearPagePlace(QRectF(page->rect()));
    const double scale = place.width() / kYearPageWidth;
    // The cell's centre is turned from page units into widget coordinates: scaled first, then
    // moved by the page's corner.
    const QPoint point =
        (place.topLeft() + dayCellRect(year->shownYear(), 5, 9).center() * scale).toPoint();
    // Sending the help event directly spares the wait for the pointer to rest on the cell.
    QHelpEvent help(QEvent::ToolTip, point, page->mapToGlobal(point));
    QApplication::sendEvent(page, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), toQString(may9.calendar.holiday));
    // Otherwise findChild() could return this window again instead of the one opened next.
    delete year;

    // Replaces the hours of slot 1 with a text that the store is expected to refuse.
    writeFileBytes(storeDir.filePath(QStringLiteral("rasp1.hrs")), "smenograd-hours 1\nweek 41\n");
    year = openYear();
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->shownYear().holidays, 0);
    EXPECT_FALSE(year->shownYear().lawHolidays);
    for (const std::optional<double>& hours : year->shownYear().hoursPerMode)
        EXPECT_EQ(hours, std::nullopt);
    // The damage is told exactly once, and the message names the file concerned.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("rasp1.hrs")));
}

TEST_F(YearWindowTest, WholeYearButtonIsDisabledWithoutSchedules) {
    auto main = makeMainWindow();
    main->FormActivate();
    EXPECT_FALSE(control<QPushButton>(*main, "Button_glob_god")->isEnabled());
    writeStore({2});
    // The store was filled behind the window's back, so the button changes only when the list is
    // read again.
    main->LoadScheduleList();
    EXPECT_TRUE(control<QPushButton>(*main, "Button_glob_god")->isEnabled());
}

TEST_F(YearWindowTest, ButtonsAndPageKeysStepTheYearAndStopAtTheEnds) {
    // One step above the lowest year, so a single click reaches the end.
    auto window = makeYearWindow(2);
    auto* back = control<QPushButton>(*window, "Button_year_left");
    auto* forward = control<QPushButton>(*window, "Button_year_right");

    click(*window, "Button_year_left");
    EXPECT_EQ(window->shownYear().year, 1);
    EXPECT_EQ(window->windowTitle(), kName + QStringLiteral(" — 1"));
    EXPECT_FALSE(back->isEnabled());
    // The key goes to the window and not to the button, so the limit must hold here too and not
    // just through the disabled button.
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_EQ(window->shownYear().year, 1);
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    EXPECT_EQ(window->shownYear().year, 2);
    EXPECT_TRUE(back->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_EQ(window->shownYear().year, 1);

    // The same at the upper end: one step reaches 9999, and a further Page Down must not leave it.
    auto last = makeYearWindow(9998);
    click(*last, "Button_year_right");
    EXPECT_EQ(last->shownYear().year, 9999);
    EXPECT_FALSE(control<QPushButton>(*last, "Button_year_right")->isEnabled());
    QTest::keyClick(last.get(), Qt::Key_PageDown);
    EXPECT_EQ(last->shownYear().year, 9999);
    // This button belongs to the first window, which stands at year 1; reaching the end in the
    // other window must not disable it.
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Over the page the wheel steps as the buttons do, a notch a year, and stops at the same ends.
TEST_F(YearWindowTest, WheelOverThePageStepsTheYearAndHomeShowsTodaysYear) {
    const auto wheel = [](const YearWindow& window, int angle) {
        QWidget* page = control<QWidget>(window, "Img_year");
        const QPointF point(page->rect().center());
        // The angle is in eighths of a degree, so 120 is one notch of a common wheel. A positive
        // angle goes back in time, a negative one forward.
        QWheelEvent event(point, page->mapToGlobal(point), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &event);
    };
    auto window = makeYearWindow(2027);
    wheel(*window, 120);
    EXPECT_EQ(window->shownYear().year, 2026);
    // Two notches in a single event make two steps, from 2026 to 2028.
    wheel(*window, -240);
    EXPECT_EQ(window->shownYear().year, 2028);
    // Half a notch changes nothing yet but is kept: together with the next half it makes 120 and
    // one step, to 2029.
    wheel(*window, -60);
    EXPECT_EQ(window->shownYear().year, 2028);
    wheel(*window, -60);
    EXPECT_EQ(window->shownYear().year, 2029);
    // Sent to whatever holds the focus, as a real key would be, so no control may keep Home for
    // itself. The year comes from the window's date callback, which answers 2027.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(window->shownYear().year, 2027);
    EXPECT_EQ(window->windowTitle(), kName + QStringLiteral(" — 2027"));

    auto first = makeYearWindow(1);
    wheel(*first, 120);
    EXPECT_EQ(first->shownYear().year, 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The page's legend cuts a long mode name with "…"; pointing at its line shows it whole.
TEST_F(YearWindowTest, CutModeNameIsWholeInItsLegendLinesTooltip) {
    const std::string longName = "дежурство по котельной номер два с 8.00 до 20.00 ч";
    std::vector<ModeSpec> modes = numberedModes(3);
    modes[1].name = longName;
    // Built directly because makeYearWindow() always uses the short names of numberedModes().
    YearWindow window(
        dialogs, saveFolder, [] { return kToday; }, kName,
        makeSchedule(EncodeDate(2027, 1, 1), {1, 2, 3, 3}, modes), someChanges(), 2027);
    window.show();
    QWidget* page = control<QWidget>(window, "Img_year");
    const QRectF place = yearPagePlace(QRectF(page->rect()));
    const double scale = place.width() / kYearPageWidth;
    // Finds the middle of a legend line in page units, turns it into widget coordinates and asks
    // for the tooltip there.
    const auto pointAtLine = [&](int line) {
        const QPoint point = (place.topLeft() + legendLineRect(line).center() * scale).toPoint();
        QHelpEvent help(QEvent::ToolTip, point, page->mapToGlobal(point));
        QApplication::sendEvent(page, &help);
    };
    pointAtLine(1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromStdString(longName));
    for (const int line : {0, 2, 3}) { // short names and the changed days
        // The tooltip is brought up again first; without it there would be nothing for the next
        // line to take away.
        pointAtLine(1);
        pointAtLine(line);
        // Qt hides a tooltip after a short delay, so its going is waited for and not read at once.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << line;
    }
}

TEST_F(YearWindowTest, EscapeAndCloseButtonCloseTheWindow) {
    auto window = makeYearWindow(2027);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    auto other = makeYearWindow(2027);
    click(*other, "Button_close");
    EXPECT_FALSE(other->isVisible());
}

// The PDF is one A4 page on its side with real text: every month title and the name are found
// in it, and its cells show the effective modes' colours and the changed days' marks.
TEST_F(YearWindowTest, PdfHoldsTheYearAsTextAndColouredCells) {
    auto window = makeYearWindow(2027);
    // The answer has no suffix; the file is expected under the same name with .pdf added.
    dialogs.fileAnswers = {output(QStringLiteral("год"))};
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(dialogs.suggestedNames.size(), 1);
    // The colon and the slash of the name have each become "_", and the year follows the name.
    // Only the last part of the suggestion is compared, as it may carry a folder.
    EXPECT_EQ(QFileInfo(dialogs.suggestedNames[0]).fileName(),
              QStringLiteral("Бригада «Север»_ ночь_день 2027.pdf"));
    const QString pdf = output(QStringLiteral("год.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs.errors.join(' ').toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // The "-" makes pdftotext write to its standard output, so the text is read without another
    // file.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(kName)) << text.toStdString();
    for (const std::string_view month : kMonthNames)
        EXPECT_TRUE(text.contains(toQString(month) + QStringLiteral(" 2027"))) << month;
    // The legend counts the effective modes: 11 January is taken from mode 3 and left without
    // one; 10 January, 5 and 6 August keep the mode the cycle gives them.
    for (const char* line : {"режим1 — 92 дн.", "режим2 — 91 дн.", "режим3 — 181 дн.",
                             "без режима — 1 дн.", "изменённые дни — 4 дн."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;

    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();
    // A4 is 297 x 210 mm; at 72 points to 25.4 mm that is 841.9 x 595.3, which rounds to 842 x
    // 595.
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.toStdString();

    const QImage page = pdfPage(pdf, dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(pixelAt(page, {2, 2}), kPaperWhite);
    EXPECT_EQ(windowColouredPixels(page), 0);
    // January and August hold all four changes, so the marks are checked on changed and unchanged
    // days alike.
    expectCellsOfMonths(page, yearPagePlace(QRectF(page.rect())), window->shownYear(), {1, 8},
                        YearPageLook::Paper);
}

TEST_F(YearWindowTest, PrintingPaintsOneA4PageOnItsSide) {
    auto window = makeYearWindow(2027);
    const QString printed = output(QStringLiteral("печать.pdf"));
    // For the scripted printer the answer is a path: the page is painted into a PDF there, which
    // can then be examined as a saved one is.
    dialogs.printAnswers = {printed};
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);

    ASSERT_EQ(dialogs.printLayouts.size(), 1u);
    EXPECT_EQ(dialogs.printLayouts[0].pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialogs.printLayouts[0].orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const QString info = runTool(QStringLiteral("pdfinfo"), {printed});
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(kName + QStringLiteral(" — 2027"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Декабрь 2027")));
    // On white paper, as the PDF.
    const QImage page = pdfPage(printed, dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(windowColouredPixels(page), 0);
}

TEST_F(YearWindowTest, PrintingThatIsNotAvailableSaysSo) {
    auto window = makeYearWindow(2027);
    dialogs.printAnswers = {QString()};
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);

    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Печать недоступна.")});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(YearWindowTest, PictureIsThePageAt300Dpi) {
    auto window = makeYearWindow(2027);
    // The suffix in capitals must be accepted as it is: the picture is read back under exactly
    // this name.
    dialogs.fileAnswers = {output(QStringLiteral("год.PNG"))};
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    // value(0) gives an empty string when nothing was suggested, so the test fails here and does
    // not stop the program.
    EXPECT_EQ(QFileInfo(dialogs.suggestedNames.value(0)).suffix(), QStringLiteral("png"));
    const QImage picture(output(QStringLiteral("год.PNG")));
    ASSERT_FALSE(picture.isNull()) << dialogs.errors.join(' ').toStdString();
    // At 300 dots to 25.4 mm, 297 mm make 3507.9 pixels and 210 mm make 2480.3, rounded to 3508 x
    // 2480.
    EXPECT_EQ(picture.size(), QSize(3508, 2480));
    // The image stores whole dots per metre; 0.0254 metres to the inch turns them into dpi, and
    // the tolerance allows for the rounding.
    EXPECT_NEAR(picture.dotsPerMeterX() * 0.0254, 300, 0.5);
    // The screen's look, not the paper's.
    EXPECT_EQ(pixelAt(picture, {2, 2}), kBackgroundColor);
    // February and November have no changes, so this also demands that no mark appears in them.
    expectCellsOfMonths(picture, yearPagePlace(QRectF(picture.rect())), window->shownYear(),
                        {2, 11}, YearPageLook::Screen);
}

// A name chosen without the suffix gets the picture's one from the dialog, which asks about that
// name; the window writes exactly that file.
TEST_F(YearWindowTest, PictureNameWithoutSuffixGetsPng) {
    auto window = makeYearWindow(2027);
    dialogs.fileAnswers = {output(QStringLiteral("год"))};
    click(*window, "Button_save_picture");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_FALSE(QImage(output(QStringLiteral("год.png"))).isNull());
    EXPECT_FALSE(QFileInfo::exists(output(QStringLiteral("год"))));
}

TEST_F(YearWindowTest, EveryTextOfTheYearWindowFitsItsControl) {
    auto window = makeYearWindow(2027);
    expectTextsFit(*window,
                   {"Button_year_left", "Button_year_right", "Button_print", "Button_save_pdf",
                    "Button_save_picture", "Button_hours", "Button_close", "CheckBox_today"});
}

// Whether today's cell of the image shows the frame: the middle of its left side is nearer to the
// number's colour than to the cell's, and the same point of the day before is not.
bool showsTodaysFrame(const QImage& image, const QRectF& place, const YearView& view) {
    // Works on March alone, the month of kYearToday, whose entry in months is 2.
    const auto frameSide = [&](int day) {
        const QRectF cell = dayCellRect(view, 3, day);
        const TColor fill =
            cellColor(view, view.months[2].model.days[static_cast<std::size_t>(day - 1)].mode);
        // Half the frame's thickness, divided by the cell's width, puts the sample in the middle
        // of the frame's left side, halfway down the cell.
        const TColor pixel =
            pixelAt(image, cellPoint(place, cell, kTodayFrameUnits / 2 / cell.width(), 0.5));
        return isInk(pixel, dayNumberColor(fill), fill);
    };
    // A control sample: were the point taken wrongly and dark in any cell, the 16th would show it.
    // The helper therefore checks this itself and returns only the result for the 17th.
    EXPECT_FALSE(frameSide(16)) << "the day before today";
    return frameSide(17);
}

// The part of a printed page's image within the margins of the scripted printer, a PDF writer.
QRectF printedPart(const QImage& image, const QPageLayout& asked) {
    // The writer is never painted on; it only supplies the margins that such a writer has by
    // default for the page asked for.
    QBuffer unused;
    QPdfWriter writer(&unused);
    writer.setPageSize(asked.pageSize());
    writer.setPageOrientation(asked.orientation());
    const QRectF full = writer.pageLayout().fullRectPoints();
    const QRectF paint = writer.pageLayout().paintRectPoints();
    // Converts points into image pixels. For a sheet 842 points wide and an image of 1684 pixels
    // the scale is 2, so a margin of 10 points puts the printed part 20 pixels in.
    const double scale = image.width() / full.width();
    return {paint.topLeft() * scale, paint.size() * scale};
}

TEST_F(YearWindowTest, TodayIsFramedOnTheScreen) {
    auto window = makeYearWindow(2027);
    auto* page = control<QWidget>(*window, "Img_year");
    window->resize(1200, 900);
    // Lets the new size reach the layout before the page is grabbed.
    QApplication::processEvents();
    const QImage shown = page->grab().toImage();
    // The grab is in device pixels, so the widget's size is multiplied by the ratio before the
    // page is placed in it.
    const QRectF place =
        yearPagePlace(QRectF(QPointF(), QSizeF(page->size()) * page->devicePixelRatioF()));
    EXPECT_TRUE(showsTodaysFrame(shown, place, window->shownYear()));
    // The two views differ: the one on screen carries today's day, while shownYear() leaves it at
    // 0, meaning that no day is framed.
    EXPECT_EQ(window->onScreen().months[2].today, 17);
    EXPECT_EQ(window->shownYear().months[2].today, 0);
}

struct PaperCase {
    const char* label;
    Qt::KeyboardModifiers keys; // with the letter
    Qt::Key letter;
    const char* fileName;
    bool checked;
};

// GoogleTest finds this by the type's namespace and prints the row with it, where it would
// otherwise dump raw bytes. The ticked state is added because rows share a label.
void PrintTo(const PaperCase& row, std::ostream* out) {
    *out << row.label << (row.checked ? ", asked" : ", not asked");
}

class TodayOnPaper : public YearWindowTest, public ::testing::WithParamInterface<PaperCase> {};

// The box starts unticked; the printer, the PDF and the picture carry today's frame only with it
// ticked.
TEST_P(TodayOnPaper, IsFramedOnlyWhenTheBoxIsTicked) {
    const PaperCase& c = GetParam();
    auto window = makeYearWindow(2027);
    auto* box = control<QCheckBox>(*window, "CheckBox_today");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("отметить сегодня"));
    box->setChecked(c.checked);
    // The path is queued where the shortcut will look for it: Ctrl+P takes the print answers, both
    // shortcuts with S the file answers.
    const QString file = output(QString::fromUtf8(c.fileName));
    (c.letter == Qt::Key_P ? dialogs.printAnswers : dialogs.fileAnswers) = {file};
    QTest::keyClick(window.get(), c.letter, c.keys);
    ASSERT_TRUE(QFileInfo::exists(file)) << dialogs.errors.join(' ').toStdString();

    // A picture is read as it is, while a PDF, saved or printed, has to be rendered into an image
    // first.
    const QImage image =
        file.endsWith(QStringLiteral(".png")) ? QImage(file) : pdfPage(file, dir.path());
    ASSERT_FALSE(image.isNull());
    // A layout is recorded only when the printer was asked. The page then lies within the margins;
    // in the other cases it is placed in the whole image.
    const QRectF target = dialogs.printLayouts.empty()
                              ? QRectF(image.rect())
                              : printedPart(image, dialogs.printLayouts[0]);
    EXPECT_EQ(showsTodaysFrame(image, yearPagePlace(target), window->shownYear()), c.checked);
}

// Three outputs, each with the box unticked and ticked, so a frame that is always drawn fails as
// surely as one that is never drawn.
INSTANTIATE_TEST_SUITE_P(
    Table, TodayOnPaper,
    ::testing::Values(
        PaperCase{"printer", Qt::ControlModifier, Qt::Key_P, "печать.pdf", false},
        PaperCase{"printer", Qt::ControlModifier, Qt::Key_P, "печать.pdf", true},
        PaperCase{"PDF", Qt::ControlModifier, Qt::Key_S, "год.pdf", false},
        PaperCase{"PDF", Qt::ControlModifier, Qt::Key_S, "год.pdf", true},
        PaperCase{"picture", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S, "год.png", false},
        PaperCase{"picture", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S, "год.png", true}));

struct FileNameCase {
    const char* name;
    const char* suggested;
};

void PrintTo(const FileNameCase& row, std::ostream* out) {
    *out << row.name;
}

class SuggestedName : public ::testing::TestWithParam<FileNameCase> {};

// Characters that a file system or a desktop refuses become "_"; blanks and dots that would hide
// the file or that Windows drops are cut; a name left empty gives way to a word.
TEST_P(SuggestedName, ReplacesWhatFileNamesDoNotAllow) {
    EXPECT_EQ(suggestedFileName(QString::fromUtf8(GetParam().name), 2027, QStringLiteral("pdf")),
              QString::fromUtf8(GetParam().suggested));
}

// In the second row nine characters between the letters each become "_"; in the third the tab and
// the control character 0x7F do. The fourth loses its leading dots and the trailing ". .", and the
// last has nothing left, so "расписание" stands in.
INSTANTIATE_TEST_SUITE_P(Table, SuggestedName,
                         ::testing::Values(FileNameCase{"Бригада 1", "Бригада 1 2027.pdf"},
                                           FileNameCase{R"(a\b/c:d*e?f"g<h>i|j)",
                                                        "a_b_c_d_e_f_g_h_i_j 2027.pdf"},
                                           FileNameCase{"смена\tночь\x7f", "смена_ночь_ 2027.pdf"},
                                           FileNameCase{"..скрытое. .", "скрытое 2027.pdf"},
                                           FileNameCase{" . ", "расписание 2027.pdf"}));

struct UnwritableCase {
    const char* label;
    const char* fileName; // inside the test's folder
    const char* button;
};

void PrintTo(const UnwritableCase& row, std::ostream* out) {
    *out << row.label;
}

class UnwritableFile : public YearWindowTest,
                       public ::testing::WithParamInterface<UnwritableCase> {};

// A missing folder fails at once; a folder in the file's place fails at the rename. Either way
// the user is told which file, and nothing is left beside it.
TEST_P(UnwritableFile, GivesAMessageNamingTheFileAndLeavesNothing) {
    // These folders bear the names of the files to be saved. They are made before the snapshot, so
    // they belong to the expected state.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("занято.pdf")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("занято.png")));
    const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));
    // Listed in addition to the snapshot, with hidden entries, so that a leftover temporary file
    // or folder beside the target shows up.
    const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    auto window = makeYearWindow(2027);
    const QString target = output(QString::fromUtf8(GetParam().fileName));
    dialogs.fileAnswers = {target};

    click(*window, GetParam().button);

    ASSERT_EQ(dialogs.errors.size(), 1);
    // The message must carry the full path, not just the file's name.
    EXPECT_TRUE(dialogs.errors[0].contains(target)) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Не удалось сохранить файл")));
    EXPECT_EQ(snapshot(QDir(dir.path())), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

// The folder "нет" is never created, which makes the first row fail on opening; the other two meet
// a folder of the file's own name.
INSTANTIATE_TEST_SUITE_P(
    Table, UnwritableFile,
    ::testing::Values(UnwritableCase{"PDF into a missing folder", "нет/год.pdf", "Button_save_pdf"},
                      UnwritableCase{"PDF over a folder", "занято.pdf", "Button_save_pdf"},
                      UnwritableCase{"PNG over a folder", "занято.png", "Button_save_picture"}));

class FileOnAFullDisk : public YearWindowTest,
                        public ::testing::WithParamInterface<UnwritableCase> {};

// The page is far larger than the room left on the disk: the older file of that name stays as it
// was, nothing is left beside it, and the user is told.
TEST_P(FileOnAFullDisk, LeavesTheOlderFileAndSaysSo) {
    SmallFilesystem disk(64);
    // Not every machine lets a test mount a file system; there the test is skipped and gives the
    // reason.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNotMounted().toStdString();
    const QString target = disk.filePath(QString::fromUtf8(GetParam().fileName));
    const QByteArray older(6000, 'o');
    writeFileBytes(target, older);
    // The order matters: the older file needs its 6000 bytes before the room shrinks to 4096, and
    // the listing comes afterwards so that whatever fills the disk is part of the expected state.
    disk.leaveFree(4096);
    const QStringList entriesBefore = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden);
    auto window = makeYearWindow(2027);
    dialogs.fileAnswers = {target};

    click(*window, GetParam().button);

    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(
        dialogs.errors[0].startsWith(QStringLiteral("Не удалось сохранить файл «%1»").arg(target)))
        << dialogs.errors[0].toStdString();
    // Compared with == inside EXPECT_TRUE, so a failure prints the size and not thousands of
    // bytes.
    EXPECT_TRUE(readFileBytes(target) == older) << readFileBytes(target).size() << " bytes now";
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, FileOnAFullDisk,
                         ::testing::Values(UnwritableCase{"PDF", "год.pdf", "Button_save_pdf"},
                                           UnwritableCase{"PNG", "год.png",
                                                          "Button_save_picture"}));

// The save dialogs start in the documents folder, then where the last file went, in the next
// year window too; never in the store's folder, where the viewer runs.
TEST_F(YearWindowTest, SaveDialogsStartInDocumentsThenWhereTheLastFileWent) {
    const TestHome home(dir.path());
    // The store's folder becomes the working directory, so a dialog that merely started in the
    // current folder would be caught.
    const ScopedWorkingDirectory inStore(storeDir.path());
    const QString elsewhere = output(QStringLiteral("выгрузка"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeStore({1});
    auto main = makeMainWindow();
    main->FormActivate();
    const auto openYear = [&main] {
        click(*main, "Button_glob_god");
        return main->findChild<YearWindow*>();
    };
    // Used in the order of the clicks: the first picture is cancelled, then the PDF and the second
    // picture go to the other folder.
    dialogs.fileAnswers = {QString(), QDir(elsewhere).filePath(QStringLiteral("год")),
                           QDir(elsewhere).filePath(QStringLiteral("картинка"))};

    YearWindow* first = openYear();
    ASSERT_NE(first, nullptr);
    click(*first, "Button_save_picture");
    click(*first, "Button_save_pdf");
    // Deleting the first window lets findChild() return the second, and shows that the remembered
    // folder does not live in the window.
    delete first;
    YearWindow* second = openYear();
    ASSERT_NE(second, nullptr);
    click(*second, "Button_save_picture");

    // The cancelled dialog does not move the start, so the documents folder comes twice; the PDF
    // written next makes its folder the start of the third dialog.
    EXPECT_EQ(dialogs.startFolders, QStringList({home.documents, home.documents, elsewhere}));
    EXPECT_TRUE(QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("картинка.png"))));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

TEST_F(YearWindowTest, CancelledDialogsWriteNothing) {
    auto window = makeYearWindow(2027);
    const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));
    dialogs.fileAnswers = {QString(), QString()};
    click(*window, "Button_save_pdf");
    click(*window, "Button_save_picture");
    // Shows that both dialogs really were asked, so the unchanged folder is due to the cancelling
    // and not to clicks without effect.
    EXPECT_EQ(dialogs.fileDialogs, 2);
    EXPECT_EQ(snapshot(QDir(dir.path())), before);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The page fills as much of its widget as its proportions allow, whatever the window's size, at
// the screen's device pixel ratio (the suite runs once more at ratio 2).
TEST_F(YearWindowTest, PageScalesWithTheWindowAtTheScreensRatio) {
    auto window = makeYearWindow(2027);
    auto* page = control<QWidget>(*window, "Img_year");
    // The two shapes differ, about 1.35 and 1.71 in width to height, so the fit is tried on
    // windows of unlike proportions.
    for (const QSize size : {QSize(700, 520), QSize(1200, 700)}) {
        window->resize(size);
        QApplication::processEvents();
        const QImage shown = page->grab().toImage();
        const qreal ratio = page->devicePixelRatioF();
        EXPECT_EQ(shown.size(), page->size() * ratio);
        const QRectF place = yearPagePlace(QRectF(QPointF(), QSizeF(page->size()) * ratio));
        EXPECT_TRUE(
            qFuzzyCompare(place.width() / place.height(), kYearPageWidth / kYearPageHeight));
        // With the proportions fixed, the largest fit touches the full width or the full height of
        // the widget.
        EXPECT_TRUE(place.width() == shown.width() || place.height() == shown.height());
        expectCellsOfMonths(shown, place, window->shownYear(), {1}, YearPageLook::Screen,
                            Marks::TooSmallToCheck);
    }
}

} // namespace
