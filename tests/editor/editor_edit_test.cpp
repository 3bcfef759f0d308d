/*
 * Drives the editor window over a schedule that is already stored, through its own controls, and
 * then reads the store's files back to see what the save wrote. SetUp fills a folder with two
 * schedules; a test opens the editor on one slot, clicks, types or uses a menu, and saves with
 * Button_glob_ok. The dialogs object stands between the two: answers are put into it before the
 * action that asks for them, and the messages, errors and questions it gathered are compared
 * afterwards. Expected results are built from the same functions that filled the store, altered
 * only where the test altered the schedule.
 */
#include "editor_fixture.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <support/store_worker.h>
#include <support/test_files.h>

namespace {

const QString kSavedMessage = QStringLiteral("Расписание успешно сохранено!");
const TDateTime kJune20 = EncodeDate(2009, 6, 20);
const TDateTime kJune21 = EncodeDate(2009, 6, 21);
const TDateTime kJune22 = EncodeDate(2009, 6, 22);
const TDateTime kJune23 = EncodeDate(2009, 6, 23);
const QString kRenameModeItem = QStringLiteral("Переименовать режим…");
const QString kRemoveLastModeItem = QStringLiteral("Убрать последний режим");
const QString kAddCycleDayItem = QStringLiteral("Добавить день в конец цикла");
const QString kDropCycleDayItem = QStringLiteral("Убрать последний день цикла");

// One change of each kind: a change to the third mode, one to no mode, one to the first mode and a
// day of leave. Only 20 June depends on the third mode, which is why the tests that remove that
// mode expect a question about exactly one day.
DayChanges storedChanges() {
    DayChanges changes;
    changes.set(kJune20, 3);
    changes.set(kJune21, kNoMode);
    changes.set(kJune22, 1);
    changes.set(kJune23, Absence::Leave);
    return changes;
}

// Times are minutes from midnight, so 8 * 60 is 08:00. The array counts from 0: modes[0] is mode 1
// and modes[2] is mode 3. Mode 2 has no working time, so a save must also keep that gap.
ScheduleHours storedHours() {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 20 * 60, .breakMinutes = 30};
    hours.modes[2] = WorkingTime{.start = 9 * 60, .end = 18 * 60, .breakMinutes = 60};
    hours.weekHours = 36;
    return hours;
}

} // namespace

// Slot 1 holds another schedule; slot 2 the one edited, "день", "ночь", "отдых" from 10 June
// 2009 with cycle 1, 2, 3, 3, day changes (a day of leave among them) and hours.
class EditorEditTest : public EditorTest {
protected:
    void SetUp() override {
        // A fatal failure in the base fixture ends this function too, so nothing is written to a
        // folder that was not set up.
        ASSERT_NO_FATAL_FAILURE(EditorTest::SetUp());
        const auto quiet = [](const std::string&) {};
        // The order of the two calls decides the slots: this one takes slot 1, so the edited
        // schedule is not the first, and an editor that ignored its slot number would be noticed.
        store().AddSchedule("другое", oneDaySchedule(), quiet);
        store().AddSchedule("Бригада 2", dayNightRestSchedule(), quiet, storedChanges(),
                            storedHours());
    }

    // A new store object for each call, so that what a test reads after a save does not come from
    // an object made before it.
    ScheduleStore store() const { return ScheduleStore(toPath(dir.path())); }
    // The number is used as a position among the used slots, which equals the slot number only
    // while no slot before it is free. That holds here, as slots are filled from 1 upwards. A
    // number past the list throws from at().
    ScheduleEntry slot(int number) const { return store().loadUsedSlots().at(number - 1); }
    // Tests that save call this before they open the editor, to have the hours as the store gave
    // them at the start to compare with.
    ScheduleHours hoursOf(int number) const {
        const ScheduleEntry entry = slot(number);
        return store().readHours(entry, store().readSchedule(entry));
    }
    QString memo() const { return control<QPlainTextEdit>("Memo_raspisanie")->toPlainText(); }
    bool enabled(const char* name) const { return control<QWidget>(name)->isEnabled(); }
    // The menu of the stored schedule, from the control by the menu key, with the item chosen.
    void chooseFromMenu(const char* controlName, const QString& item) {
        // sendEvent delivers the event before it returns, so the answer has to be waiting by then.
        dialogs.menuAnswers.push_back(item);
        auto* source = control<QWidget>(controlName);
        // Where the menu key puts it: at the text cursor of a text, else amid the control.
        const auto* lines = qobject_cast<QPlainTextEdit*>(source);
        const QPoint place = lines ? lines->cursorRect().center() : source->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, place, source->mapToGlobal(place));
        QCoreApplication::sendEvent(source, &event);
    }
    void clickCycleLine(int day) const {
        auto* lines = control<QPlainTextEdit>("Memo_raspisanie");
        // Days count from 1 and text blocks from 0: day 4 is block 3.
        QTextCursor cursor(lines->document()->findBlockByNumber(day - 1));
        // cursorRect gives viewport coordinates, so the click goes to the viewport and not to the
        // text control around it.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->cursorRect(cursor).center());
    }
    // Gives the day now shown a mode by its number from 1; the list counts from 0, so mode 2 is
    // picked as index 1. The day has to be shown first, by clickCycleLine or a key.
    void giveShownDay(int mode) const {
        pick("ComboBox_rezh", mode - 1);
        click("Button_rasp_add");
    }
    // Read as a property, so the test need not know the widget class behind the label.
    QString dayCaption() const { return control<QWidget>("Label8")->property("text").toString(); }
    // For saves that must leave the day changes alone: they are always compared with
    // storedChanges(), so a test that expects other changes makes its own comparisons. The
    // schedules are compared through writeRasprec, in the form that is written, and not field by
    // field.
    void expectSavedWithChangesAndHours(const rasprec& expected, const ScheduleHours& hours) const {
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(dialogs.messages.last(), kSavedMessage);
        const ScheduleEntry entry = slot(2);
        EXPECT_EQ(entry.name, "Бригада 2");
        const rasprec saved = store().readSchedule(entry);
        EXPECT_EQ(writeRasprec(saved), writeRasprec(expected));
        EXPECT_EQ(store().readChanges(entry, saved), storedChanges());
        EXPECT_EQ(store().readHours(entry, saved), hours);
    }
    // Reads as the worker writes, so they wait for it as a write does.
    void waitForChange(TDateTime date) const {
        const ScheduleStore patient(toPath(dir.path()), std::chrono::seconds(1));
        const ScheduleEntry entry = patient.loadUsedSlots().at(1);
        const rasprec schedule = patient.readSchedule(entry);
        // The wait ends after 20 seconds even when no change has come, so a worker that never
        // writes cannot hang the test; the caller's own checks then tell the result.
        QDeadlineTimer deadline(std::chrono::seconds(20));
        while (!patient.readChanges(entry, schedule).modeOn(date) && !deadline.hasExpired())
            QThread::msleep(1);
    }
};

TEST_F(EditorEditTest, LoadShowsTheStoredScheduleAtItsFirstCycleDay) {
    openEditorOn(2);

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Изменить расписание"));
    EXPECT_EQ(control<QLineEdit>("Edit_rasp_name")->text(), QStringLiteral("Бригада 2"));
    EXPECT_EQ(control<QComboBox>("ComboBox_day")->currentText(), QStringLiteral("10"));
    // The months count from 0, so index 5 is June.
    EXPECT_EQ(control<QComboBox>("ComboBox_month")->currentIndex(), 5);
    EXPECT_EQ(control<QLineEdit>("Edit_year")->text(), QStringLiteral("2009"));
    const rasprec stored = dayNightRestSchedule();
    EXPECT_EQ(window->state().ModeCount, 3);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(window->state().ModeTable[k].color, stored.modes[k].color);
    auto* modes = control<QComboBox>("ComboBox_rezh");
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(2), QStringLiteral("отдых"));
    EXPECT_EQ(modes->currentIndex(), 0);
    // One line for each day of the cycle 1, 2, 3, 3, by mode name; the third mode therefore stands
    // twice.
    EXPECT_EQ(memo(), QStringLiteral("1-й день графика: день\n2-й день графика: ночь\n"
                                     "3-й день графика: отдых\n4-й день графика: отдых"));
    EXPECT_EQ(control<QWidget>("Label8")->property("text").toString(),
              QStringLiteral("1-й день графика:"));
    for (const char* name : {"ComboBox_rezh", "Button_rasp_add", "Button_next_day",
                             "Button_glob_ok", "Button_add_rezh", "Button_ch_cvet"})
        EXPECT_TRUE(enabled(name)) << name;
    // The modes are already there, so the controls for entering them stay disabled until the user
    // asks to add one.
    for (const char* name : {"Edit_rezh", "Button_rezh_add", "Button_rezh_ok"})
        EXPECT_FALSE(enabled(name)) << name;
}

// A full store is no reason to refuse: the schedule goes back into its own slot.
TEST_F(EditorEditTest, OpensOnAFullStore) {
    // SetUp has filled slots 1 and 2; these 28 schedules fill slots 3 to 30.
    for (int n = 3; n <= 30; ++n)
        store().AddSchedule(std::to_string(n), oneDaySchedule(), [](const std::string&) {});
    openEditorOn(30);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(EditorEditTest, OneChangedCycleDayIsSavedIntoItsSlotWithItsChangesAndHours) {
    const ScheduleHours hours = hoursOf(2);
    openEditorOn(2);
    // The other schedule's file is taken as bytes before the save and compared after it, so even a
    // rewrite that reads back the same but differs in a byte would show.
    const QByteArray other = fileBytes(QStringLiteral("rasp1.skd"));
    click("Button_next_day");
    // Moving to day 2 must bring up the mode stored for it, index 1, and not leave the one shown
    // for day 1.
    EXPECT_EQ(control<QComboBox>("ComboBox_rezh")->currentIndex(), 1);
    pick("ComboBox_rezh", 0);
    click("Button_rasp_add");
    EXPECT_EQ(memo().split('\n').at(1), QStringLiteral("2-й день графика: день"));
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // No mode was removed, so no day change has lost its mode and there is nothing to ask.
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(dialogs.messages.last(), kSavedMessage);
    const std::vector<ScheduleEntry> entries = store().loadUsedSlots();
    // Still two schedules: the save replaced the one in slot 2 and did not add a third.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Бригада 2");
    EXPECT_EQ(entries[1].slot, 2);
    rasprec expected = dayNightRestSchedule();
    expected.cycle[1] = 1;
    const rasprec saved = store().readSchedule(entries[1]);
    EXPECT_EQ(writeRasprec(saved), writeRasprec(expected));
    EXPECT_EQ(store().readChanges(entries[1], saved), storedChanges());
    EXPECT_EQ(store().readHours(entries[1], saved), hours);
    EXPECT_EQ(fileBytes(QStringLiteral("rasp1.skd")), other);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedAndClosed);
    EXPECT_FALSE(window->isVisible());
}

// Among the stored days the colour button recolours the mode chosen for the day, and only it.
TEST_F(EditorEditTest, TheChosenModeIsRecolouredAlone) {
    openEditorOn(2);
    pick("ComboBox_rezh", 1);
    dialogs.colourAnswers = {QColor(10, 20, 30)};
    click("Button_ch_cvet");
    // The colour dialog must open on the colour that the second mode already has; this shows that
    // the button follows the list and not the first or the last mode.
    EXPECT_EQ(dialogs.colourStarts,
              std::vector<QColor>{toQColor(dayNightRestSchedule().modes[1].color)});
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    rasprec expected = dayNightRestSchedule();
    expected.modes[1].color = makeColor(10, 20, 30);
    EXPECT_EQ(writeRasprec(store().readSchedule(slot(2))), writeRasprec(expected));
}

// Past the stored cycle's last day the cycle grows as a new one is composed; a new name is stored.
TEST_F(EditorEditTest, CycleGrowsPastItsLastDayAndTheNameChanges) {
    openEditorOn(2);
    auto* name = control<QLineEdit>("Edit_rasp_name");
    // Typing adds to what the field holds, so the stored name is cleared first.
    name->clear();
    typeInto(name, QStringLiteral("Бригада 3"));
    // The editor opens on day 1, so four clicks pass days 2, 3 and 4 and end on day 5, which the
    // stored cycle does not have.
    for (int day = 2; day <= 5; ++day)
        click("Button_next_day");
    // Day 5 has no mode yet, and the cycle cannot be saved until it is given one.
    EXPECT_FALSE(enabled("Button_glob_ok"));
    pick("ComboBox_rezh", 1);
    click("Button_rasp_add");
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    const ScheduleEntry entry = slot(2);
    EXPECT_EQ(entry.name, "Бригада 3");
    const rasprec saved = store().readSchedule(entry);
    EXPECT_EQ(saved.cyclelen, 5);
    // Index 4 is day 5, and the mode picked as index 1 is stored as number 2.
    EXPECT_EQ(saved.cycle[4], 2);
    EXPECT_EQ(store().readChanges(entry, saved), storedChanges());
}

// A line of the cycle, clicked or reached by the keys, shows its day to be changed.
TEST_F(EditorEditTest, ACycleLineClickedOrReachedByKeysIsTheDayChanged) {
    const ScheduleHours hours = hoursOf(2);
    openEditorOn(2);
    clickCycleLine(4);
    EXPECT_EQ(dayCaption(), QStringLiteral("4-й день графика:"));
    EXPECT_EQ(control<QComboBox>("ComboBox_rezh")->currentIndex(), 2);
    const QList<QTextEdit::ExtraSelection> marked =
        control<QPlainTextEdit>("Memo_raspisanie")->extraSelections();
    // ASSERT rather than EXPECT, as the next line reads the first element.
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].cursor.blockNumber(), 3);
    giveShownDay(2);
    QTest::keyClick(control<QWidget>("Memo_raspisanie"), Qt::Key_Up);
    EXPECT_EQ(dayCaption(), QStringLiteral("3-й день графика:"));
    giveShownDay(1);
    EXPECT_EQ(memo(), QStringLiteral("1-й день графика: день\n2-й день графика: ночь\n"
                                     "3-й день графика: день\n4-й день графика: ночь"));
    click("Button_glob_ok");

    rasprec expected = dayNightRestSchedule();
    expected.cycle[2] = 1;
    expected.cycle[3] = 2;
    expectSavedWithChangesAndHours(expected, hours);
}

// The rename keeps the bytes of the field after the new name, as the viewer's rename does, and
// the mode keeps its days and working time.
TEST_F(EditorEditTest, ARenamedModeKeepsItsDaysAndWorkingTime) {
    const ScheduleHours hours = hoursOf(2);
    openEditorOn(2);
    dialogs.textAnswers = {QStringLiteral("утро")};
    chooseFromMenu("ComboBox_rezh", kRenameModeItem);
    // The prompt starts from the mode's present name, which also shows that the menu acted on the
    // mode chosen in the list.
    EXPECT_EQ(dialogs.textStarts, QStringList{QStringLiteral("день")});
    EXPECT_EQ(control<QComboBox>("ComboBox_rezh")->itemText(0), QStringLiteral("утро"));
    EXPECT_TRUE(memo().startsWith(QStringLiteral("1-й день графика: утро\n")));
    click("Button_glob_ok");

    rasprec expected = dayNightRestSchedule();
    // Assigned over the old field instead of building a new one, so the expected bytes after the
    // name are the stored ones.
    expected.modes[0].name.assign(encodedModeName("утро"));
    expectSavedWithChangesAndHours(expected, hours);
}

// The cycle ends one day earlier or later; an added day takes the mode chosen for the day shown.
TEST_F(EditorEditTest, TheCycleLosesOrGainsItsLastDay) {
    struct Case {
        std::vector<QString> items;
        std::vector<std::uint16_t> cycle;
        QString shownDay;
    };
    // Each case begins at day 2 of the cycle 1, 2, 3, 3. Dropping day 4 leaves day 2 shown;
    // dropping three days takes day 2 away too, so day 1 is shown. An added day takes mode 2 from
    // day 2 and becomes the shown day: day 5 on the full cycle, or day 4 when one was dropped
    // before.
    const std::vector<Case> cases = {
        {{kDropCycleDayItem}, {1, 2, 3}, QStringLiteral("2-й день графика:")},
        {{kDropCycleDayItem, kDropCycleDayItem, kDropCycleDayItem},
         {1},
         QStringLiteral("1-й день графика:")},
        {{kAddCycleDayItem}, {1, 2, 3, 3, 2}, QStringLiteral("5-й день графика:")},
        {{kDropCycleDayItem, kAddCycleDayItem}, {1, 2, 3, 2}, QStringLiteral("4-й день графика:")},
    };
    const ScheduleHours hours = hoursOf(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle.size());
        // Only messages of this case may remain, or the saved message of the case before would
        // satisfy the check.
        dialogs.messages.clear();
        ScheduleEntry entry = slot(2);
        store().readShownSchedule(entry);
        // The case before saved its own cycle into the slot, so the schedule, its changes and its
        // hours are put back first.
        store().replaceSchedule(entry, dayNightRestSchedule(), storedChanges(), hours);
        openEditorOn(2);
        clickCycleLine(2);
        for (const QString& item : c.items)
            chooseFromMenu("Memo_raspisanie", item);
        EXPECT_EQ(dayCaption(), c.shownDay);
        EXPECT_EQ(memo().count('\n') + 1, static_cast<qsizetype>(c.cycle.size()));
        click("Button_glob_ok");

        rasprec expected = dayNightRestSchedule();
        expected.cyclelen = static_cast<std::uint16_t>(c.cycle.size());
        // Emptied before the copy, so that days past a shorter end are expected as zeros and not
        // with their former mode.
        expected.cycle = {};
        std::ranges::copy(c.cycle, expected.cycle.begin());
        expectSavedWithChangesAndHours(expected, hours);
    }
    // A cycle of one day keeps it.
    openEditorOn(2);
    // The last case left a cycle of four days in the store (1, 2, 3, 2), so three removals leave
    // one.
    for (int day = 1; day < 4; ++day)
        chooseFromMenu("Memo_raspisanie", kDropCycleDayItem);
    // No item is chosen this time; the menu is opened only so that its items can be looked at.
    chooseFromMenu("Memo_raspisanie", {});
    ASSERT_FALSE(dialogs.menus.empty());
    const std::vector<MenuItem>& last = dialogs.menus.back();
    const auto drop = std::ranges::find(last, kDropCycleDayItem, &MenuItem::text);
    // Has to stop the test here, since the next line reads through the iterator.
    ASSERT_NE(drop, last.end());
    EXPECT_FALSE(drop->enabled);
}

// The last mode goes once no day of the cycle has it; its days changed to it are the user's to
// keep without a mode, and its working time goes with it.
TEST_F(EditorEditTest, TheLastModeIsRemovedOnceNoCycleDayHasIt) {
    ScheduleHours hours = hoursOf(2);
    // Answers the question asked at the save: true keeps the changed day without a mode.
    dialogs.confirmAnswer = true;
    openEditorOn(2);
    // The first attempt is refused, as days 3 and 4 still have the third mode: a message comes and
    // the list keeps its three modes.
    chooseFromMenu("ComboBox_rezh", kRemoveLastModeItem);
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral(
                  "Режим «отдых» стоит в днях цикла: сначала дайте этим дням другой режим.")});
    EXPECT_EQ(control<QComboBox>("ComboBox_rezh")->count(), 3);
    // Giving days 3 and 4 the modes 2 and 1 makes the cycle 1, 2, 2, 1, which leaves the third
    // mode without a day.
    clickCycleLine(3);
    giveShownDay(2);
    clickCycleLine(4);
    giveShownDay(1);
    chooseFromMenu("ComboBox_rezh", kRemoveLastModeItem);
    EXPECT_EQ(control<QComboBox>("ComboBox_rezh")->count(), 2);
    click("Button_glob_ok");

    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].startsWith(
        QStringLiteral("Изменённых дней с режимом, которого больше нет: 1.")));
    rasprec expected = dayNightRestSchedule();
    expected.modecount = 2;
    // The place of the removed mode is expected empty, with neither its name nor its colour left
    // behind.
    expected.modes[2] = {};
    expected.cycle[2] = 2;
    expected.cycle[3] = 1;
    const ScheduleEntry entry = slot(2);
    const rasprec saved = store().readSchedule(entry);
    EXPECT_EQ(writeRasprec(saved), writeRasprec(expected));
    DayChanges changes = storedChanges();
    // 20 June was changed to the removed mode and stays as a day without one. 21 June had no mode
    // from the start, so it is not counted in the question.
    changes.set(kJune20, kNoMode);
    EXPECT_EQ(store().readChanges(entry, saved), changes);
    hours.modes[2].reset();
    EXPECT_EQ(store().readHours(entry, saved), hours);
}

// A mode added where one was removed is another mode: it has none of the removed one's days and
// working time.
TEST_F(EditorEditTest, AModeAddedInPlaceOfARemovedOneStartsAfresh) {
    ScheduleHours hours = hoursOf(2);
    // With this answer the changed day is dropped instead of being kept without a mode.
    dialogs.confirmAnswer = false;
    openEditorOn(2);
    for (int day = 3; day <= 4; ++day) {
        clickCycleLine(day);
        giveShownDay(2);
    }
    chooseFromMenu("ComboBox_rezh", kRemoveLastModeItem);
    click("Button_add_rezh");
    enterMode(QStringLiteral("вечер"));
    click("Button_rezh_ok");
    // Finishing the entry of modes goes back to the first day, although day 4 was shown before.
    EXPECT_EQ(dayCaption(), QStringLiteral("1-й день графика:"));
    click("Button_glob_ok");

    // The schedule has three modes again by now, yet the question still comes: number 3 is valid,
    // but it means another mode than the one 20 June was changed to.
    ASSERT_EQ(dialogs.questions.size(), 1);
    const ScheduleEntry entry = slot(2);
    const rasprec saved = store().readSchedule(entry);
    EXPECT_EQ(saved.modecount, 3);
    EXPECT_EQ(saved.modes[2].name.text(), "вечер");
    DayChanges changes = storedChanges();
    changes.clear(kJune20);
    EXPECT_EQ(store().readChanges(entry, saved), changes);
    hours.modes[2].reset();
    EXPECT_EQ(store().readHours(entry, saved), hours);
}

// Cleared and entered again with two modes, the day changes to the third are the user's to keep
// without a mode (true) or to drop; the third mode's working times go.
class RemovedModeTest : public EditorEditTest, public ::testing::WithParamInterface<bool> {};

// Button_clear empties the whole schedule, and the same name and first two modes are entered
// again. The changes and hours that refer to modes 1 and 2 are still expected to survive, as those
// numbers exist in the new schedule; only what refers to mode 3 is lost or put to the question.
TEST_P(RemovedModeTest, ChangesOfARemovedModeAreKeptWithoutModeOrDropped) {
    const bool keep = GetParam();
    dialogs.confirmAnswer = keep;
    ScheduleHours hours = hoursOf(2);
    openEditorOn(2);
    click("Button_clear");
    typeInto(control<QLineEdit>("Edit_rasp_name"), QStringLiteral("Бригада 2"));
    enterModes({QStringLiteral("день"), QStringLiteral("ночь")});
    composeDays({1, 2});
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].startsWith(
        QStringLiteral("Изменённых дней с режимом, которого больше нет: 1.")))
        << dialogs.questions[0].toStdString();
    const ScheduleEntry entry = slot(2);
    const rasprec saved = store().readSchedule(entry);
    EXPECT_EQ(saved.modecount, 2);
    DayChanges expected;
    // Kept, 20 June becomes a day without a mode; dropped, it has no entry at all and follows the
    // cycle again.
    if (keep)
        expected.set(kJune20, kNoMode);
    expected.set(kJune21, kNoMode);
    expected.set(kJune22, 1);
    expected.set(kJune23, Absence::Leave);
    EXPECT_EQ(store().readChanges(entry, saved), expected);
    hours.modes[2].reset();
    EXPECT_EQ(store().readHours(entry, saved), hours);
}

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(BothAnswers, RemovedModeTest, ::testing::Bool());

// The slot comes from the command line: one that holds no schedule is told, and the window
// closes once it is up, with nothing written.
TEST_F(EditorEditTest, ASlotWithoutAScheduleIsRefused) {
    // The file list and the index are taken before the first attempt and compared after the last,
    // so a write by any of the four would show.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    const QByteArray index = fileBytes(QStringLiteral("rasps.skd"));
    // Below the first slot, a free slot, one past the 30 that a full store has, and a negative
    // number.
    for (const int number : {0, 3, 31, -1}) {
        SCOPED_TRACE(number);
        dialogs.errors.clear();
        openEditorOn(number);
        EXPECT_EQ(dialogs.errors,
                  QStringList{QStringLiteral(
                      "Этого расписания больше нет в списке: его нельзя изменить.")});
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    EXPECT_EQ(fileBytes(QStringLiteral("rasps.skd")), index);
}

// No option gives no slot, while an option with a missing or unreadable number gives 0. The two
// must stay apart: 0 is a slot that the editor refuses, so a bad argument is told to the user and
// not taken for a start without a slot.
TEST(EditedSlotArgument, ReadsTheSlotAfterItsOption) {
    struct Case {
        QStringList arguments;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {{"novoplan"}, std::nullopt},
        {{"novoplan", "--slot", "7"}, 7},
        {{"novoplan", "--slot", "семь"}, 0},
        {{"novoplan", "--slot"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editedSlotArgument(c.arguments), c.slot) << c.arguments.join(' ').toStdString();
}

// The viewer (a worker standing for it) changes days of the schedule while the editor saves it
// back: the schedule is the editor's, and every day the other program changed is there, whether
// it came before the save or after it.
TEST_F(EditorEditTest, ASaveBackKeepsTheDaysAnotherProgramChangesMeanwhile) {
    constexpr int kTrials = 20;
    constexpr int kDaysEach = 10;
    const TDateTime firstDay = EncodeDate(2030, 1, 1);
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        openEditorOn(2);
        click("Button_next_day");
        // Mode index 0, 1, 2 in turn, stored as 1, 2, 3, so neighbouring trials save different
        // schedules and a save that was lost shows in cycle[1].
        pick("ComboBox_rezh", trial % 3);
        click("Button_rasp_add");
        // Each trial has its own ten days: trial 0 begins on 1 January 2030, trial 3 thirty days
        // later on 31 January.
        const TDateTime first = firstDay + trial * kDaysEach;
        StoreWorker worker({QStringLiteral("set-days"), dir.path(), QStringLiteral("2"),
                            QString::number(first), QStringLiteral("1"), QString::number(kDaysEach),
                            QStringLiteral("2")});
        // Every other save starts once the worker has changed a day since the editor read them.
        if (trial % 2 == 1)
            waitForChange(first);
        click("Button_glob_ok");
        // The worker has to be done before the store is read, as all its ten days are expected
        // below.
        worker.finish();
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

        const ScheduleEntry entry = slot(2);
        const rasprec saved = store().readSchedule(entry);
        EXPECT_EQ(saved.cycle[1], trial % 3 + 1);
        const DayChanges changes = store().readChanges(entry, saved);
        const DayChanges stored = storedChanges();
        // The changes present before the race must also survive each save, leave and days without
        // a mode included.
        for (const DayChange& change : stored.all())
            EXPECT_EQ(changes.modeOn(change.date), change.mode);
        // Counts from the first trial's days and not from this one's: after trial 4 that is 50
        // days, so a save that loses days written in earlier trials is caught too.
        for (int day = 0; day < (trial + 1) * kDaysEach; ++day)
            EXPECT_EQ(changes.modeOn(firstDay + day), 2) << day;
    }
}
