/*
 * Drives the viewer's main window through its own controls and checks what the user would see: the
 * list, the focus, the dialogs, the drawn picture and the files left behind. A test writes a store
 * and, where needed, settings, then makes the window and in most cases calls FormActivate, which
 * loads the list and draws. Dialogs and program starts end up in recorders of the fixture, so an
 * answer is set before the click that needs it and the record is read after. Pictures are compared
 * with expectedPicture, which is given the drawings made so far in their order.
 */
#include "viewer_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <ostream>
#include <platform/palette.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <platform/up_down.h>
#include <store/file_access.h>
#include <store/settings.h>
#include <store/texts.h>
#include <support/counting_style.h>
#include <support/store_worker.h>
#include <support/test_files.h>
#include <vector>
#include <viewer/calendar/view.h>

namespace {

// Looks the combo box up by its object name on each call, so a renamed control gives a null
// pointer here rather than a compile error. The other lookups below depend on object names in the
// same way.
QComboBox* scheduleList(const QWidget& window) {
    return window.findChild<QComboBox*>(QStringLiteral("ComboBox_rasp"));
}

// The index counts from zero: 4 is May and 11 is December. The tests hand the same zero-based
// number to expectedPicture.
int selectedMonth(const QWidget& window) {
    return window.findChild<QComboBox*>(QStringLiteral("ComboBox_month"))->currentIndex();
}

// Reads the text of the edit field instead of the spinner's position, so a test sees the year as
// the user does, and a spinner that failed to update its field would be noticed.
QString shownYear(const QWidget& window) {
    return window.findChild<QLineEdit*>(QStringLiteral("Edit_year"))->text();
}

// Sets the two controls and nothing more. The picture stays as it was until a view button or a
// month step is clicked, which OnlyTheViewButtonsRedraw relies on.
void setMonthAndYear(const QWidget& window, int monthIndex, int year) {
    window.findChild<QComboBox*>(QStringLiteral("ComboBox_month"))->setCurrentIndex(monthIndex);
    window.findChild<UpDown*>(QStringLiteral("UpDown_year"))->setPosition(year);
}

// Opens the schedule list as the user does and closes it again.
void dropDown(const QWidget& window) {
    // Opening the popup is what gives the window its chance to reload the list. Closing it at once
    // selects nothing, so the current item changes through a reload alone.
    QComboBox* list = scheduleList(window);
    list->showPopup();
    list->hidePopup();
}

// Goes past the Settings class to store values that it would not write itself, such as a string
// list where a number belongs. The QSettings object is a temporary, so it is destroyed, and its
// pending write flushed, before the function returns and the window reads the value.
void writeRawSetting(const QString& key, const QVariant& value) {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelvarix"),
              QStringLiteral("smenograd"))
        .setValue(key, value);
}

// Whether the control, as drawn, shows text in the group boxes' text colour.
bool showsTextColour(QWidget& control) {
    // Renders the control off screen, so the window need not be visible for this check.
    const QImage image = control.grab().toImage();
    const QColor text = toQColor(kTextColor);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Sums the three channel differences instead of asking for equality, because smoothed
            // glyph edges rarely have the exact colour. A pixel off by 9 in each channel sums to
            // 27 and counts; one off by 10 in each sums to 30 and does not.
            if (std::abs(pixel.red() - text.red()) + std::abs(pixel.green() - text.green()) +
                    std::abs(pixel.blue() - text.blue()) <
                30)
                return true;
        }
    return false;
}

} // namespace

// An empty store is a normal start: the index file is made, the user is told once, and the view
// buttons then do nothing and report no error.
TEST_F(ViewerTest, FirstActivationOnEmptyStoreCreatesIndexAndDrawsNothing) {
    auto window = makeMainWindow();
    // Taken before activation, so it is the picture with nothing drawn, and serves as the
    // reference at the end of the test.
    const QImage blank = picture(*window);
    window->FormActivate();

    EXPECT_EQ(dialogs.messages, QStringList{toQString(kFirstRunMessage)});
    // 3390 bytes are 30 slots of 113 bytes each. All of them are zero, so no slot is marked as
    // used.
    EXPECT_EQ(indexBytes(), QByteArray(3390, '\0'));
    EXPECT_TRUE(listItems(*window).isEmpty());
    EXPECT_FALSE(control<QPushButton>(*window, "Button_del_rasp")->isEnabled());
    EXPECT_TRUE(window->noSchedules());
    EXPECT_EQ(selectedMonth(*window), 4);
    EXPECT_EQ(shownYear(*window), QStringLiteral("2010"));
    EXPECT_EQ(window->focusWidget(), control<QPushButton>(*window, "Button_exit"));

    // The disabled button looks disabled, beside one that can be pressed.
    EXPECT_FALSE(showsTextColour(*control<QPushButton>(*window, "Button_del_rasp")));
    // The positive check gives the negative one above its meaning: if text were never drawn in
    // this colour, the disabled button would pass without looking disabled.
    EXPECT_TRUE(showsTextColour(*control<QPushButton>(*window, "Button_rasp_vibor")));

    // With no schedule to draw, both view buttons must leave the picture blank. The empty error
    // list shows that they return quietly instead of trying to read a schedule that is not there.
    click(*window, "Button_rasp_vibor");
    click(*window, "Button1smotr");
    EXPECT_EQ(picture(*window), blank);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Walks Qt's focus chain once round and compares the object names with the order in which the user
// should reach the controls. Adding or moving a control in the window changes this list.
TEST_F(ViewerTest, TabGoesFromExitThroughTheGroupsInTheirOrder) {
    auto window = makeMainWindow();
    QStringList order;
    QWidget* const exit = control<QPushButton>(*window, "Button_exit");
    QWidget* next = exit;
    // The chain is circular, so the walk ends when it is back at the exit button. The test of the
    // condition comes last because the walk also starts there and would otherwise end before its
    // first step.
    do {
        // The chain also holds widgets that Tab does not stop at, such as containers and labels.
        // The focus policy is tested, not the enabled state, so a disabled button would still be
        // listed.
        if (next->focusPolicy() & Qt::TabFocus)
            order << next->objectName();
        next = next->nextInFocusChain();
    } while (next != exit);

    EXPECT_EQ(order,
              (QStringList{"Button_exit", "Button_glob_god", "Button_hours", "Button_chart",
                           "ComboBox_rasp", "Button_del_rasp", "Button_Add", "Button_rasp_vibor",
                           "Button_save_load", "ComboBox_month", "Edit_year", "UpDown_year",
                           "Button1smotr", "Button_rasp_left", "Button_rasp_right"}));
}

TEST_F(ViewerTest, ActivationListsSchedulesInSlotOrderAndDrawsTodaysMonth) {
    // The slots are given out of order on purpose: the list must come out as 2, 5, 9, whatever
    // order they were written in.
    writeStore({9, 2, 5});
    auto window = makeMainWindow();
    window->FormActivate();

    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(2), scheduleName(5), scheduleName(9)}));
    // A list index is not a slot number: index 1 is slot 5 with the file rasp5.skd, and index 2 is
    // slot 9. Code that needs the slot has to go through this table.
    const auto& table = window->scheduleTable();
    EXPECT_EQ(toQString(table[1].name), scheduleName(5));
    EXPECT_EQ(table[1].filename, "rasp5.skd");
    EXPECT_EQ(table[2].slot, 9);
    EXPECT_EQ(scheduleList(*window)->currentIndex(), 0);
    EXPECT_TRUE(control<QPushButton>(*window, "Button_del_rasp")->isEnabled());
    EXPECT_EQ(picture(*window), expectedPicture({{table[0], 4, 2010}}));
}

// The window's clock gives today: its cell is framed while one of the three months has it. A
// framed cell's frame stands in the gap left of it, which is background beside every other cell.
TEST_F(ViewerTest, TodaysCellIsFramedWhileItsMonthIsShown) {
    writeStore({1});
    auto window = makeMainWindow();
    window->FormActivate();
    const TDateTime today = fromSysDays(std::chrono::sys_days{kToday});
    // Returns the dates whose cells have a frame, by sampling one point per cell. It takes a new
    // picture and reads the current layout on each call, so it can be used again after a month
    // step.
    const auto framedDays = [&window] {
        const QImage shown = picture(*window);
        const qreal ratio = shown.devicePixelRatio();
        std::vector<TDateTime> framed;
        for (const DayCell& cell : window->shownView()->layout.days) {
            // The layout is in logical pixels and the image in device pixels, so the point is
            // scaled before it is looked up. With a cell's left edge at 10 and a ratio of 2, the
            // sample lies at x = (10 - 1) * 2 = 18.
            const QPoint beside =
                QPointF(QPointF(cell.area.left() - 1, cell.area.center().y()) * ratio).toPoint();
            // A cell at the picture's left edge would have its sample outside the image, and
            // reading such a pixel is an error in Qt. The valid() test has to come first.
            if (shown.valid(beside) && fromQColor(shown.pixelColor(beside)) != kBackgroundColor)
                framed.push_back(cell.date);
        }
        return framed;
    };
    EXPECT_EQ(framedDays(), std::vector<TDateTime>{today});
    // computeView counts months from one, so May is 5 here, while the window and expectedPicture
    // call it 4. The middle one of its blocks is the month asked for.
    const ris may = computeView(dayNightRestSchedule(), QStringLiteral("x"), 5, 2010);
    const DayCell& cell = *std::ranges::find_if(
        window->shownView()->layout.days, [today](const DayCell& c) { return c.date == today; });
    const QImage shown = picture(*window);
    // The middle of the cell's top edge lies on the frame. Its colour must be the one that stays
    // readable on that day's fill, so it is computed from the fill instead of being compared with
    // a fixed colour.
    const QPoint top =
        QPointF(QPointF(cell.area.center().x(), cell.area.top()) * shown.devicePixelRatio())
            .toPoint();
    EXPECT_EQ(fromQColor(shown.pixelColor(top)),
              readableTextColor(may.blocks[1].days[15], kTextColor));

    // The picture holds the chosen month with the one before and the one after. One step gives
    // May, June and July, which still include today; the second gives June, July and August, which
    // do not.
    click(*window, "Button_rasp_right");
    EXPECT_EQ(framedDays(), std::vector<TDateTime>{today}) << "May as the month before";
    click(*window, "Button_rasp_right");
    EXPECT_TRUE(framedDays().empty()) << "July, June and August";
}

// Choosing a schedule, month or year prepares the next drawing but must not start it. The picture
// is compared once after the controls change and once more after the view button.
TEST_F(ViewerTest, OnlyTheViewButtonsRedraw) {
    writeStore({2, 5});
    auto window = makeMainWindow();
    window->FormActivate();
    const QImage may = picture(*window);

    scheduleList(*window)->setCurrentIndex(1);
    setMonthAndYear(*window, 0, 2011);
    EXPECT_EQ(picture(*window), may);

    click(*window, "Button1smotr");
    const auto& table = window->scheduleTable();
    // The list names both drawings, the one made by the activation and the one made by the click,
    // because the expected picture is built by repeating the window's drawings in order.
    EXPECT_EQ(picture(*window), expectedPicture({{table[0], 4, 2010}, {table[1], 0, 2011}}));
}

// Another program changes a day between two month steps, twice within a moment and to a file of
// the same size: each step shows the changes as they stand, never the ones read before.
TEST_F(ViewerTest, MonthStepsShowWhatAnotherProgramWroteMeanwhile) {
    writeStore({2});
    auto window = makeMainWindow();
    window->FormActivate();
    // A copy of the entry, so the expected pictures below do not depend on what the window does
    // with its table during the steps.
    const ScheduleEntry entry = window->scheduleTable()[0];
    const TDateTime june10 = EncodeDate(2010, 6, 10);
    // Writes the change from a separate process and calls finish() before the next click, so the
    // step that follows comes after the write. The mode is the last argument, which lets one
    // helper make both changes.
    const auto setJune10 = [&](int mode) {
        StoreWorker({QStringLiteral("set-days"), storeDir.path(), QStringLiteral("2"),
                     QString::number(june10), QStringLiteral("1"), QStringLiteral("1"),
                     QString::number(mode)})
            .finish();
    };

    // June is already visible beside May when this is written, so the window has read the month
    // before. Reusing what it had then would miss mode 2 on June 10.
    setJune10(2);
    click(*window, "Button_rasp_right");
    EXPECT_EQ(window->shownView()->changes->modeOn(june10), 2);
    // Built now, while the store still says mode 2. After the next write the same call would draw
    // mode 1.
    const QImage juneWithNight = expectedPicture({{entry, 4, 2010}, {entry, 5, 2010}});
    EXPECT_EQ(picture(*window), juneWithNight);

    setJune10(1);
    // Going back to May keeps June in the picture as the month after, so the new mode of June 10
    // must show there as well.
    click(*window, "Button_rasp_left");
    EXPECT_EQ(window->shownView()->changes->modeOn(june10), 1);
    EXPECT_EQ(picture(*window),
              expectedPicture({{entry, 4, 2010}, {entry, 5, 2010}, {entry, 4, 2010}}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The controls of a step repaint over the group boxes' kept pictures: the style draws none.
TEST_F(ViewerTest, AMonthStepDrawsNoGroupBoxAgain) {
    writeStore({2});
    auto window = makeMainWindow();
    window->show();
    // A window that is not exposed gets no paint events, and the count below would stay the same
    // for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->FormActivate();
    CountingStyle style;
    for (const char* name : {"raspisaniya", "time", "kalendar"})
        control<QGroupBox>(*window, name)->setStyle(&style);
    // Setting a style queues repaints. They are worked off here so that they are part of the
    // starting count and are not blamed on the month step.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const int drawn = style.groupBoxes;

    // A real mouse click, so the button's own repaints for being pressed and released are included
    // in what must not reach the group boxes.
    QTest::mouseClick(control<QPushButton>(*window, "Button_rasp_right"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(style.groupBoxes, drawn);
    // Shows that the step took place. A click that did nothing would also leave the drawing count
    // as it was.
    EXPECT_EQ(window->shownView()->monthIndex, 5);
}

// One stored value and the list index that must be selected after a start with it.
struct SavedSelectionCase {
    QVariant saved; // invalid: no setting at all
    int selected;
};

class SavedSelection : public ViewerTest,
                       public ::testing::WithParamInterface<SavedSelectionCase> {};

// With three schedules the valid indexes are 0 to 2. A value that is no such index must fall back
// to the first item, not to an empty selection or the nearest item.
TEST_P(SavedSelection, IsRestoredOrFallsBackToTheFirstItem) {
    writeStore({2, 5, 9});
    if (GetParam().saved.isValid())
        writeRawSetting(QStringLiteral("index/index"), GetParam().saved);
    auto window = makeMainWindow();
    window->FormActivate();
    EXPECT_EQ(scheduleList(*window)->currentIndex(), GetParam().selected);
}

// "2" is the last valid index and "3" is one past it. 65537 has 1 in its low 16 bits, so a reader
// that cut the number to 16 bits would select the second item; here it must count as out of range
// and give 0. "zwei" stands for text that is no number at all.
INSTANTIATE_TEST_SUITE_P(Table, SavedSelection,
                         ::testing::Values(SavedSelectionCase{QVariant(), 0},
                                           SavedSelectionCase{QStringLiteral("2"), 2},
                                           SavedSelectionCase{QStringLiteral("3"), 0},
                                           SavedSelectionCase{QStringLiteral("-1"), 0},
                                           SavedSelectionCase{QStringLiteral("65535"), 0},
                                           SavedSelectionCase{QStringLiteral("65537"), 0},
                                           SavedSelectionCase{QStringLiteral("2147483647"), 0},
                                           SavedSelectionCase{QStringLiteral("zwei"), 0}));

// The question must name the schedule that is selected, and a refusal must leave the index, the
// schedule file and the list alone.
TEST_F(ViewerTest, DeleteAnsweredWithCancelChangesNothing) {
    writeStore({2, 5, 9});
    auto window = makeMainWindow();
    window->FormActivate();
    scheduleList(*window)->setCurrentIndex(1);
    const QByteArray before = indexBytes();

    click(*window, "Button_del_rasp");

    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Вы действительно хотите удалить расписание: "
                                         "\"Бригада 5\"")});
    EXPECT_EQ(indexBytes(), before);
    EXPECT_TRUE(storeDir.exists(QStringLiteral("rasp5.skd")));
    EXPECT_EQ(listItems(*window).size(), 3);
}

// The picture follows the selection, which after a delete is the saved one again.
TEST_F(ViewerTest, DeleteRemovesTheFileFreesTheSlotAndShowsTheNewSelection) {
    writeStore({2, 5, 9});
    // Stored before the window exists, because the activation reads it. It selects index 1, which
    // is slot 5.
    settings().saveSelection(1);
    auto window = makeMainWindow();
    window->FormActivate();
    const auto& table = window->scheduleTable();
    // Has to be drawn before the delete, while the file of slot 5 still exists and the table still
    // has three rows. It repeats the two drawings the window makes: slot 5 first, then slot 9.
    const QImage nextShown = expectedPicture({{table[1], 4, 2010}, {table[2], 4, 2010}});
    const QByteArray before = indexBytes();
    dialogs.confirmAnswer = true;

    click(*window, "Button_del_rasp"); // deletes "Бригада 5", the saved selection

    EXPECT_FALSE(storeDir.exists(QStringLiteral("rasp5.skd")));
    QByteArray expected = before;
    // Slot 5 is the fifth record, so it starts at byte 4 * 113 = 452. Freeing it clears that one
    // byte; the rest of the record, the old name included, stays in the index.
    expected[4 * 113] = '\0';
    EXPECT_EQ(indexBytes(), expected);
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(2), scheduleName(9)}));
    // The saved index is still 1, but the list is now slots 2 and 9, so the same index stands for
    // slot 9. The selection is kept by position, not by schedule.
    EXPECT_EQ(scheduleList(*window)->currentIndex(), 1);
    EXPECT_EQ(window->scheduleTable()[1].slot, 9);
    EXPECT_EQ(picture(*window), nextShown);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Deleting the last entry must bring the window back to the state of an empty store: nothing
// listed, delete disabled and the picture cleared instead of still showing the deleted schedule.
TEST_F(ViewerTest, DeletingTheLastScheduleEmptiesTheListAndThePicture) {
    writeStore({7});
    auto window = makeMainWindow();
    const QImage blank = picture(*window);
    window->FormActivate();
    dialogs.confirmAnswer = true;

    click(*window, "Button_del_rasp");

    EXPECT_TRUE(listItems(*window).isEmpty());
    EXPECT_TRUE(window->noSchedules());
    EXPECT_FALSE(control<QPushButton>(*window, "Button_del_rasp")->isEnabled());
    EXPECT_EQ(picture(*window), blank);
}

// A schedule file that cannot be deleted keeps its schedule listed and shown.
TEST_F(ViewerTest, DeleteThatCannotRemoveTheFileKeepsTheSchedule) {
    writeStore({2, 5});
    auto window = makeMainWindow();
    window->FormActivate();
    const QImage shown = picture(*window);
    const QByteArray before = indexBytes();
    // A folder in the file's place stands for a file that the system will not let go.
    QFile::remove(storeDir.filePath(QStringLiteral("rasp2.skd")));
    ASSERT_TRUE(storeDir.mkdir(QStringLiteral("rasp2.skd")));
    dialogs.confirmAnswer = true;

    click(*window, "Button_del_rasp");

    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral(
                                  "Не удаётся удалить файл \"rasp2.skd\": это папка, а не файл.")});
    // The slot must stay in use when its file could not be removed. Otherwise the list would lose
    // a schedule whose file name is still taken in the folder.
    EXPECT_EQ(indexBytes(), before);
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(2), scheduleName(5)}));
    EXPECT_EQ(picture(*window), shown);
}

// Told once; the list loads all the same, and the close stores the selection shown rather than
// "none".
TEST_F(ViewerTest, SavedSelectionOfAnotherTypeIsToldOnceAndTheListStillLoads) {
    writeStore({2, 5, 9});
    // A list cannot be read as an index, so this is an error that is reported, unlike a number out
    // of range, which falls back without a word.
    writeRawSetting(QStringLiteral("index/index"), QStringList{"1", "2"});
    auto window = makeMainWindow();
    window->FormActivate();

    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("\"index/index\"")));
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(2), scheduleName(5), scheduleName(9)}));
    EXPECT_EQ(scheduleList(*window)->currentIndex(), 0);
    EXPECT_EQ(picture(*window), expectedPicture({{window->scheduleTable()[0], 4, 2010}}));

    dialogs.confirmAnswer = true;
    click(*window, "Button_del_rasp"); // reloads the list, which reads the selection again
    EXPECT_EQ(dialogs.errors.size(), 1);
    window->close();
    // The remaining schedules are slots 5 and 9 with the first one selected, so 0 is stored. It
    // also replaces the value of the wrong type, and savedSelection() can read it again.
    EXPECT_EQ(settings().savedSelection(), 0);
}

// An oversized settings file is told once, the first schedule shown, and the file left as it
// was by the close, which tells that it could not store the selection.
TEST_F(ViewerTest, OversizedSettingsFileIsToldAndTheFirstScheduleShown) {
    writeStore({2, 5, 9});
    const QString file = fromPath(settings().path());
    // The settings folder may not exist yet, since nothing has been stored through Settings, and
    // writing the file needs it.
    QDir().mkpath(QFileInfo(file).path());
    // The file starts with a valid index of 2, followed by a comment line of kMaxFileBytes
    // letters, so it is 17 bytes over the limit. A reader that ignored the limit would select the
    // third schedule, and the check for index 0 would fail.
    const QByteArray oversized =
        "[index]\nindex=2\n;" + QByteArray(static_cast<qsizetype>(Settings::kMaxFileBytes), 'x');
    writeFileBytes(file, oversized);
    auto window = makeMainWindow();
    window->FormActivate();

    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(file));
    EXPECT_EQ(scheduleList(*window)->currentIndex(), 0);
    EXPECT_EQ(picture(*window), expectedPicture({{window->scheduleTable()[0], 4, 2010}}));

    window->close();
    // Storing the selection would mean rewriting a file that was not read, so the close reports a
    // second error and leaves the bytes alone.
    ASSERT_EQ(dialogs.errors.size(), 2);
    EXPECT_TRUE(dialogs.errors[1].contains(QStringLiteral("\"index/index\"")));
    EXPECT_EQ(readFileBytes(file), oversized);
}

// A button, the program it starts and the situation it is pressed in. Present says whether the
// program lies beside the viewer, and launched is the outcome expected.
struct LaunchCase {
    const char* button;
    const char* program;
    bool present;
    bool fullIndex;
    bool launched;
};

class Launch : public ViewerTest, public ::testing::WithParamInterface<LaunchCase> {};

// Exactly one of three things must happen: an error that names the missing program, the message
// that the store is full, or a start. The refresh flag is set by a start and by nothing else here.
TEST_P(Launch, StartsTheCompanionBesideTheViewer) {
    const LaunchCase& c = GetParam();
    const QString program = QString::fromLatin1(c.program);
    // All 30 slots are used, so a new schedule would have nowhere to go.
    if (c.fullIndex) {
        writeStore({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    } else {
        writeStore({3});
    }
    if (c.present)
        addCompanion(program);
    auto window = makeMainWindow();

    click(*window, c.button);

    const QStringList missing{QStringLiteral("Необходимый модуль (%1) не найден! Попробуйте "
                                             "переустановить приложение.")
                                  .arg(program)};
    EXPECT_EQ(dialogs.errors, c.present ? QStringList() : missing);
    // If the program is there and still must not start, the full store is the reason. The second
    // row, present and full with no launch, makes this true; the first row, with no program, makes
    // it false, and the missing module is reported instead.
    const bool limitShown = c.present && !c.launched;
    EXPECT_EQ(dialogs.messages, limitShown ? QStringList{toQString(kLimitMessage)} : QStringList());
    EXPECT_EQ(shell.started,
              c.launched ? QStringList{companionPath(companionDir, program)} : QStringList());
    // A started program may change the store, so the window notes that its list needs reading
    // again. A failed start must not leave that note behind.
    EXPECT_EQ(window->needsRefresh(), c.launched);
}

// A full store stops Button_Add but not Button_save_load, which starts its program even with no
// slot free. The missing program is checked for both buttons.
INSTANTIATE_TEST_SUITE_P(
    Table, Launch,
    ::testing::Values(LaunchCase{"Button_Add", "novoplan", false, false, false},
                      LaunchCase{"Button_Add", "novoplan", true, true, false},
                      LaunchCase{"Button_Add", "novoplan", true, false, true},
                      LaunchCase{"Button_save_load", "import", false, false, false},
                      LaunchCase{"Button_save_load", "import", true, true, true}));

TEST_F(ViewerTest, DropDownWithoutLaunchReadsNoSetting) {
    writeStore({2});
    // A value of the wrong kind: reading it would fail with an error box.
    writeRawSetting(QStringLiteral("novoplan/novoplan"), QStringList{"1", "2"});
    auto window = makeMainWindow();
    window->FormActivate();
    // Adds a schedule behind the window's back. The list must still show one entry afterwards,
    // which proves that a drop-down without a launch before it does not reload.
    writeStore({2, 4});

    dropDown(*window);

    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(listItems(*window), QStringList{scheduleName(2)});
}

// A reload needs two things: a program was started from here, and the handshake says that it has
// saved and closed. While it is merely open, the drop-down leaves both the list and the flag
// alone, so a later one can try again.
TEST_F(ViewerTest, DropDownAfterLaunchReloadsOnceTheHandshakeAllows) {
    writeStore({2});
    addCompanion(QStringLiteral("novoplan"));
    auto window = makeMainWindow();
    window->FormActivate();
    click(*window, "Button_Add");
    // Written after the click, in the place of the started program, which is not really running in
    // this test.
    settings().setHandshake(Settings::HandshakeStep::Opened);
    writeStore({2, 4});

    dropDown(*window);
    EXPECT_EQ(listItems(*window).size(), 1);
    EXPECT_TRUE(window->needsRefresh());

    settings().setHandshake(Settings::HandshakeStep::SavedAndClosed);
    dropDown(*window);
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(2), scheduleName(4)}));
    EXPECT_FALSE(window->needsRefresh());

    // The flag was cleared by the reload, so this third change stays unseen and the list keeps its
    // two entries until another program is launched.
    writeStore({2, 4, 6});
    dropDown(*window);
    EXPECT_EQ(listItems(*window).size(), 2);
}

// The pair holds the raw handshake number and whether the next drop-down must reload.
class Handshake : public ViewerTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(Handshake, ReloadsOnlyWhenItsLow16BitsAreOneOrTwo) {
    writeStore({2});
    addCompanion(QStringLiteral("import"));
    auto window = makeMainWindow();
    window->FormActivate();
    click(*window, "Button_save_load");
    // Stored after the launch, so that the value under test is the one the drop-down finds,
    // whatever the launch itself may have written.
    storeHandshakeValue(GetParam().first);
    writeStore({2, 4});

    dropDown(*window);

    EXPECT_EQ(listItems(*window).size(), GetParam().second ? 2 : 1);
}

// 65537 is 0x10001, whose low 16 bits are 1, so it reloads. 65536 leaves 0 and -1 leaves 65535,
// and neither does. This differs from the saved selection, where the whole number counts.
INSTANTIATE_TEST_SUITE_P(Table, Handshake,
                         ::testing::Values(std::pair{1, true}, std::pair{2, true},
                                           std::pair{65537, true}, std::pair{3, false},
                                           std::pair{65536, false}, std::pair{-1, false}));

// Month indexes from zero and years, before and after one click on the named button.
struct MonthStepCase {
    const char* button;
    int month;
    int year;
    int nextMonth;
    int nextYear;
};

class MonthStep : public ViewerTest, public ::testing::WithParamInterface<MonthStepCase> {};

TEST_P(MonthStep, MovesTheMonthAndKeepsTheYearInRange) {
    const MonthStepCase& c = GetParam();
    auto window = makeMainWindow();
    window->FormActivate(); // an empty store: nothing is drawn
    setMonthAndYear(*window, c.month, c.year);

    click(*window, c.button);

    EXPECT_EQ(selectedMonth(*window), c.nextMonth);
    EXPECT_EQ(shownYear(*window), QString::number(c.nextYear));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A step over the year's end changes the year, except at the limits. December 9999 steps on to
// January 9999, and January of year 1 steps back to December of year 1, so the month wraps while
// the year stays in 1 to 9999.
INSTANTIATE_TEST_SUITE_P(Table, MonthStep,
                         ::testing::Values(MonthStepCase{"Button_rasp_left", 5, 2010, 4, 2010},
                                           MonthStepCase{"Button_rasp_right", 5, 2010, 6, 2010},
                                           MonthStepCase{"Button_rasp_left", 0, 2010, 11, 2009},
                                           MonthStepCase{"Button_rasp_right", 11, 2010, 0, 2011},
                                           MonthStepCase{"Button_rasp_left", 0, 1, 11, 1},
                                           MonthStepCase{"Button_rasp_right", 11, 9999, 0, 9999}));

// The keys and the wheel step the picture as the arrow buttons do, and Home shows today's month.
class PageStepsTest : public ViewerTest {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in. The wrapper stops this function
        // too when the base setup failed; the same holds wherever a helper with assertions is
        // called below.
        ASSERT_NO_FATAL_FAILURE(ViewerTest::SetUp());
        writeStore({1});
        window = makeMainWindow();
        window->show();
        window->activateWindow();
        // Qt gives the keyboard focus to a widget only in the active window, so without this wait
        // the key tests could send their keys nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->FormActivate();
    }

    // Goes through the controls and the view button, so the picture, the month list and the year
    // field agree before the keys are tried.
    void show(int monthIndex, int year) const {
        setMonthAndYear(*window, monthIndex, year);
        click(*window, "Button1smotr");
    }
    QWidget* picture() const { return control<QWidget>(*window, "Img"); }
    // The key as the user presses it: to the control that has the focus.
    void pressWithFocusOn(QWidget* focused, Qt::Key key,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // setFocus() works from code even on a widget that a click or Tab would not focus. The
        // assertion after it makes sure that the key really goes to the control the test names.
        focused->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focused);
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void wheel(int angle) const {
        const QPointF point(picture()->rect().center());
        // The angle is in eighths of a degree, so 120 is the usual notch of 15 degrees, and a
        // positive value turns the wheel away from the user. The pixel delta is left empty, so the
        // step has to come from the angle.
        QWheelEvent event(point, picture()->mapToGlobal(point), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture(), &event);
    }
    // What the picture shows, and that the month list and the spinner agree with it.
    void expectShown(int monthIndex, int year) const {
        ASSERT_TRUE(window->shownView());
        EXPECT_EQ(window->shownView()->monthIndex, monthIndex);
        EXPECT_EQ(window->shownView()->year, year);
        EXPECT_EQ(selectedMonth(*window), monthIndex);
        EXPECT_EQ(shownYear(*window), QString::number(year));
    }

    // Held by the fixture, so it lives from SetUp to the end of the test and the helpers above can
    // use it without an argument.
    std::unique_ptr<MainWindow> window;
};

struct PageStepCase {
    const char* name;
    std::vector<Qt::Key> keys;    // pressed on the focused picture
    std::vector<int> wheelAngles; // then turned over the picture, in eighths of a degree
    int monthIndex;               // shown after them, from June 2010
    int year;
};

// GoogleTest finds this function by the type's namespace and uses it to print a failing parameter.
// Without it the struct would be printed as raw bytes.
void PrintTo(const PageStepCase& c, std::ostream* out) {
    *out << c.name;
}

class PageStep : public PageStepsTest, public ::testing::WithParamInterface<PageStepCase> {};

TEST_P(PageStep, StepsTheShownMonth) {
    const PageStepCase& c = GetParam();
    // June 2010 is one month after today's May, so Home gives a result that differs from the
    // start.
    show(5, 2010);
    for (const Qt::Key key : c.keys)
        ASSERT_NO_FATAL_FAILURE(pressWithFocusOn(picture(), key));
    for (const int angle : c.wheelAngles)
        wheel(angle);
    expectShown(c.monthIndex, c.year);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Seven steps from index 5 give 12, which is January of 2011. Angles add up to notches of 120:
// three of 40 make one step. Of -200, one step is made and -80 kept, so the next -40 completes the
// second, and June becomes August. With 60, -60, 60 no direction ever reaches 120, so nothing
// moves.
INSTANTIATE_TEST_SUITE_P(
    Table, PageStep,
    ::testing::Values(
        PageStepCase{"PageUp", {Qt::Key_PageUp}, {}, 4, 2010},
        PageStepCase{"PageDown", {Qt::Key_PageDown}, {}, 6, 2010},
        PageStepCase{
            "SevenPageDownsCrossTheYear", std::vector<Qt::Key>(7, Qt::Key_PageDown), {}, 0, 2011},
        PageStepCase{"HomeAfterSteps", {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Home}, {}, 4, 2010},
        PageStepCase{"NotchUpGoesBack", {}, {120}, 4, 2010},
        PageStepCase{"NotchDownGoesOn", {}, {-120}, 6, 2010},
        PageStepCase{"TwoNotchesAtOnce", {}, {240}, 3, 2010},
        PageStepCase{"TouchpadThirdsMakeOneNotch", {}, {40, 40, 40}, 4, 2010},
        PageStepCase{"HalfANotchWaits", {}, {60}, 5, 2010},
        PageStepCase{"RestIsKeptForTheNextTurn", {}, {-200, -40}, 7, 2010},
        PageStepCase{"TurningBackStartsAfresh", {}, {60, -60, 60}, 5, 2010},
        PageStepCase{"SidewaysScrollIsNoStep", {}, {0}, 5, 2010}),
    [](const ::testing::TestParamInfo<PageStepCase>& info) { return info.param.name; });

// Starts from the last year allowed, so Home has to set the year as well as the month.
TEST_F(PageStepsTest, HomeShowsTodaysMonthFromAnyYear) {
    show(0, 9999);
    ASSERT_NO_FATAL_FAILURE(pressWithFocusOn(picture(), Qt::Key_Home));
    expectShown(4, 2010);
}

TEST_F(PageStepsTest, KeysWithModifiersAreLeftAlone) {
    show(5, 2010);
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(pressWithFocusOn(picture(), key, Qt::ControlModifier));
        expectShown(5, 2010);
    }
}

TEST_F(PageStepsTest, ButtonsWithTheFocusLetTheKeysStep) {
    show(5, 2010);
    for (const char* name : {"Button_exit", "Button_rasp_left", "Button_rasp_vibor"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(
            pressWithFocusOn(control<QWidget>(*window, name), Qt::Key_PageDown));
    }
    // One step for each of the three buttons, 5 + 3 = 8. The left arrow button is among them,
    // which shows that Page Down does not depend on which button has the focus.
    expectShown(8, 2010);
}

// A list or the year field that has the focus keeps the keys it uses itself: Home there is its
// own, not a jump to today's month.
TEST_F(PageStepsTest, FocusedListsAndYearFieldKeepTheirKeys) {
    for (const char* name : {"ComboBox_month", "ComboBox_rasp", "Edit_year"}) {
        SCOPED_TRACE(name);
        show(7, 2012);
        ASSERT_NO_FATAL_FAILURE(pressWithFocusOn(control<QWidget>(*window, name), Qt::Key_Home));
        ASSERT_TRUE(window->shownView());
        // Only the picture is checked here, not the controls. Home in the month list is that
        // list's own key and may select January there, so expectShown would fail although the
        // window behaves as it should.
        EXPECT_EQ(window->shownView()->monthIndex, 7);
        EXPECT_EQ(window->shownView()->year, 2012);
    }
}

TEST_F(PageStepsTest, OpenListKeepsTheKeys) {
    show(5, 2010);
    for (QComboBox* list : {scheduleList(*window), control<QComboBox>(*window, "ComboBox_month")}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->showPopup();
        // The open list is a separate popup window that takes the keyboard. The key is sent to the
        // widget with the focus inside it, or to the popup itself if there is none.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Home})
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, key);
        list->hidePopup();
        // Also compares the month list with the picture: a line merely highlighted in the popup
        // must not become the selection once the list is hidden.
        expectShown(5, 2010);
    }
}

TEST_F(PageStepsTest, WheelOverAnotherControlIsNoStep) {
    show(5, 2010);
    QWidget* exit = control<QWidget>(*window, "Button_exit");
    const QPointF point(exit->rect().center());
    QWheelEvent event(point, exit->mapToGlobal(point), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // A button does not use the wheel, and Qt can pass an unused wheel event on to the parents. A
    // full notch that arrives this way must still not turn the month.
    QApplication::sendEvent(exit, &event);
    expectShown(5, 2010);
}

TEST_F(ViewerTest, ClosingStoresTheSelectionAndEndsTheProgram) {
    writeStore({2, 5, 9});
    auto window = makeMainWindow();
    window->FormActivate();
    scheduleList(*window)->setCurrentIndex(2);
    // The spy has to be connected before the click, since it counts only the signals sent after it
    // was made.
    QSignalSpy ended(window.get(), &MainWindow::closed);

    click(*window, "Button_exit");

    EXPECT_EQ(settings().savedSelection(), 2);
    EXPECT_EQ(ended.count(), 1);
}

// Minus one is the combo box's index for no selection. It is stored as it is, and the
// saved-selection table above shows that such a value later falls back to the first item.
TEST_F(ViewerTest, ClosingWithAnEmptyListStoresMinusOne) {
    auto window = makeMainWindow();
    window->FormActivate();
    window->close();
    EXPECT_EQ(settings().savedSelection(), -1);
}

// A view that cannot be drawn leaves no picture of another month or schedule behind.
TEST_F(ViewerTest, DateOutOfRangeShowsTheErrorAndClearsThePicture) {
    writeStore({2});
    auto window = makeMainWindow();
    const QImage blank = picture(*window);
    window->FormActivate();
    // February of year 1 is the starting point, so one step to the left reaches the first month
    // that cannot be drawn with its neighbour.
    setMonthAndYear(*window, 1, 1);

    click(*window, "Button_rasp_left"); // January of year 1 needs December of year 0

    EXPECT_EQ(dialogs.errors, QStringList{toQString(missingDateMessage(0, 12, 1))});
    // The step itself stays in effect although the drawing failed: the list says January, and the
    // picture is empty instead of still showing the months from before.
    EXPECT_EQ(selectedMonth(*window), 0);
    EXPECT_EQ(picture(*window), blank);
}

TEST_F(ViewerTest, DamagedScheduleFileShowsTheErrorAndClearsThePicture) {
    writeStore({2, 5});
    auto window = makeMainWindow();
    const QImage blank = picture(*window);
    window->FormActivate();
    // Cuts the file of slot 5 short after the window has loaded its list, so the fault appears
    // when the schedule is drawn and not at the start.
    QFile(storeDir.filePath(QStringLiteral("rasp5.skd"))).resize(100);
    scheduleList(*window)->setCurrentIndex(1);

    click(*window, "Button_rasp_vibor");

    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("rasp5.skd")));
    // Slot 2 was on display until the click. Leaving it there would show one schedule under the
    // name of another.
    EXPECT_EQ(picture(*window), blank);
}

TEST_F(ViewerTest, IndexHeldByAnotherProgramLeavesListAndTableAsTheyWere) {
    writeStore({2, 5});
    addCompanion(QStringLiteral("novoplan"));
    auto window = makeMainWindow();
    window->FormActivate();
    // Starts the companion to set the refresh flag. With the handshake below, the next drop-down
    // really tries to read the index; without both, it would not touch the held file.
    click(*window, "Button_Add");
    settings().setHandshake(Settings::HandshakeStep::SavedAndClosed);
    dialogs.confirmAnswer = true;
    // A copy, not a reference, so the comparison further down is with the rows as they were before
    // the failed reload.
    const auto tableBefore = window->scheduleTable();
    {
        // Holds the index open with no sharing until the end of the block. The drop-down and the
        // delete in between each fail on it, which makes the two errors counted below.
        ExclusiveFile held(toPath(indexPath()), ExclusiveFile::Mode::Read);
        dropDown(*window);
        click(*window, "Button_del_rasp");
    }

    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(2), scheduleName(5)}));
    EXPECT_EQ(window->scheduleTable()[1].slot, tableBefore[1].slot);
    EXPECT_TRUE(window->needsRefresh()); // the next drop-down tries again
    // The file has been let go, so the same drop-down now succeeds and clears the flag. A flag
    // cleared by the failed attempt would have left the list out of date for good.
    dropDown(*window);
    EXPECT_FALSE(window->needsRefresh());
}
