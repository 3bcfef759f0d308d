/*
 * Checks what a click on the drawn calendar does: on a day, a legend line or the title, each with
 * its menu and dialogs. Click points come from the layout of the view on show, so they follow the
 * drawing. Answers are queued before the click that opens the menu and are used up in order.
 * Results are read back from the store's folder by a store object of the test's own, and the
 * picture is compared with one drawn by a fresh window. Later tests let another writer change the
 * same files between the window's read and its write or undo.
 */
#include "viewer_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <platform/palette.h>
#include <platform/picture_box.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <span>
#include <store/absence.h>
#include <store/absence_colors.h>
#include <store/cp1251.h>
#include <store/cycle.h>
#include <store/production_calendar.h>
#include <store/reminders.h>
#include <store/schedule_store.h>
#include <store/texts.h>
#include <support/store_worker.h>
#include <support/test_files.h>
#include <viewer/hours_norm_window.h>
#include <viewer/year_window.h>

namespace {

// The day most tests click. It lies in the month shown at the start, so its cell is there without
// any step.
const TDateTime kMay14 = EncodeDate(2010, 5, 14);
const QString kWorkingTimeItem = QStringLiteral("Время работы…");
// Times are minutes after midnight: 20 * 60 = 1200 is 20:00 and 8 * 60 = 480 is 08:00. An end
// smaller than the start is a shift that runs past midnight.
constexpr WorkingTime kNightShift{.start = 20 * 60, .end = 8 * 60, .breakMinutes = 60};
constexpr WorkingTime kDayShift{.start = 8 * 60, .end = 20 * 60, .breakMinutes = 60};

// The five absences in the order of the menu, joined the way itemTexts joins its lines, so they
// can be put into an expected text as one piece.
const QString kAbsenceItems = QStringLiteral("отпуск|больничный|командировка|отгул|учёба");
// The lines of the day menu and the choices of "Несколько дней…" of a schedule of three modes.
constexpr std::size_t kByCycleLine = 13;
constexpr int kLeaveChoice = 4;
constexpr int kByCycleChoice = 9;

// Searches the cells of the view now shown, so the month of the date has to be on display. A
// missing date is recorded as a failure and gives an empty rectangle, and the test goes on.
QRect areaOfDay(const MainWindow& window, TDateTime date) {
    for (const DayCell& cell : window.shownView()->layout.days)
        if (cell.date == date)
            return cell.area;
    ADD_FAILURE() << "no cell for the date";
    return {};
}

QPoint centreOfDay(const MainWindow& window, TDateTime date) {
    return areaOfDay(window, date).center();
}

// Puts a whole menu into one string so that a test can compare texts, order and separators in a
// single check. A separator becomes "-".
QString itemTexts(const std::vector<MenuItem>& items) {
    QStringList texts;
    for (const MenuItem& item : items)
        texts << (item.kind == MenuItem::Kind::Separator ? QStringLiteral("-") : item.text);
    return texts.join(u'|');
}

class PictureClicks : public ViewerTest {
protected:
    void SetUp() override {
        // Stops here if the base setup failed, because a fatal assertion inside a called function
        // does not end its caller.
        ASSERT_NO_FATAL_FAILURE(ViewerTest::SetUp());
        // Two schedules, so that a test can tell whether a change touches the one shown or the
        // other.
        writeStore({1, 2});
        ASSERT_NO_FATAL_FAILURE(startWindow());
    }

    // The viewer started on the store and the settings as they now are.
    void startWindow() {
        // Used again by tests that write settings first, since a window already open has read
        // them. The new window is made before the assignment destroys the old one.
        window = makeMainWindow();
        window->show();
        window->FormActivate();
        // The helpers below read the view without testing it, so a window that drew nothing has to
        // be caught here.
        ASSERT_TRUE(window->shownView());
    }

    PictureBox* img() const { return control<PictureBox>(*window, "Img"); }
    // The point is in the picture's own logical coordinates, the same ones the layout uses, so no
    // scaling is needed. Pixel checks on a grabbed image do need it.
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(img(), button, {}, point);
    }
    // Refers to the first row of the window's live table. After a reload it gives the new row, so
    // a test that needs the earlier one has to copy it.
    const ScheduleEntry& entry() const { return window->scheduleTable()[0]; }
    // A new object on each call, so what the checks read comes from the folder and not from
    // anything the window holds in memory.
    ScheduleStore store() const { return ScheduleStore(toPath(storeDir.path())); }
    DayChanges storedChanges() const {
        // The changes are read together with the schedule record they belong to, so a record that
        // cannot be read fails here too.
        return store().readChanges(entry(), store().readSchedule(entry()));
    }
    ScheduleHours storedHours() const {
        return store().readHours(entry(), store().readSchedule(entry()));
    }
    QString hoursPath() const { return storeDir.filePath(QStringLiteral("rasp1.hrs")); }
    QPoint legendLine(int mode) const {
        return window->shownView()->layout.legend[static_cast<std::size_t>(mode - 1)].area.center();
    }
    // The mode's line chosen "Время работы…", and the dialog answered.
    void chooseWorkingTime(int mode, std::optional<WorkingTimeChoice> answer) {
        // The click runs the menu and the dialog to their end before it returns, so both answers
        // must be in place first. An empty answer stands for Cancel.
        dialogs.menuAnswers = {kWorkingTimeItem};
        dialogs.workingTimeAnswers = {answer};
        clickAt(legendLine(mode));
    }
    QString changesPath() const { return storeDir.filePath(QStringLiteral("rasp1.chg")); }
    // The picture a fresh window draws of the store as it now is, after one drawing before.
    QImage redrawn() { return expectedPicture({{entry(), 4, 2010}, {entry(), 4, 2010}}); }
    // What a schedule record says: its start, cycle, and modes' names and colours (a name taken
    // back leaves the longer name's bytes after its length).
    static QString recordText(const rasprec& schedule) {
        // Turns the record into text so that two schedules can be compared by what they mean.
        // Comparing bytes would report a difference after a rename is undone.
        QStringList parts{toQString(dateText(schedule.startdate))};
        for (std::size_t day = 0; day < schedule.cyclelen; ++day)
            parts << QString::number(schedule.cycle[day]);
        for (std::size_t mode = 0; mode < schedule.modecount; ++mode)
            parts << toQString(schedule.modes[mode].name.text()) + u':' +
                         QString::number(schedule.modes[mode].color, 16);
        return parts.join(u' ');
    }
    // What the first slot's schedule is as stored: its name, its record and its side files.
    QString storedSchedule() const {
        // Joins four parts with line breaks: the name from the index, the record, the changes and
        // the hours. A side file that is missing counts as empty, so making or removing one shows
        // up in a comparison too.
        const ScheduleEntry listed = store().loadUsedSlots().front();
        return QStringList{toQString(listed.name), recordText(store().readSchedule(listed)),
                           QString::fromUtf8(readFileBytesIfAny(changesPath())),
                           QString::fromUtf8(readFileBytesIfAny(hoursPath()))}
            .join(u'\n');
    }
    // The texts of the title menu's undo and redo lines, each marked "+" when enabled.
    QString undoLines() {
        // An empty answer closes the menu without a choice, so looking at the lines changes
        // nothing. The menu just opened is the last one recorded. A result may be "Отменить: цвет
        // режима+|Повторить": one change to undo and nothing to redo.
        dialogs.menuAnswers = {QString()};
        clickAt(window->shownView()->layout.title.center());
        QStringList lines;
        for (const MenuItem& item : dialogs.menus.back())
            if (item.text.startsWith(QStringLiteral("Отменить")) ||
                item.text.startsWith(QStringLiteral("Повторить")))
                lines << item.text + (item.enabled ? QStringLiteral("+") : QString());
        return lines.join(u'|');
    }
    // The keys reach the window's shortcuts only while it is the active one.
    void undoByKey() const {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    }
    // Does not activate the window itself. It works after undoByKey, which has made the window the
    // active one.
    void redoByKey() const {
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    void chooseTitleItem(const QString& item) {
        // If the item opens a dialog, its answer has to be queued before this is called, because
        // the dialog runs during the click.
        dialogs.menuAnswers = {item};
        clickAt(window->shownView()->layout.title.center());
    }

    std::unique_ptr<MainWindow> window;
};

// A holiday's name stands after the date; a mode's name with a percent sign stays as it is.
TEST(DayMenuHeading, NamesTheHolidayAfterTheDate) {
    // The cycle is two days long and starts on January 1, so the 1st and the 3rd have the first
    // mode and the 2nd has the second. The first mode's name contains "%1", which QString::arg
    // would fill in if the name were inserted before a later argument.
    const rasprec schedule =
        makeSchedule(EncodeDate(2027, 1, 1), {1, 2}, {{"день %1", 0}, {"ночь", 0}});
    EXPECT_EQ(dayMenuHeading(schedule, EncodeDate(2027, 1, 1)),
              QStringLiteral("1 января 2027 — день %1 по графику"));
    EXPECT_EQ(dayMenuHeading(schedule, EncodeDate(2027, 1, 2), QStringLiteral("Новый год")),
              QStringLiteral("2 января 2027, Новый год — ночь по графику"));
    // The heading is also checked as the first line of a complete menu, so the holiday has to be
    // passed on by makeDayMenu and not just be accepted by the heading function.
    const DayMenu menu = makeDayMenu(schedule, {}, EncodeDate(2027, 1, 3), QStringLiteral("Н"));
    EXPECT_EQ(menu.items.front().text, QStringLiteral("3 января 2027, Н — день %1 по графику"));
}

TEST_F(PictureClicks, DayMenuStoresTheChosenModeAndRepaints) {
    const rasprec schedule = dayNightRestSchedule();
    const int byCycle = ModeOf(schedule, kMay14);
    // Picks a mode that differs from the cycle's, whichever that is on this date, so that the
    // choice is a real change. The number that belongs to it is worked out as chosen further down.
    const QString other = byCycle == 1 ? QStringLiteral("ночь") : QStringLiteral("день");
    dialogs.menuAnswers = {other};
    clickAt(centreOfDay(*window, kMay14));

    ASSERT_EQ(dialogs.menus.size(), 1u);
    const std::vector<MenuItem>& menu = dialogs.menus[0];
    const QString cycleName = toQString(schedule.modes[byCycle - 1].name.text());
    // Fixes the line order that the constants above rely on: heading at 0, modes at 2 to 4, no
    // mode at 5, absences at 7 to 11 and the return to the cycle at 13.
    EXPECT_EQ(itemTexts(menu), QStringLiteral("14 мая 2010 — %1 по графику|-|день|ночь|отдых|"
                                              "без режима|-|%2|-|как по графику|Несколько дней…")
                                   .arg(cycleName, kAbsenceItems));
    EXPECT_EQ(menu[0].kind, MenuItem::Kind::Heading);
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        // The first mode's line is at index 2, after the heading and a separator, so mode m is at
        // 1 + m. The swatch index is m - 1 because the record's array starts at zero.
        EXPECT_EQ(menu[1 + mode].swatch, toQColor(schedule.modes[mode - 1].color));
        EXPECT_EQ(menu[1 + mode].checked, mode == byCycle);
    }
    EXPECT_FALSE(menu[kByCycleLine].enabled); // the day has no change

    const std::uint16_t chosen = byCycle == 1 ? 2 : 1;
    EXPECT_EQ(storedChanges().modeOn(kMay14), chosen);
    // Compared with a picture that a fresh window draws from the store, so the repaint has to show
    // what was written and not just what was clicked.
    EXPECT_EQ(picture(*window), redrawn());

    // The right button opens the same menu; back to the cycle removes the change.
    dialogs.menuAnswers = {QStringLiteral("как по графику")};
    clickAt(centreOfDay(*window, kMay14), Qt::RightButton);
    ASSERT_EQ(dialogs.menus.size(), 2u);
    EXPECT_TRUE(dialogs.menus[1][kByCycleLine].enabled);
    // The mark has moved from the cycle's mode to the chosen one, and the line that returns to the
    // cycle is now enabled because there is something to take back.
    EXPECT_TRUE(dialogs.menus[1][1 + chosen].checked);
    EXPECT_TRUE(storedChanges().empty());
    // Removing the last change deletes the file instead of leaving an empty one, so a schedule
    // without changes has no changes file.
    EXPECT_FALSE(QFile::exists(changesPath()));
    EXPECT_EQ(picture(*window), redrawn());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A day of leave shows no mode, yet "без режима" still changes it: the leave gives way.
TEST_F(PictureClicks, NoModeReplacesAnAbsence) {
    // Written straight to the store, so the window knows nothing of it until the view button draws
    // the schedule again.
    store().setDayChange(entry(), kMay14, Absence::Leave);
    click(*window, "Button_rasp_vibor");
    dialogs.menuAnswers = {QStringLiteral("без режима")};
    clickAt(centreOfDay(*window, kMay14));
    // A day holds either an absence or a mode. Choosing no mode therefore clears the leave, and
    // does not merely add itself beside it.
    EXPECT_EQ(storedChanges().absenceOn(kMay14), std::nullopt);
    EXPECT_EQ(storedChanges().modeOn(kMay14), kNoMode);
}

TEST_F(PictureClicks, NoModeAndSeveralDays) {
    dialogs.menuAnswers = {QStringLiteral("без режима")};
    clickAt(centreOfDay(*window, kMay14));
    EXPECT_EQ(storedChanges().modeOn(kMay14), kNoMode);

    dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
    // The dialog's answer is an index into its list of choices, not a mode number: 1 is the second
    // entry, which stores mode 2.
    dialogs.rangeAnswers = {DateRangeChoice{QDate(2010, 5, 3), QDate(2010, 5, 9), 1}}; // "ночь"
    clickAt(centreOfDay(*window, EncodeDate(2010, 5, 3)));
    ASSERT_EQ(dialogs.rangeRequests.size(), 1u);
    const DateRangeRequest& request = dialogs.rangeRequests[0];
    // Both ends of the range start on the day clicked, not on the day changed before. "без режима"
    // is the entry chosen at the start.
    EXPECT_EQ(request.first, QDate(2010, 5, 3));
    EXPECT_EQ(request.last, QDate(2010, 5, 3));
    EXPECT_EQ(request.choices.join(u'|'),
              QStringLiteral("день|ночь|отдых|без режима|%1|как по графику").arg(kAbsenceItems));
    EXPECT_EQ(request.choices[request.choice], QStringLiteral("без режима"));
    const rasprec schedule = dayNightRestSchedule();
    // One colour for each choice in the same order, with an invalid colour for no mode, which has
    // none. The return to the cycle is the tenth choice and has no entry here, so the list is one
    // shorter than the choices.
    std::vector<QColor> swatches = {toQColor(schedule.modes[0].color),
                                    toQColor(schedule.modes[1].color),
                                    toQColor(schedule.modes[2].color), QColor()};
    for (const AbsenceKind& kind : kAbsenceKinds)
        swatches.push_back(toQColor(kind.defaultColor));
    EXPECT_EQ(request.swatches, swatches);
    const DayChanges changes = storedChanges();
    // Seven days from May 3 to May 9, with both ends included, and the change on May 14 made
    // first.
    EXPECT_EQ(changes.size(), 8u);
    EXPECT_EQ(changes.between(EncodeDate(2010, 5, 3), EncodeDate(2010, 5, 9)).size(), 7u);
    for (const DayChange& change : changes.between(EncodeDate(2010, 5, 3), EncodeDate(2010, 5, 9)))
        EXPECT_EQ(change.mode, 2);
    EXPECT_EQ(picture(*window), redrawn());

    // A range back to the cycle clears every change in it.
    dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
    // The range is the whole of May, although most of its days have no change. Days without one
    // must be accepted, and both earlier edits go with a single answer.
    dialogs.rangeAnswers = {DateRangeChoice{QDate(2010, 5, 1), QDate(2010, 5, 31), kByCycleChoice}};
    clickAt(centreOfDay(*window, kMay14));
    EXPECT_TRUE(storedChanges().empty());
}

// An absence is checked in place of a mode, and "без режима" or a mode replaces it; the swatches
// are the user's colours.
TEST_F(PictureClicks, DayMenuMarksAndClearsAnAbsence) {
    constexpr TColor kUsersSickColor = makeColor(10, 20, 30);
    // Written before the window is started again, because this window is to find the user's colour
    // in the settings at its start.
    writeAbsenceColor(settings(), Absence::SickLeave, kUsersSickColor);
    ASSERT_NO_FATAL_FAILURE(startWindow());
    const rasprec schedule = dayNightRestSchedule();
    const QString cycleName = toQString(schedule.modes[ModeOf(schedule, kMay14) - 1].name.text());
    // Collects the texts of the checked lines, so that a second mark left over elsewhere in the
    // menu would be noticed as well as a missing one.
    const auto checkedTexts = [](const std::vector<MenuItem>& menu) {
        QStringList texts;
        for (const MenuItem& item : menu)
            if (item.checked)
                texts << item.text;
        return texts;
    };
    dialogs.menuAnswers = {QStringLiteral("больничный")};
    clickAt(centreOfDay(*window, kMay14));
    ASSERT_EQ(dialogs.menus.size(), 1u);
    const std::vector<MenuItem>& plain = dialogs.menus[0];
    EXPECT_EQ(checkedTexts(plain), QStringList{cycleName});
    for (const AbsenceKind& kind : kAbsenceKinds) {
        // Finds the line by the absence's name instead of by a fixed position. Just one of the
        // five must have the user's colour; the others keep their defaults.
        const auto line = std::ranges::find(plain, toQString(kind.name), &MenuItem::text);
        ASSERT_NE(line, plain.end());
        EXPECT_EQ(line->swatch, toQColor(kind.absence == Absence::SickLeave ? kUsersSickColor
                                                                            : kind.defaultColor));
    }
    EXPECT_EQ(storedChanges().absenceOn(kMay14), Absence::SickLeave);
    // The file stores a word for the absence, not its menu text. Files already written depend on
    // that word, so changing it would break reading them.
    EXPECT_TRUE(readFileBytes(changesPath()).contains("sick"));
    EXPECT_EQ(picture(*window), redrawn());

    // Choosing the absence the day has writes nothing; "без режима" is a change of its own.
    const QMap<QString, QByteArray> marked = snapshot(storeDir);
    // Two answers for two clicks. The first chooses what the day already has, and the snapshot
    // shows that no file was touched; the second replaces the absence.
    dialogs.menuAnswers = {QStringLiteral("больничный"), QStringLiteral("без режима")};
    clickAt(centreOfDay(*window, kMay14));
    EXPECT_EQ(snapshot(storeDir), marked);
    clickAt(centreOfDay(*window, kMay14));
    ASSERT_EQ(dialogs.menus.size(), 3u);
    // Menus 1 and 2 were both opened while the sick leave was still stored, because a menu is
    // built before its answer is applied. Their headings name the absence and also the mode the
    // cycle would give.
    for (const std::size_t shown : {1u, 2u}) {
        const std::vector<MenuItem>& absent = dialogs.menus[shown];
        EXPECT_EQ(absent[0].text,
                  QStringLiteral("14 мая 2010 — больничный, %1 по графику").arg(cycleName));
        EXPECT_EQ(checkedTexts(absent), QStringList{QStringLiteral("больничный")});
        EXPECT_TRUE(absent[kByCycleLine].enabled);
    }
    EXPECT_EQ(storedChanges().modeOn(kMay14), kNoMode);
    EXPECT_EQ(storedChanges().absenceOn(kMay14), std::nullopt);

    // Takes the day from no mode to another absence and from there back to the cycle. It was the
    // last change, so the file disappears.
    dialogs.menuAnswers = {QStringLiteral("отгул"), QStringLiteral("как по графику")};
    clickAt(centreOfDay(*window, kMay14));
    EXPECT_EQ(storedChanges().absenceOn(kMay14), Absence::DayOff);
    clickAt(centreOfDay(*window, kMay14));
    EXPECT_FALSE(QFile::exists(changesPath()));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A week of leave is two dates and "отпуск", in the user's colour; the week back to the cycle
// leaves the other changes.
TEST_F(PictureClicks, SeveralDaysOfLeave) {
    constexpr TColor kUsersLeaveColor = makeColor(10, 20, 30);
    writeAbsenceColor(settings(), Absence::Leave, kUsersLeaveColor);
    // Outside the range used below, to show that neither the leave nor its removal touches a
    // neighbouring change.
    store().setDayChange(entry(), EncodeDate(2010, 5, 20), kNoMode);
    ASSERT_NO_FATAL_FAILURE(startWindow());
    dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
    dialogs.rangeAnswers = {DateRangeChoice{QDate(2010, 5, 10), QDate(2010, 5, 16), kLeaveChoice}};
    clickAt(centreOfDay(*window, kMay14));
    ASSERT_EQ(dialogs.rangeRequests.size(), 1u);
    // The dialog must show the colour from the settings, not the default one, for the choice at
    // index 4.
    EXPECT_EQ(dialogs.rangeRequests[0].swatches.at(kLeaveChoice), toQColor(kUsersLeaveColor));
    const TDateTime may10 = EncodeDate(2010, 5, 10);
    const TDateTime may16 = EncodeDate(2010, 5, 16);
    const DayChanges changes = storedChanges();
    // Seven days of leave and the change on May 20. After the week goes back to the cycle, that
    // one change is what remains.
    EXPECT_EQ(changes.size(), 8u);
    for (const DayChange& change : changes.between(may10, may16))
        EXPECT_EQ(change.absence, Absence::Leave);
    EXPECT_EQ(changes.between(may10, may16).size(), 7u);
    EXPECT_EQ(picture(*window), redrawn());

    dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
    dialogs.rangeAnswers = {
        DateRangeChoice{QDate(2010, 5, 10), QDate(2010, 5, 16), kByCycleChoice}};
    clickAt(centreOfDay(*window, kMay14));
    EXPECT_EQ(storedChanges().size(), 1u);
    EXPECT_EQ(storedChanges().modeOn(EncodeDate(2010, 5, 20)), kNoMode);
}

// Every choice of "Несколько дней…" does what the day menu's line of the same name does.
TEST(RangeChoices, MatchTheDayMenu) {
    const rasprec schedule = dayNightRestSchedule();
    const DayMenu menu = makeDayMenu(schedule, {}, kMay14);
    const DateRangeRequest request = makeRangeRequest(schedule, kMay14);
    // The dialog and the menu are built by separate functions and number their entries
    // differently. This loop ties them together by text, so an entry added to one but not to the
    // other, or given another meaning there, fails.
    for (int choice = 0; choice < request.choices.size(); ++choice) {
        SCOPED_TRACE(request.choices[choice].toStdString());
        const auto line = std::ranges::find(menu.items, request.choices[choice], &MenuItem::text);
        ASSERT_NE(line, menu.items.end());
        // A menu keeps its lines and what they do in two lists with the same indexes, so the
        // position found in the one is used in the other. A heading or separator would have no
        // choice there.
        const auto& lineChoice = menu.choices[static_cast<std::size_t>(line - menu.items.begin())];
        ASSERT_TRUE(lineChoice);
        EXPECT_EQ(markOfRangeChoice(schedule, choice), lineChoice->mark);
    }
}

TEST_F(PictureClicks, ClosedMenusAndCancelledDialogsChangeNothing) {
    const QMap<QString, QByteArray> before = snapshot(storeDir);
    // Answers in the order of the clicks: two on a day, four on the first legend line and four on
    // the title. In each group the first closes the menu, and the rest open a dialog that is then
    // cancelled.
    dialogs.menuAnswers = {QString(),
                           QStringLiteral("Несколько дней…"),
                           QString(),
                           QStringLiteral("цвет…"),
                           QStringLiteral("переименовать…"),
                           kWorkingTimeItem,
                           QString(),
                           QStringLiteral("переименовать…"),
                           QStringLiteral("Сдвинуть график…"),
                           QStringLiteral("Сдвинуть график…")};
    dialogs.rangeAnswers = {std::nullopt};
    dialogs.colourAnswers = {std::nullopt};
    dialogs.textAnswers = {std::nullopt, std::nullopt};
    dialogs.workingTimeAnswers = {std::nullopt};
    // The second shift is not cancelled but answered with 0 days. It has to count as no change too
    // and must not rewrite the file.
    dialogs.numberAnswers = {std::nullopt, 0};
    clickAt(centreOfDay(*window, kMay14));
    clickAt(centreOfDay(*window, kMay14));
    for (int click = 0; click < 4; ++click)
        clickAt(window->shownView()->layout.legend[0].area.center());
    for (int click = 0; click < 4; ++click)
        clickAt(window->shownView()->layout.title.center());
    EXPECT_EQ(snapshot(storeDir), before);
    // Used-up queues prove that each dialog was really opened. If one had been skipped, the
    // unchanged folder would say nothing about its Cancel.
    EXPECT_TRUE(dialogs.menuAnswers.empty());
    EXPECT_TRUE(dialogs.textAnswers.empty());
    EXPECT_TRUE(dialogs.workingTimeAnswers.empty());
    EXPECT_TRUE(dialogs.numberAnswers.empty());
    // Between the cells nothing opens.
    const QPoint may14 = centreOfDay(*window, kMay14);
    // Ten pixels to the right of the centre lies in the gap between two cells. The count stays at
    // the ten menus of the clicks before.
    clickAt(may14 + QPoint(10, 0));
    EXPECT_EQ(dialogs.menus.size(), 10u);
}

TEST_F(PictureClicks, TitleRenamesTheScheduleAndTheSelectionStays) {
    // Works on the second schedule, so a rename that always hit the first row, or a reload that
    // jumped back to it, would be noticed.
    control<QComboBox>(*window, "ComboBox_rasp")->setCurrentIndex(1);
    click(*window, "Button_rasp_vibor");
    dialogs.menuAnswers = {QStringLiteral("переименовать…")};
    dialogs.textAnswers = {QStringLiteral("Смена Б")};
    clickAt(window->shownView()->layout.title.center());

    ASSERT_EQ(dialogs.menus.size(), 1u);
    // The undo and redo lines carry no name here, since nothing has been changed in this window
    // yet.
    EXPECT_EQ(itemTexts(dialogs.menus[0]),
              QStringLiteral("переименовать…|Изменить расписание…|Сдвинуть график…|Копия|Бригады…|"
                             "-|Календарь-файл в папке…|Напоминания…|-|Отменить|Повторить"));
    // The dialog starts with the present name, so the user edits it instead of typing it from
    // nothing.
    EXPECT_EQ(dialogs.textStarts, QStringList{scheduleName(2)});
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(1), QStringLiteral("Смена Б")}));
    EXPECT_EQ(control<QComboBox>(*window, "ComboBox_rasp")->currentIndex(), 1);
    EXPECT_EQ(window->scheduleTable()[1].name, "Смена Б");
    const ScheduleEntry renamed = window->scheduleTable()[1];
    // Three drawings: the first schedule at the start, the second after the view button, and the
    // second again after the rename.
    EXPECT_EQ(picture(*window),
              expectedPicture({{entry(), 4, 2010}, {renamed, 4, 2010}, {renamed, 4, 2010}}));
}

// The editor is started on the shown schedule's slot, and the list is read again after it; without
// the editor beside the viewer nothing starts.
TEST_F(PictureClicks, TitleOpensTheEditorOnTheShownSchedule) {
    control<QComboBox>(*window, "ComboBox_rasp")->setCurrentIndex(1);
    click(*window, "Button_rasp_vibor");
    // The round without the editor comes first, because a companion once added stays in the
    // folder. It accounts for the one error counted after the loop.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        if (present)
            addCompanion(QStringLiteral("novoplan"));
        dialogs.menuAnswers = {QStringLiteral("Изменить расписание…")};
        clickAt(window->shownView()->layout.title.center());
        EXPECT_EQ(shell.started.size(), present ? 1 : 0);
        EXPECT_EQ(window->needsRefresh(), present);
    }
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(shell.started, QStringList{companionPath(companionDir, QStringLiteral("novoplan"))});
    // The argument is the slot number 2, not the list index 1. The two differ here, so passing the
    // wrong one would open another schedule or none.
    EXPECT_EQ(shell.startedArguments, QList<QStringList>{(QStringList{"--slot", "2"})});
}

// The shift moves every day of the cycle by the days asked for and leaves the changed days on
// their dates; a start that the shift would take out of the years is refused with its message.
TEST_F(PictureClicks, TitleShiftsTheCycleAndKeepsTheChangedDays) {
    // Set on a fixed date, to show that a shift moves the cycle beneath it and not the change
    // itself.
    store().setDayChange(entry(), kMay14, kNoMode);
    click(*window, "Button1smotr");
    const QByteArray changes = readFileBytes(changesPath());
    const rasprec before = dayNightRestSchedule();
    int shifted = 0;
    // The shifts add up, since each starts from what the one before stored: first 1 day, then 1 -
    // 3 = -2 days from the original start. A shift always counted from the original would give -3
    // and fail.
    for (const int days : {1, -3}) {
        SCOPED_TRACE(days);
        dialogs.menuAnswers = {QStringLiteral("Сдвинуть график…")};
        dialogs.numberAnswers = {days};
        clickAt(window->shownView()->layout.title.center());
        shifted += days;
        const rasprec stored = store().readSchedule(entry());
        EXPECT_EQ(stored.startdate, before.startdate + shifted);
        // Compares the window's record with the stored one in its written form, which covers all
        // the fields that go into the file.
        EXPECT_EQ(writeRasprec(window->shownView()->schedule), writeRasprec(stored));
        const TDateTime may10 = EncodeDate(2010, 5, 10);
        // What the cycle gave on May 10 must now fall on May 10 plus the total shift, that is on
        // May 11 and then on May 8.
        EXPECT_EQ(ModeOf(stored, may10 + shifted), ModeOf(before, may10));
        EXPECT_EQ(readFileBytes(changesPath()), changes);
        EXPECT_EQ(window->shownView()->changes->modeOn(kMay14), kNoMode);
        EXPECT_EQ(picture(*window), redrawn());
    }
    // One entry for each round, with the limits of -366 to 366 days that the dialog was given.
    EXPECT_EQ(dialogs.numberPrompts, QStringList(2, QStringLiteral("Сдвиг графика: -366..366")));

    // The schedule starts on January 5 of year 1. Five days back is December 31 of the year
    // before, just outside the years allowed, so the shift has to be refused before anything is
    // written.
    ScheduleStore(toPath(storeDir.path()))
        .writeSchedule(entry(), makeSchedule(EncodeDate(1, 1, 5), {1}, numberedModes(1)));
    click(*window, "Button1smotr");
    const QMap<QString, QByteArray> early = snapshot(storeDir);
    dialogs.menuAnswers = {QStringLiteral("Сдвинуть график…")};
    dialogs.numberAnswers = {-5};
    clickAt(window->shownView()->layout.title.center());
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral(
                                  "Сдвиг на -5 дн. уводит начало графика за годы от 1 до 9999: "
                                  "ничего не записано.")});
    EXPECT_EQ(snapshot(storeDir), early);
}

// The copy takes the lowest free slot with the schedule's changes and is selected; a full store
// and a damaged changes file are told, and nothing is written.
TEST_F(PictureClicks, TitleCopiesTheScheduleWithItsChangesAndSelectsTheCopy) {
    // Slots 1 and 3 leave slot 2 as the lowest free one, between the two. The store has changed
    // under the fixture's window, so a new window is needed to list it.
    writeStore({1, 3});
    window = makeMainWindow();
    window->show();
    window->FormActivate();
    // Written after the window has drawn, and the window is not told. The copy must still have it,
    // so the changes have to come from the store.
    store().setDayChange(entry(), kMay14, kNoMode);
    dialogs.menuAnswers = {QStringLiteral("Копия")};
    clickAt(window->shownView()->layout.title.center());

    const QString copy = scheduleName(1) + QStringLiteral(" (копия)");
    // The list is in slot order, so the copy stands in the middle at index 1 and not at the end.
    EXPECT_EQ(listItems(*window), (QStringList{scheduleName(1), copy, scheduleName(3)}));
    EXPECT_EQ(control<QComboBox>(*window, "ComboBox_rasp")->currentIndex(), 1);
    EXPECT_EQ(window->shownView()->entry.slot, 2);
    // The copy's changes file must match the source's byte for byte.
    EXPECT_EQ(readFileBytes(storeDir.filePath(QStringLiteral("rasp2.chg"))),
              readFileBytes(changesPath()));
    EXPECT_EQ(window->shownView()->changes->modeOn(kMay14), kNoMode);
    EXPECT_TRUE(dialogs.errors.isEmpty());

    writeFileBytes(changesPath(), "не файл изменений");
    // The copy is on show now, so the first schedule has to be chosen and drawn again before its
    // own copy can be asked for.
    control<QComboBox>(*window, "ComboBox_rasp")->setCurrentIndex(0);
    click(*window, "Button_rasp_vibor");
    const QMap<QString, QByteArray> damaged = snapshot(storeDir);
    dialogs.menuAnswers = {QStringLiteral("Копия")};
    clickAt(window->shownView()->layout.title.center());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("rasp1.chg")));
    EXPECT_EQ(snapshot(storeDir), damaged);

    writeStore({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    window = makeMainWindow();
    window->show();
    window->FormActivate();
    const QMap<QString, QByteArray> full = snapshot(storeDir);
    // Cleared after the activation, because that may already have told of the damaged changes
    // file. What is checked below is then the message of the copy alone.
    dialogs.messages.clear();
    dialogs.menuAnswers = {QStringLiteral("Копия")};
    clickAt(window->shownView()->layout.title.center());
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kLimitMessage)});
    EXPECT_EQ(snapshot(storeDir), full);
}

// The brigades take the free slots around the stored schedules, each the rota's cycle moved by its
// days and without the rota's swaps, and the first is shown; a store without room for two is told
// before the dialog.
TEST_F(PictureClicks, TitleMakesTheBrigadesOfTheRota) {
    writeStore({1, 3});
    window = makeMainWindow();
    window->show();
    window->FormActivate();
    store().setDayChange(entry(), kMay14, kNoMode);
    dialogs.menuAnswers = {QStringLiteral("Бригады…")};
    // Each brigade has a name and the days by which its cycle is moved. Zero, a positive and a
    // negative number are all included.
    dialogs.brigadeAnswers = {std::vector<BrigadeChoice>{{QStringLiteral("Бригада 1"), 0},
                                                         {QStringLiteral("Бригада 2"), 2},
                                                         {QStringLiteral("Бригада 3"), -1}}};
    clickAt(window->shownView()->layout.title.center());

    ASSERT_EQ(dialogs.brigadeRequests.size(), 1u);
    EXPECT_EQ(dialogs.brigadeRequests[0].rotaName, scheduleName(1));
    EXPECT_EQ(dialogs.brigadeRequests[0].cycleLength, dayNightRestSchedule().cyclelen);
    // Two slots are used, so the dialog may offer as many brigades as there are slots left. The
    // cycle length is passed as well, since the shifts relate to it.
    EXPECT_EQ(dialogs.brigadeRequests[0].freeSlots, static_cast<int>(kSlotCount) - 2);
    // With 1 and 3 taken, the brigades go to slots 2, 4 and 5 in the order given, and the list
    // mixes them with the stored schedules by slot.
    EXPECT_EQ(listItems(*window),
              (QStringList{scheduleName(1), QStringLiteral("Бригада 1"), scheduleName(3),
                           QStringLiteral("Бригада 2"), QStringLiteral("Бригада 3")}));
    EXPECT_EQ(window->shownView()->entry.slot, 2);
    EXPECT_TRUE(window->shownView()->changes->empty());
    const rasprec rota = store().readSchedule(entry());
    // Slots 1 to 5 are all in use now, so the table row is the slot less one. A brigade moved by 2
    // days has on May 16 what the rota has on May 14; the one moved by -1 has it on May 13.
    for (const auto& [slot, days] : {std::pair{2, 0}, {4, 2}, {5, -1}}) {
        const rasprec brigade = store().readSchedule(window->scheduleTable()[slot - 1u]);
        EXPECT_EQ(ModeOf(brigade, kMay14 + days), ModeOf(rota, kMay14)) << slot;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // 29 schedules leave one free slot. That is too few for two brigades, so the message comes at
    // once and no second request is recorded.
    writeStore({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    window = makeMainWindow();
    window->show();
    window->FormActivate();
    dialogs.messages.clear();
    dialogs.menuAnswers = {QStringLiteral("Бригады…")};
    clickAt(window->shownView()->layout.title.center());
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kLimitMessage)});
    EXPECT_EQ(dialogs.brigadeRequests.size(), 1u);
}

// "Напоминания…" shows the kept settings and every schedule by its slot, and keeps what the user
// chose in the settings file; a cancel keeps the file as it was.
TEST_F(PictureClicks, TitleSetsTheRemindersInTheSettings) {
    writeStore({2, 5});
    window = makeMainWindow();
    window->show();
    window->FormActivate();
    // The evening time is 21 * 60 + 30 = 1290 minutes, that is 21:30. Bit 4 of the mask stands for
    // slot 5, so slots count from bit 0. No hours before a shift are set, which must survive
    // storing as well.
    const ReminderSettings chosen{.enabled = true,
                                  .eveningMinute = 21 * 60 + 30,
                                  .hoursBefore = std::nullopt,
                                  .slotMask = 1U << 4};
    dialogs.menuAnswers = {QStringLiteral("Напоминания…"), QStringLiteral("Напоминания…")};
    dialogs.reminderAnswers = {chosen, std::nullopt};
    clickAt(window->shownView()->layout.title.center());
    ASSERT_EQ(dialogs.reminderRequests.size(), 1u);
    // Nothing has been stored yet, so the dialog has to open with the defaults.
    EXPECT_EQ(dialogs.reminderRequests[0].settings, ReminderSettings{});
    ASSERT_EQ(dialogs.reminderRequests[0].schedules.size(), 2u);
    // The second row is slot 5. The dialog needs slot numbers because the mask is kept by slot,
    // not by position in the list.
    EXPECT_EQ(dialogs.reminderRequests[0].schedules[1].slot, 5);
    EXPECT_EQ(dialogs.reminderRequests[0].schedules[1].name, scheduleName(5));
    EXPECT_EQ(readReminderSettings(settings()), chosen);

    const QByteArray kept = readFileBytesIfAny(fromPath(settings().path()));
    clickAt(window->shownView()->layout.title.center());
    ASSERT_EQ(dialogs.reminderRequests.size(), 2u);
    // The second opening reads back what the first one stored, and its Cancel must leave the file
    // byte for byte as it was.
    EXPECT_EQ(dialogs.reminderRequests[1].settings, chosen);
    EXPECT_EQ(readFileBytesIfAny(fromPath(settings().path())), kept);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The copy's name keeps its mark whole: the name is cut to make room for it.
TEST(CopyName, FitsTheIndexWithItsMark) {
    // The mark " (копия)" takes 8 characters, so a name of 92 still fits whole into 100, and one
    // of 100 is cut to 92 first. The letter has two bytes in UTF-8 but one in the index, so the
    // length has to be counted in the index's encoding.
    const std::string ninetyTwo = repeated("я", 92);
    for (const auto& [name, expected] : std::initializer_list<std::pair<std::string, QString>>{
             {"Бригада 1", QStringLiteral("Бригада 1 (копия)")},
             {ninetyTwo, toQString(ninetyTwo) + QStringLiteral(" (копия)")},
             {repeated("я", 100), toQString(ninetyTwo) + QStringLiteral(" (копия)")}}) {
        EXPECT_EQ(copyName(name), expected);
        // The limit of 1000 is far above the length, so the encoding cuts nothing here and the
        // size compared is the full one.
        EXPECT_LE(encodeCut(toUtf8(copyName(name)), 1000).size(), kScheduleNameBytes);
    }
}

// A name renamed to nothing, or to blanks, leaves a dimmed placeholder in the title's place,
// and a click there renames the schedule again.
TEST_F(PictureClicks, UnnamedScheduleIsRenamedFromItsTitlesPlace) {
    for (const QString& unnamed : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(unnamed.size());
        // Two renames in one round: the first takes the name away, the second gives a new one by a
        // click on the placeholder. The round ends with a visible name, so the second round starts
        // from one too.
        dialogs.menuAnswers = {QStringLiteral("переименовать…"), QStringLiteral("переименовать…")};
        dialogs.textAnswers = {unnamed, QStringLiteral("Смена А")};
        clickAt(window->shownView()->layout.title.center());
        // Blanks are stored as typed and not trimmed to nothing, although both names look the same
        // in the picture.
        ASSERT_EQ(window->scheduleTable()[0].name, toUtf8(unnamed));

        const QRect title = window->shownView()->layout.title;
        // The title must keep a place that can be clicked even with no text. With an empty
        // rectangle the user could not give a name again.
        ASSERT_FALSE(title.isEmpty());
        const QImage shown = picture(*window);
        // The picture holds device pixels; the layout is in logical ones.
        const qreal ratio = shown.devicePixelRatio();
        const QRect pixels(title.topLeft() * ratio, title.size() * ratio);
        int inked = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const TColor pixel = fromQColor(shown.pixelColor(x, y));
                ASSERT_NE(pixel, kTextColor) << "a placeholder is dimmed: " << x << ',' << y;
                // Counts the pixels that differ from the background. More than 20 of them means
                // that something is really drawn, and the assertion above makes sure that none has
                // the full text colour.
                inked += pixel != kBackgroundColor;
            }
        EXPECT_GT(inked, 20);
        QTest::mouseMove(img(), title.center());
        EXPECT_EQ(img()->cursor().shape(), Qt::PointingHandCursor);

        clickAt(title.center());
        // The dialog starts with the stored name, empty or blank, and not with the placeholder's
        // text, which could otherwise be saved as a name by mistake.
        EXPECT_EQ(dialogs.textStarts.back(), unnamed);
        EXPECT_EQ(window->scheduleTable()[0].name, "Смена А");
        EXPECT_EQ(listItems(*window).front(), QStringLiteral("Смена А"));
    }
}

TEST_F(PictureClicks, LegendLineRenamesAndRecoloursItsMode) {
    // The point is kept for both clicks. The rename in between redraws the legend but leaves this
    // line in its place.
    const QPoint night = window->shownView()->layout.legend[1].area.center();
    // Both menu answers are queued at once and each click takes one: the first renames the mode,
    // the second recolours it.
    dialogs.menuAnswers = {QStringLiteral("переименовать…"), QStringLiteral("цвет…")};
    dialogs.textAnswers = {QStringLiteral("ночная смена")};
    dialogs.colourAnswers = {QColor(10, 20, 30)};
    clickAt(night);
    ASSERT_EQ(dialogs.menus.size(), 1u);
    EXPECT_EQ(itemTexts(dialogs.menus[0]), QStringLiteral("переименовать…|цвет…|Время работы…"));
    EXPECT_EQ(dialogs.textStarts, QStringList{QStringLiteral("ночь")});
    EXPECT_EQ(store().readSchedule(entry()).modes[1].name.text(), "ночная смена");
    EXPECT_EQ(picture(*window), redrawn());

    clickAt(night);
    ASSERT_EQ(dialogs.colourStarts.size(), 1u);
    EXPECT_EQ(dialogs.colourStarts[0], toQColor(dayNightRestSchedule().modes[1].color));
    const rasprec stored = store().readSchedule(entry());
    EXPECT_EQ(stored.modes[1].color, fromQColor(QColor(10, 20, 30)));
    // The neighbouring mode keeps its colour, and the line after this one shows that the recolour
    // did not bring back the mode's old name.
    EXPECT_EQ(stored.modes[0].color, dayNightRestSchedule().modes[0].color);
    EXPECT_EQ(stored.modes[1].name.text(), "ночная смена");
    EXPECT_EQ(picture(*window), redrawn());
}

// The time is stored beside the schedule's other hours settings, which stay as they were, and a
// window started anew on the store opens the dialog with it; "без рабочего времени" takes it away.
TEST_F(PictureClicks, LegendLineSetsTheModesWorkingTimeThatANewWindowReadsBack) {
    // Sets a country, a working week and the time of another mode, none at its default, so a write
    // that rebuilt the file from the one changed mode would lose them visibly.
    ScheduleHours before;
    before.country = CalendarCountry::Belarus;
    before.weekHours = 36;
    before.modes[0] = kDayShift;
    store().writeHours(entry(), before);
    before = storedHours(); // with the form of the file written

    chooseWorkingTime(2, WorkingTimeChoice{kNightShift});
    ASSERT_EQ(dialogs.workingTimeRequests.size(), 1u);
    EXPECT_EQ(dialogs.workingTimeRequests[0].title, QStringLiteral("Время работы: ночь"));
    // The mode has no time yet and its name is not a span of hours, so the dialog starts empty.
    EXPECT_EQ(dialogs.workingTimeRequests[0].time, std::nullopt);
    ScheduleHours expected = before;
    expected.modes[1] = kNightShift;
    EXPECT_EQ(storedHours(), expected);
    EXPECT_TRUE(dialogs.errors.isEmpty());

    window = makeMainWindow();
    window->show();
    window->FormActivate();
    // A choice without a time means no working time and is stored, while an empty answer, as in
    // the next line, is a Cancel. The two must not be mixed up.
    chooseWorkingTime(2, WorkingTimeChoice{});
    chooseWorkingTime(1, std::nullopt);
    ASSERT_EQ(dialogs.workingTimeRequests.size(), 3u);
    EXPECT_EQ(dialogs.workingTimeRequests[1].time, kNightShift);
    EXPECT_EQ(dialogs.workingTimeRequests[2].time, kDayShift);
    // Setting the time and taking it away again has to lead back to the same hours, with the
    // country, the week and the first mode's shift untouched.
    EXPECT_EQ(storedHours(), before);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A mode without working time whose name reads as a span of the day starts with that span; a
// mode's own working time outranks its name.
TEST_F(PictureClicks, WorkingTimeDialogStartsWithTheSpanThatTheNameReadsAs) {
    ScheduleEntry shown = entry();
    store().readShownSchedule(shown);
    // Two ways of writing a span: words with dots, and a dash with colons. The third mode keeps
    // its plain name as the counterexample.
    store().renameMode(shown, 1, "с 8.00 до 17.00");
    store().renameMode(shown, 2, "20:00–08:00");
    ScheduleHours hours;
    // Mode 2 now has a span in its name and a time of its own, and they differ, so the dialog
    // shows which of the two is preferred.
    hours.modes[1] = kDayShift;
    store().writeHours(shown, hours);
    click(*window, "Button1smotr");
    chooseWorkingTime(1, std::nullopt);
    chooseWorkingTime(2, std::nullopt);
    chooseWorkingTime(3, std::nullopt);
    ASSERT_EQ(dialogs.workingTimeRequests.size(), 3u);
    // The name "с 8.00 до 17.00" gives 480 to 1020 minutes. It says nothing of a break, so the
    // break keeps its default.
    EXPECT_EQ(dialogs.workingTimeRequests[0].time, (WorkingTime{.start = 8 * 60, .end = 17 * 60}));
    EXPECT_EQ(dialogs.workingTimeRequests[1].time, kDayShift);
    EXPECT_EQ(dialogs.workingTimeRequests[2].time, std::nullopt); // "отдых"
    // A span read from a name is only a suggestion: after three cancelled dialogs the stored hours
    // are unchanged.
    EXPECT_EQ(storedHours(), hours);
}

// A damaged hours file gives the dialog nothing to start with; storing the choice asks before it
// replaces the file, and Cancel leaves the file as it was.
TEST_F(PictureClicks, DamagedHoursFileIsReplacedOnlyWhenTheUserAgrees) {
    // A valid first line followed by one that cannot be read, so the file is recognised and the
    // fault lies in its content.
    const QByteArray damaged("smenograd-hours 1\n2 20:00 x\n");
    writeFileBytes(hoursPath(), damaged);
    dialogs.confirmAnswer = false;
    // The dialog opens in spite of the damage, and the question comes only when the answer is to
    // be stored. Cancelling the dialog itself would ask nothing.
    chooseWorkingTime(1, WorkingTimeChoice{kDayShift});
    ASSERT_EQ(dialogs.workingTimeRequests.size(), 1u);
    EXPECT_EQ(dialogs.workingTimeRequests[0].time, std::nullopt);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("rasp1.hrs")));
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("Заменить повреждённый файл?")));
    EXPECT_EQ(readFileBytes(hoursPath()), damaged);

    dialogs.confirmAnswer = true;
    chooseWorkingTime(1, WorkingTimeChoice{kDayShift});
    EXPECT_EQ(dialogs.questions.size(), 2);
    // Since the old content could not be read, the new file holds the chosen time and defaults for
    // everything else.
    ScheduleHours expected;
    expected.modes[0] = kDayShift;
    EXPECT_EQ(storedHours(), expected);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A name renamed too long for the legend shows cut, and pointing at its line shows it whole;
// the line still opens its menu.
TEST_F(PictureClicks, CutModeNameIsWholeInItsLinesTooltip) {
    const QString longName = QStringLiteral("ночная смена с 20.00 до 8.00 в котельной");
    // The empty second answer is for the click at the end of the test, which only has to open the
    // menu.
    dialogs.menuAnswers = {QStringLiteral("переименовать…"), QString()};
    dialogs.textAnswers = {longName};
    clickAt(window->shownView()->layout.legend[1].area.center());
    // Taken after the rename, because the rename draws the view anew and with it a new legend.
    const std::vector<LegendLine>& legend = window->shownView()->layout.legend;
    ASSERT_EQ(legend.size(), 3u);
    EXPECT_EQ(legend[1].toolTip, longName);

    // Sends the tooltip event directly instead of resting the mouse, so the test need not wait for
    // the delay. The event has the point both in the picture and on the screen, since the tip is
    // placed by the latter.
    const auto pointAt = [this](QPoint point) {
        QHelpEvent help(QEvent::ToolTip, point, img()->mapToGlobal(point));
        QApplication::sendEvent(img(), &help);
    };
    pointAt(legend[1].area.center());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longName);
    for (const QPoint elsewhere :
         {legend[0].area.center(), legend[2].area.center(), centreOfDay(*window, kMay14)}) {
        // Shows the tip again in each round, so that it is there to be hidden when the pointer
        // goes to the other place.
        pointAt(legend[1].area.center());
        pointAt(elsewhere);
        // Qt hides a tooltip after a short delay, so the check waits for it. Looking at once could
        // find the old tip still visible.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            << elsewhere.x() << ',' << elsewhere.y();
    }

    clickAt(legend[1].area.center());
    EXPECT_EQ(dialogs.menus.size(), 2u);
}

// A damaged file is told once while its schedule is shown; the picture shows no changes; a change
// asks before it replaces the file, and Cancel leaves the file as it was.
TEST_F(PictureClicks, DamagedChangesFileIsToldOnceAndReplacedOnlyWhenTheUserAgrees) {
    const QByteArray damaged("smenograd-changes 1\n2010-05-14 x\n");
    writeFileBytes(changesPath(), damaged);
    // Three drawings with the damaged file, but one message: the window remembers that it has told
    // of this schedule. The drawing made by the fixture came before the damage.
    click(*window, "Button1smotr");
    click(*window, "Button_rasp_right");
    click(*window, "Button_rasp_left");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("rasp1.chg")));
    EXPECT_EQ(
        picture(*window),
        expectedPicture(
            {{entry(), 4, 2010}, {entry(), 4, 2010}, {entry(), 5, 2010}, {entry(), 4, 2010}}));

    dialogs.confirmAnswer = false;
    dialogs.menuAnswers = {QStringLiteral("без режима"), QStringLiteral("без режима")};
    // The menu and its choice come first and the question after, so the first answer is used up
    // although nothing is written.
    clickAt(centreOfDay(*window, kMay14));
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("rasp1.chg")));
    EXPECT_EQ(readFileBytes(changesPath()), damaged);

    dialogs.confirmAnswer = true;
    clickAt(centreOfDay(*window, kMay14));
    EXPECT_EQ(dialogs.questions.size(), 2);
    // Replacing starts from an empty set of changes, so the chosen day is the one change in the
    // new file.
    EXPECT_EQ(storedChanges().modeOn(kMay14), kNoMode);
    EXPECT_EQ(storedChanges().size(), 1u);
    // Still the one message from before: the repaint after the replacement finds a readable file
    // and has nothing to tell.
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Like areaOfDay, works on the view now shown and records a failure for a date that is not in it.
// An empty text means that the day is no holiday.
QString holidayOf(const MainWindow& window, TDateTime date) {
    for (const DayCell& cell : window.shownView()->layout.days)
        if (cell.date == date)
            return cell.holiday;
    ADD_FAILURE() << "no cell for the date";
    return {};
}

bool showsAHoliday(const MainWindow& window) {
    return std::ranges::any_of(window.shownView()->layout.days,
                               [](const DayCell& cell) { return !cell.holiday.isEmpty(); });
}

// The months of 2010 are known from the law alone: May has its holidays, and pointing at one or
// its menu names it.
TEST_F(PictureClicks, HolidaysOfTheSchedulesCalendarAreMarkedAndNamed) {
    const TDateTime may9 = EncodeDate(2010, 5, 9);
    const auto cell = std::ranges::find_if(window->shownView()->layout.days,
                                           [may9](const DayCell& day) { return day.date == may9; });
    ASSERT_NE(cell, window->shownView()->layout.days.end());
    ASSERT_FALSE(cell->holiday.isEmpty());
    // Points at the middle of the cell and expects the same text that the layout holds, so the
    // test does not depend on how the holiday is named.
    QHelpEvent help(QEvent::ToolTip, cell->area.center(), img()->mapToGlobal(cell->area.center()));
    QApplication::sendEvent(img(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), cell->holiday);
    dialogs.menuAnswers = {QString()};
    clickAt(cell->area.center());
    ASSERT_EQ(dialogs.menus.size(), 1u);
    // The holiday stands between the date and the mode, as the heading test above describes, but
    // here it comes from the calendar and not from an argument.
    EXPECT_TRUE(dialogs.menus[0].front().text.startsWith(QStringLiteral("9 мая 2010, ") +
                                                         cell->holiday + QStringLiteral(" — ")))
        << dialogs.menus[0].front().text.toStdString();

    // Turns the calendar off for this schedule. The next drawing reads the hours file again, so
    // the marks go without a new window.
    writeFileBytes(storeDir.filePath(QStringLiteral("rasp1.hrs")),
                   "smenograd-hours 1\ncalendar none\n");
    click(*window, "Button1smotr");
    EXPECT_FALSE(showsAHoliday(*window));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The calendar is kept while its schedule is shown; a list read anew (after a rename here, as
// after the import program added a year) loads it anew.
TEST_F(PictureClicks, AListReadAnewLoadsTheCalendarAnew) {
    const TDateTime may14 = kMay14;
    // A holiday on a day that has none otherwise, added after the window loaded its calendar, so
    // its appearance shows exactly when the calendar is read again.
    const ProductionDay added{
        .date = may14, .kind = DayKind::Holiday, .holiday = "Новый праздник", .movedFrom = {}};
    addUserCalendar(userCalendarFolder(toPath(storeDir.path())), CalendarCountry::Russia,
                    std::span(&added, 1), "2010.tsv");
    // Two steps and two drawings, and the new holiday still does not show: stepping through the
    // months uses the calendar already loaded.
    click(*window, "Button_rasp_right");
    click(*window, "Button_rasp_left");
    EXPECT_TRUE(holidayOf(*window, may14).isEmpty());
    dialogs.menuAnswers = {QStringLiteral("переименовать…")};
    dialogs.textAnswers = {QStringLiteral("Смена Б")};
    // The rename stands for anything that reads the list anew. The calendar is dropped with the
    // old list, and the drawing that follows loads it with the added day.
    clickAt(window->shownView()->layout.title.center());
    EXPECT_EQ(holidayOf(*window, may14), QStringLiteral("Новый праздник"));
}

// A damaged hours or calendar file is told once while its schedule is shown, and the months show
// no holidays, as with no calendar.
TEST_F(PictureClicks, DamagedHoursOrCalendarFileIsToldOnceAndTheMonthsShowNoHolidays) {
    // Makes sure that there are holidays to lose. Otherwise the checks in the loop would pass
    // without the damaged files.
    ASSERT_TRUE(showsAHoliday(*window));
    struct Damaged {
        QString file;
        QByteArray bytes;
    };
    // The first file has an hour of 25, which no day has. The second is a calendar for 2027 while
    // 2010 is shown: damage in another year still takes the holidays away from all months.
    for (const Damaged& damaged :
         {Damaged{QStringLiteral("rasp1.hrs"), "smenograd-hours 1\n1 25:00 08:00 0\n"},
          Damaged{QStringLiteral("calendars/production-calendar-ru-2027.tsv"), "не таблица\n"}}) {
        SCOPED_TRACE(damaged.file.toStdString());
        QDir(storeDir.path()).mkpath(QStringLiteral("calendars"));
        writeFileBytes(storeDir.filePath(damaged.file), damaged.bytes);
        // Cleared before the new window is made, because its first drawing is the one expected to
        // tell of the file.
        dialogs.messages.clear();
        window = makeMainWindow();
        window->show();
        window->FormActivate();
        click(*window, "Button1smotr");
        click(*window, "Button_rasp_right");
        click(*window, "Button_rasp_left");
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].contains(QFileInfo(damaged.file).fileName()))
            << dialogs.messages[0].toStdString();
        EXPECT_FALSE(showsAHoliday(*window));
        // Taken before the hours file is replaced. The fresh window behind expectedPicture then
        // works with the calendar turned off, which is what a damaged file has to look like.
        const QImage shown = picture(*window);
        writeFileBytes(storeDir.filePath(QStringLiteral("rasp1.hrs")),
                       "smenograd-hours 1\ncalendar none\n");
        EXPECT_EQ(
            shown,
            expectedPicture(
                {{entry(), 4, 2010}, {entry(), 4, 2010}, {entry(), 5, 2010}, {entry(), 4, 2010}}));
        // Both files go, so that the next round meets just its own damage. In the first round they
        // are the same file, and the second removal finds nothing.
        QFile::remove(storeDir.filePath(QStringLiteral("rasp1.hrs")));
        QFile::remove(storeDir.filePath(damaged.file));
    }
}

// A file whose lines end in CR LF shows its changes and takes a new one in its own form, with no
// question; one whose lines end both ways is told, and a change leaves it as it was, unasked.
TEST_F(PictureClicks, CrLfChangesFileIsReadAndAMixedOneNeverOfferedForReplacing) {
    const TDateTime may15 = kMay14 + 1;
    writeFileBytes(changesPath(), "smenograd-changes 1\r\n2010-05-14 0\r\n");
    click(*window, "Button1smotr");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(window->shownView()->changes->modeOn(kMay14), kNoMode);
    dialogs.menuAnswers = {QStringLiteral("без режима")};
    clickAt(centreOfDay(*window, may15));
    // The new line ends in CR LF like the others. Adding it with a bare LF would make the very
    // mixture that the second half of the test reports.
    EXPECT_EQ(readFileBytes(changesPath()), "smenograd-changes 1\r\n2010-05-14 0\r\n"
                                            "2010-05-15 0\r\n");
    EXPECT_EQ(window->shownView()->changes->modeOn(may15), kNoMode);

    // The first line ends in CR LF and the second in LF alone. The content is readable otherwise,
    // so offering to replace the file would throw away good changes.
    const QByteArray mixed("smenograd-changes 1\r\n2010-05-14 0\n");
    writeFileBytes(changesPath(), mixed);
    click(*window, "Button1smotr");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("кончаются по-разному")));
    // Replacing would be agreed to if it were asked. The file must stay all the same, which shows
    // that the question is never put.
    dialogs.confirmAnswer = true;
    dialogs.menuAnswers = {QStringLiteral("без режима")};
    clickAt(centreOfDay(*window, may15));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("rasp1.chg")));
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("кончаются по-разному")));
    EXPECT_EQ(readFileBytes(changesPath()), mixed);
}

TEST_F(PictureClicks, PointingHandOverClickablePlacesOnly) {
    PictureBox* picture = img();
    const PictureLayout& layout = window->shownView()->layout;
    // One point of each kind that opens a menu: a day, the title and a legend line.
    for (const QPoint point : {layout.days.front().area.center(), layout.title.center(),
                               layout.legend.back().area.center()}) {
        QTest::mouseMove(picture, point);
        EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor)
            << point.x() << ',' << point.y();
        // The bottom right corner belongs to none of them. Moving there in each round checks that
        // the hand is also taken back.
        QTest::mouseMove(picture, QPoint(picture->width() - 1, picture->height() - 1));
        EXPECT_EQ(picture->cursor().shape(), Qt::ArrowCursor);
    }
    // The picture takes no focus: the keys go where they went.
    EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window->focusWidget(), control<QPushButton>(*window, "Button_exit"));
}

// Another program deleted the shown schedule and added one that took its slot (under another name
// or the same): a write through what this window read writes nothing, says that the list changed,
// and shows the list and the new schedule as the store now holds them.
TEST_F(PictureClicks, AWriteAfterAnotherProgramChangedTheListWritesNothingAndReloads) {
    // A name for the failure trace and the steps that lead to one write. The table runs through
    // the ways in which this window writes to the store.
    struct Write {
        const char* what;
        std::function<void()> act;
    };
    const Write writes[] = {
        {"day",
         [this] {
             dialogs.menuAnswers = {toQString(kNoModeName)};
             clickAt(centreOfDay(*window, kMay14));
         }},
        {"title",
         [this] {
             dialogs.menuAnswers = {QStringLiteral("переименовать…")};
             dialogs.textAnswers = {QStringLiteral("Смена Б")};
             clickAt(window->shownView()->layout.title.center());
         }},
        {"shift",
         [this] {
             dialogs.menuAnswers = {QStringLiteral("Сдвинуть график…")};
             dialogs.numberAnswers = {3};
             clickAt(window->shownView()->layout.title.center());
         }},
        {"copy",
         [this] {
             dialogs.menuAnswers = {QStringLiteral("Копия")};
             clickAt(window->shownView()->layout.title.center());
         }},
        {"legend",
         [this] {
             dialogs.menuAnswers = {QStringLiteral("цвет…")};
             dialogs.colourAnswers = {QColor(10, 20, 30)};
             clickAt(window->shownView()->layout.legend[1].area.center());
         }},
        {"working time", [this] { chooseWorkingTime(2, WorkingTimeChoice{kNightShift}); }},
        {"delete",
         [this] {
             dialogs.confirmAnswer = true;
             click(*window, "Button_del_rasp");
         }},
    };
    const QString listChanged =
        QStringLiteral("Список расписаний изменился: его изменила другая программа. Список "
                       "загружен заново, ничего не записано.");
    // With "readd" the new schedule has the old slot and also the old name, so comparing slot and
    // name is not enough to notice the exchange.
    for (const char* other : {"replace", "readd"}) {
        const QString newName =
            other == std::string("replace") ? QStringLiteral("новое") : scheduleName(1);
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(other) + ", then " + write.what);
            // Each round starts from a fresh store and a fresh window, since the round before has
            // replaced the schedule and made the window reload.
            writeStore({1, 2});
            window = makeMainWindow();
            window->show();
            window->FormActivate();
            ASSERT_EQ(window->shownView()->entry.slot, 1);
            StoreWorker worker({QStringLiteral("change"), storeDir.path(), QStringLiteral("1"),
                                QString::fromLatin1(other)});
            // The worker's answer confirms that the change is done before the window writes.
            // Without it the round might test an ordinary write.
            ASSERT_EQ(worker.finish(), QStringList{QStringLiteral("changed")});
            // Taken after the other program's change, so that any write by the window, even of a
            // single byte, shows as a difference.
            const QMap<QString, QByteArray> changed = snapshot(storeDir);
            dialogs.messages.clear();

            write.act();

            EXPECT_EQ(snapshot(storeDir), changed);
            EXPECT_EQ(dialogs.messages, QStringList{listChanged});
            EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
            // The reload is part of the refusal: the list has the new name, and the lines below
            // check that the drawn record is the new schedule's too.
            EXPECT_EQ(listItems(*window), (QStringList{newName, scheduleName(2)}));
            ASSERT_TRUE(window->shownView());
            EXPECT_EQ(toQString(window->shownView()->entry.name), newName);
            EXPECT_EQ(writeRasprec(window->shownView()->schedule),
                      writeRasprec(numberedSchedule(7)));
        }
    }
}

// The changes of the picture, each made, taken back and made again by keys and by the title's
// menu; every undo and redo leaves the store as it was before or after the change, and the
// picture as a fresh window draws it.
struct UndoCase {
    // One change made through the picture, with the name that the menu gives it. The function
    // queues its own answers, so the loop can treat all changes alike.
    const char* what;
    QString name; // after "Отменить: "
    std::function<void()> change;
};

TEST_F(PictureClicks, EachChangeIsUndoneAndRedoneByKeysAndByTheTitlesMenu) {
    const TDateTime may3 = EncodeDate(2010, 5, 3);
    // The order matters, because the changes build on each other: the undo line after one case
    // names the case before. The two runs leave out May 16, which has a change of its own.
    const UndoCase cases[] = {
        {"day", QStringLiteral("изменение дня 14.05.2010"),
         [&] {
             dialogs.menuAnswers = {toQString(kNoModeName)};
             clickAt(centreOfDay(*window, kMay14));
         }},
        {"run of days", QStringLiteral("изменение дней 03.05.2010–09.05.2010"),
         [&] {
             dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
             dialogs.rangeAnswers = {DateRangeChoice{QDate(2010, 5, 3), QDate(2010, 5, 9), 1}};
             clickAt(centreOfDay(*window, may3));
         }},
        {"week of leave", QStringLiteral("изменение дней 17.05.2010–23.05.2010"),
         [&] {
             dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
             dialogs.rangeAnswers = {
                 DateRangeChoice{QDate(2010, 5, 17), QDate(2010, 5, 23), kLeaveChoice}};
             clickAt(centreOfDay(*window, may3 + 14));
         }},
        {"schedule rename", QStringLiteral("переименование расписания"),
         [&] {
             dialogs.textAnswers = {QStringLiteral("Смена Б")};
             chooseTitleItem(QStringLiteral("переименовать…"));
         }},
        {"mode rename", QStringLiteral("переименование режима"),
         [&] {
             dialogs.menuAnswers = {QStringLiteral("переименовать…")};
             dialogs.textAnswers = {QStringLiteral("ночная смена")};
             clickAt(legendLine(2));
         }},
        {"recolour", QStringLiteral("цвет режима"),
         [&] {
             dialogs.menuAnswers = {QStringLiteral("цвет…")};
             dialogs.colourAnswers = {QColor(10, 20, 30)};
             clickAt(legendLine(2));
         }},
        {"working time", QStringLiteral("время работы режима"),
         [&] { chooseWorkingTime(2, WorkingTimeChoice{kNightShift}); }},
        {"shift", QStringLiteral("сдвиг графика"),
         [&] {
             dialogs.numberAnswers = {3};
             chooseTitleItem(QStringLiteral("Сдвинуть график…"));
         }},
    };
    // Changes made before, which every undo keeps.
    store().setDayChange(entry(), kMay14 + 2, Absence::SickLeave);
    // Stores a working time for mode 1. The case further up sets that of mode 2, so its undo has
    // to leave this one alone.
    store().writeHours(entry(), [] {
        ScheduleHours hours;
        hours.modes[0] = kDayShift;
        return hours;
    }());
    click(*window, "Button1smotr");
    // What the undo line says once the current change is taken back. At the start nothing is left,
    // so it has no name and no "+".
    QString undoBefore = QStringLiteral("Отменить");
    for (const UndoCase& undoCase : cases) {
        SCOPED_TRACE(undoCase.what);
        const QString before = storedSchedule();
        undoCase.change();
        const QString after = storedSchedule();
        // A change that altered nothing would make all the comparisons below pass, so the round
        // stops here.
        ASSERT_NE(after, before);
        EXPECT_EQ(undoLines(), QStringLiteral("Отменить: %1+|Повторить").arg(undoCase.name));

        undoByKey();
        EXPECT_EQ(storedSchedule(), before);
        EXPECT_EQ(picture(*window), redrawn());
        // After the undo, the change has moved to the redo line and the undo line names the one
        // before it. Both are enabled where they carry a name.
        EXPECT_EQ(undoLines(), undoBefore + QStringLiteral("|Повторить: %1+").arg(undoCase.name));
        redoByKey();
        EXPECT_EQ(storedSchedule(), after);
        EXPECT_EQ(picture(*window), redrawn());

        chooseTitleItem(QStringLiteral("Отменить: ") + undoCase.name);
        EXPECT_EQ(storedSchedule(), before);
        chooseTitleItem(QStringLiteral("Повторить: ") + undoCase.name);
        EXPECT_EQ(storedSchedule(), after);
        // A last round by keys, with Ctrl+Y as the second key for redo. It ends with the change
        // made, so the next case builds on it.
        undoByKey();
        QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(storedSchedule(), after);
        EXPECT_EQ(listItems(*window), (QStringList{toQString(entry().name), scheduleName(2)}));
        EXPECT_EQ(picture(*window), redrawn());
        undoBefore = QStringLiteral("Отменить: %1+").arg(undoCase.name);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();

    // All of them taken back, last first, leave the schedule as it was.
    for (std::size_t n = std::size(cases); n > 0; --n)
        undoByKey();
    // With everything taken back, the redo line names the change that was made first, because that
    // is the next to come back.
    EXPECT_EQ(undoLines(), QStringLiteral("Отменить|Повторить: изменение дня 14.05.2010+"));
    EXPECT_EQ(toQString(entry().name), scheduleName(1));
    // The absence of May 16, set before the first case, is the one change left, and the lines
    // below show the record and the hours as they were as well.
    EXPECT_EQ(storedChanges().size(), 1u);
    EXPECT_EQ(storedChanges().absenceOn(kMay14 + 2), Absence::SickLeave);
    EXPECT_EQ(recordText(store().readSchedule(entry())), recordText(dayNightRestSchedule()));
    EXPECT_EQ(storedHours().timeOf(2), std::nullopt);
    EXPECT_EQ(picture(*window), redrawn());
}

// A run over days changed before gets exactly those changes back: modes, no mode and absences,
// in the file's own form.
TEST_F(PictureClicks, UndoOfARunRestoresTheChangesItHadExactly) {
    const TDateTime may3 = EncodeDate(2010, 5, 3);
    // Different kinds of change inside the run: a mode on May 4, no mode on May 5 and leave on May
    // 7 and 8. May 11 lies outside it and must not be touched at all.
    store().setDayChange(entry(), may3 + 1, 1);
    store().setDayChange(entry(), may3 + 2, kNoMode);
    store().setDayChanges(entry(), may3 + 4, may3 + 5, Absence::Leave);
    store().setDayChange(entry(), may3 + 8, 3);
    click(*window, "Button1smotr");
    const QByteArray before = readFileBytes(changesPath());
    // The run is overwritten with a mode, with leave and with the cycle. Each round is undone, so
    // all three start from the same file. Giving back a single value for the whole run would lose
    // the mixture.
    for (const int choice : {2, kLeaveChoice, kByCycleChoice}) { // "отдых" first
        SCOPED_TRACE(choice);
        dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
        dialogs.rangeAnswers = {DateRangeChoice{QDate(2010, 5, 3), QDate(2010, 5, 9), choice}};
        clickAt(centreOfDay(*window, may3));
        ASSERT_NE(readFileBytesIfAny(changesPath()), before);
        undoByKey();
        // Compared as bytes, so the order and form of the lines have to come back too, not just
        // their meaning.
        EXPECT_EQ(readFileBytes(changesPath()), before);
        EXPECT_EQ(picture(*window), redrawn());
    }
}

TEST_F(PictureClicks, ANewChangeClearsTheRedoListAndAChangeOfNothingIsNotKept) {
    dialogs.menuAnswers = {toQString(kNoModeName)};
    clickAt(centreOfDay(*window, kMay14));
    undoByKey();
    EXPECT_EQ(undoLines(), QStringLiteral("Отменить|Повторить: изменение дня 14.05.2010+"));

    dialogs.colourAnswers = {QColor(10, 20, 30)};
    dialogs.menuAnswers = {QStringLiteral("цвет…")};
    // Made while a change waits in the redo list. The list is dropped, because that change was to
    // be made again on a state that is no longer there.
    clickAt(legendLine(1));
    EXPECT_EQ(undoLines(), QStringLiteral("Отменить: цвет режима+|Повторить"));
    // The redo key has nothing to do, so the day change must not come back.
    redoByKey();
    EXPECT_TRUE(storedChanges().empty());

    // The same colour again, and a rename to the name it has, change nothing to take back.
    dialogs.colourAnswers = {QColor(10, 20, 30)};
    dialogs.menuAnswers = {QStringLiteral("цвет…")};
    clickAt(legendLine(1));
    dialogs.textAnswers = {scheduleName(1)};
    chooseTitleItem(QStringLiteral("переименовать…"));
    // The same line as before the two empty changes. Had they been kept, the menu would name them,
    // and the user would have to undo twice without seeing anything happen.
    EXPECT_EQ(undoLines(), QStringLiteral("Отменить: цвет режима+|Повторить"));
    // One step takes back the first recolour, which confirms that nothing was put on top of it.
    undoByKey();
    EXPECT_EQ(store().readSchedule(entry()).modes[0].color, dayNightRestSchedule().modes[0].color);
    EXPECT_EQ(undoLines(), QStringLiteral("Отменить|Повторить: цвет режима+"));
    // Nothing to take back: the keys do nothing.
    const QMap<QString, QByteArray> unchanged = snapshot(storeDir);
    undoByKey();
    EXPECT_EQ(snapshot(storeDir), unchanged);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Another writer between a change and its undo: an in-process store on the same folder, or a real
// process. A change of the undo's target is told and writes nothing; one beside it is kept.
TEST_F(PictureClicks, AnUndoAfterAnotherWriterChangedItsTargetTellsSoAndWritesNothing) {
    const TDateTime may3 = EncodeDate(2010, 5, 3);
    // Puts the store's folder after the command word, so the cases can leave it out: change, 1,
    // rename becomes change, folder, 1, rename.
    const auto worker = [this](QStringList arguments) {
        arguments.insert(1, storeDir.path());
        StoreWorker process(arguments);
        ASSERT_TRUE(process.finish().size() <= 1);
    };
    // Rewrites the hours as another program would, with the week and the time of mode 2 given by
    // the case. The rest is read first and kept.
    const auto otherHours = [this](int weekHours, std::optional<WorkingTime> night) {
        ScheduleHours hours = storedHours();
        hours.weekHours = weekHours;
        hours.modes[1] = night;
        store().writeHours(entry(), hours);
    };
    // The viewer's change, the other writer's change after it and, where the undo may go ahead, a
    // check of what it must leave alone. Without that check a refusal is expected.
    struct StaleCase {
        const char* what;
        QString name; // of the change
        std::function<void()> change;
        std::function<void()> other;
        // For an undo that goes ahead: what it must have kept of the other writer's change.
        std::function<void()> keptOthers{};
    };
    // The cases come close to each other on purpose. The same day is refused and the day beside it
    // is not; a changed working time is refused and a changed week in the same file is not. What
    // counts is the value to be restored, not whether the file was touched.
    const StaleCase cases[] = {
        {"the same day", QStringLiteral("изменение дня 14.05.2010"),
         [this] {
             dialogs.menuAnswers = {toQString(kNoModeName)};
             clickAt(centreOfDay(*window, kMay14));
         },
         [this] { store().setDayChange(entry(), kMay14, Absence::DayOff); }},
        {"another day", QStringLiteral("изменение дня 14.05.2010"),
         [this] {
             dialogs.menuAnswers = {toQString(kNoModeName)};
             clickAt(centreOfDay(*window, kMay14));
         },
         [this] { store().setDayChange(entry(), kMay14 + 1, 3); },
         [this] {
             EXPECT_EQ(storedChanges().size(), 1u);
             EXPECT_EQ(storedChanges().modeOn(kMay14 + 1), 3);
         }},
        {"a day of the run, by a process", QStringLiteral("изменение дней 03.05.2010–09.05.2010"),
         [&] {
             dialogs.menuAnswers = {QStringLiteral("Несколько дней…")};
             dialogs.rangeAnswers = {DateRangeChoice{QDate(2010, 5, 3), QDate(2010, 5, 9), 1}};
             clickAt(centreOfDay(*window, may3));
         },
         [&] {
             // May 3 + 6 is May 9, the last day of the run. One day that differs is enough to
             // refuse the undo of all seven.
             worker({QStringLiteral("set-days"), QStringLiteral("1"),
                     QString::number(static_cast<int>(may3 + 6)), QStringLiteral("1"),
                     QStringLiteral("1"), QStringLiteral("3")});
         }},
        {"the name, by a process", QStringLiteral("переименование расписания"),
         [this] {
             dialogs.textAnswers = {QStringLiteral("Смена Б")};
             chooseTitleItem(QStringLiteral("переименовать…"));
         },
         [&] {
             // The other program's rename is a change of the very name that the undo would
             // restore.
             worker({QStringLiteral("change"), QStringLiteral("1"), QStringLiteral("rename")});
         }},
        {"the schedule file, by a process", QStringLiteral("цвет режима"),
         [this] {
             dialogs.menuAnswers = {QStringLiteral("цвет…")};
             dialogs.colourAnswers = {QColor(10, 20, 30)};
             clickAt(legendLine(2));
         },
         [&] {
             worker({QStringLiteral("change"), QStringLiteral("1"), QStringLiteral("recolour")});
         }},
        {"the working time", QStringLiteral("время работы режима"),
         [this] { chooseWorkingTime(2, WorkingTimeChoice{kNightShift}); },
         [&] { otherHours(40, kDayShift); }},
        {"the working week beside it", QStringLiteral("время работы режима"),
         [this] { chooseWorkingTime(2, WorkingTimeChoice{kNightShift}); },
         [&] { otherHours(36, kNightShift); },
         [this] {
             EXPECT_EQ(storedHours().weekHours, 36);
             EXPECT_EQ(storedHours().timeOf(2), std::nullopt);
         }},
        {"the slot, reused under the same name", QStringLiteral("сдвиг графика"),
         [this] {
             dialogs.numberAnswers = {3};
             chooseTitleItem(QStringLiteral("Сдвинуть график…"));
         },
         [&] {
             // The slot and the name are as before but the schedule is a new one, so a shift back
             // would move a cycle that was never shifted.
             worker({QStringLiteral("change"), QStringLiteral("1"), QStringLiteral("readd")});
         }},
    };
    for (const StaleCase& staleCase : cases) {
        SCOPED_TRACE(staleCase.what);
        // The side files are removed as well, so that changes and hours of the round before do not
        // reach the new store.
        QFile::remove(changesPath());
        QFile::remove(hoursPath());
        writeStore({1, 2});
        window = makeMainWindow();
        window->show();
        window->FormActivate();
        staleCase.change();
        staleCase.other();
        // Holds both changes. A refused undo must leave the folder exactly like this.
        const QMap<QString, QByteArray> changed = snapshot(storeDir);
        dialogs.messages.clear();

        undoByKey();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
        // The undo went ahead, so it must say nothing. The checks after this block are for
        // refusals and would not hold here.
        if (staleCase.keptOthers) {
            EXPECT_TRUE(dialogs.messages.isEmpty());
            staleCase.keptOthers();
            continue;
        }
        // The refused change is dropped: nothing is left to undo or redo.
        EXPECT_EQ(undoLines(), QStringLiteral("Отменить|Повторить"));
        EXPECT_EQ(snapshot(storeDir), changed);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0],
                  QStringLiteral("Нельзя отменить %1: с тех пор другая программа изменила то же "
                                 "самое. Ничего не изменено.")
                      .arg(staleCase.name));
        EXPECT_EQ(picture(*window), expectedPicture({{entry(), 4, 2010}, {entry(), 4, 2010}}));
    }
}

// Another program recolours the mode back, and the viewer, having shown the schedule anew, makes a
// change of its own: the later change is undone, the earlier one no longer.
TEST_F(PictureClicks, AScheduleRewrittenBeforeALaterChangeRefusesTheEarlierUndo) {
    dialogs.menuAnswers = {QStringLiteral("цвет…")};
    dialogs.colourAnswers = {QColor(10, 20, 30)};
    clickAt(legendLine(2));
    ScheduleEntry listed = entry();
    // Colours the mode that the window has just coloured, so the first undo entry now has a target
    // that holds another value.
    store().recolorMode(listed, 2, 0x123456);
    // The window reads the schedule again. From here on it knows the other colour, which must not
    // be taken for one of its own when the earlier undo is tried.
    click(*window, "Button1smotr");
    dialogs.menuAnswers = {toQString(kNoModeName)};
    clickAt(centreOfDay(*window, kMay14));

    // The later change is undone first and is not affected by the colour, so it goes through
    // without a message. The earlier one then fails by itself.
    undoByKey();
    EXPECT_TRUE(storedChanges().empty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    undoByKey();
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("Нельзя отменить цвет режима: с тех пор другая "
                                         "программа изменила то же самое. Ничего не изменено.")});
    // The colour of the other program is still there: neither the old colour nor the viewer's has
    // replaced it.
    EXPECT_EQ(store().readSchedule(entry()).modes[1].color, 0x123456u);
}

// The open year and hours windows of the schedule show what each undo stored.
TEST_F(PictureClicks, UndoShowsTheScheduleAnewInItsOpenYearAndHoursWindows) {
    // Both changes are made before the windows are opened, so the first values checked are those
    // the windows read at their start.
    dialogs.menuAnswers = {toQString(kNoModeName)};
    clickAt(centreOfDay(*window, kMay14));
    chooseWorkingTime(2, WorkingTimeChoice{kNightShift});
    click(*window, "Button_glob_god");
    click(*window, "Button_hours");
    const auto* year = window->findChild<YearWindow*>();
    const auto* hours = window->findChild<HoursNormWindow*>();
    ASSERT_TRUE(year && hours);
    EXPECT_EQ(year->shownYear().changedDays, 1);
    // The year shows hours for mode 2 because the mode has a working time. After the undo the
    // entry has no value, which is not the same as zero hours.
    ASSERT_TRUE(year->shownYear().hoursPerMode[2]);
    EXPECT_EQ(hours->shownHours().timeOf(2), kNightShift);
    // One column of the hours table has no mode, and it is the changed day.
    EXPECT_EQ(std::ranges::count(hours->shownTable().dayColumns, kNoMode), 1);

    // The last change is undone first, so the working time goes while the changed day stays until
    // the second undo. No window is reopened in between, so they have to be told.
    undoByKey();
    EXPECT_EQ(hours->shownHours().timeOf(2), std::nullopt);
    EXPECT_EQ(year->shownYear().hoursPerMode[2], std::nullopt);
    undoByKey();
    EXPECT_EQ(year->shownYear().changedDays, 0);
    EXPECT_EQ(std::ranges::count(hours->shownTable().dayColumns, kNoMode), 0);
}

// The legend line of a week of leave offers its recolour alone; the colour chosen is stored in
// the settings, and the picture and the open year window show it at once. A cancel keeps all.
TEST_F(PictureClicks, AbsenceLegendLineRecoloursTheAbsenceInEveryOpenView) {
    store().setDayChanges(entry(), EncodeDate(2010, 5, 10), EncodeDate(2010, 5, 16),
                          Absence::Leave);
    click(*window, "Button1smotr");
    click(*window, "Button_glob_god");
    auto* year = window->findChild<YearWindow*>();
    ASSERT_NE(year, nullptr);
    const std::vector<LegendLine>& legend = window->shownView()->layout.legend;
    // Three modes and one line for the leave, which is listed because the months shown contain it.
    ASSERT_EQ(legend.size(), 4u);
    ASSERT_EQ(legend.back().absence, Absence::Leave);
    const QPoint leaveLine = legend.back().area.center();
    const QMap<QString, QByteArray> store = snapshot(storeDir);

    // The same line is chosen twice: the first time the colour dialog is cancelled, the second
    // time it gives a colour.
    dialogs.menuAnswers = {QStringLiteral("Изменить цвет…"), QStringLiteral("Изменить цвет…")};
    dialogs.colourAnswers = {std::nullopt, QColor(200, 30, 60)};
    clickAt(leaveLine);
    EXPECT_EQ(readAbsenceColors(settings()), defaultAbsenceColors());
    clickAt(leaveLine);

    ASSERT_EQ(dialogs.menus.size(), 2u);
    EXPECT_EQ(itemTexts(dialogs.menus[1]), QStringLiteral("Изменить цвет…"));
    // The dialog starts from the default, since the cancelled attempt must not have stored
    // anything.
    EXPECT_EQ(dialogs.colourStarts.back(), toQColor(kindOf(Absence::Leave).defaultColor));
    const TColor chosen = makeColor(200, 30, 60);
    AbsenceColors expected = defaultAbsenceColors();
    expected[indexOf(Absence::Leave)] = chosen;
    EXPECT_EQ(readAbsenceColors(settings()), expected);
    // The colour belongs to the user's settings and not to a schedule, so the store's folder stays
    // as it is.
    EXPECT_EQ(snapshot(storeDir), store);

    const QImage shown = picture(*window);
    const qreal ratio = shown.devicePixelRatio();
    // A cell's corner has its fill and no digits of the day number, so its pixel can be compared
    // exactly. The point is scaled because the image is in device pixels.
    EXPECT_EQ(fromQColor(shown.pixelColor(areaOfDay(*window, kMay14).bottomLeft() * ratio)),
              chosen);
    EXPECT_EQ(fromQColor(shown.pixelColor(legend.back().area.topLeft() * ratio)), chosen);
    EXPECT_EQ(year->shownYear().absenceColors, expected);
    // Moves the open year window on, so that a year computed after the recolour, and what would be
    // printed of it, must use the new colour as well.
    click(*year, "Button_year_right");
    EXPECT_EQ(year->onPaper().absenceColors, expected);
    // A year window opened now starts with the colour too.
    click(*window, "Button_glob_god");
    EXPECT_EQ(window->findChildren<YearWindow*>().back()->shownYear().absenceColors, expected);
    // So does the viewer started anew.
    const std::unique_ptr<MainWindow> next = makeMainWindow();
    // This window is activated but not shown; its picture can be taken all the same.
    next->FormActivate();
    const QImage restarted = picture(*next);
    EXPECT_EQ(fromQColor(restarted.pixelColor(areaOfDay(*next, kMay14).bottomLeft() * ratio)),
              chosen);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

// An absence's colour is taken back in the settings while they still give it the colour chosen;
// one that another program changed since is told and kept.
TEST_F(PictureClicks, UndoOfAnAbsencesColourComparesItInTheSettings) {
    store().setDayChanges(entry(), EncodeDate(2010, 5, 10), EncodeDate(2010, 5, 16),
                          Absence::Leave);
    click(*window, "Button1smotr");
    const QPoint leaveLine = window->shownView()->layout.legend.back().area.center();
    const TColor chosen = makeColor(200, 30, 60);
    // Each call queues its two answers again, because the click uses them up.
    const auto recolour = [&] {
        dialogs.menuAnswers = {QStringLiteral("Изменить цвет…")};
        dialogs.colourAnswers = {toQColor(chosen)};
        clickAt(leaveLine);
    };
    const auto leaveColour = [this] {
        return readAbsenceColors(settings())[indexOf(Absence::Leave)];
    };
    recolour();
    // The undo line names the absence in quotes, so it can be told from the colour of a mode.
    EXPECT_EQ(undoLines(), QStringLiteral("Отменить: цвет \"отпуск\"+|Повторить"));
    undoByKey();
    EXPECT_EQ(leaveColour(), kindOf(Absence::Leave).defaultColor);
    EXPECT_EQ(picture(*window), redrawn());
    redoByKey();
    EXPECT_EQ(leaveColour(), chosen);
    EXPECT_EQ(picture(*window), redrawn());

    // Stands for another program that changes the settings after the redo. The undo compares the
    // colour now stored with the one it had set, and these differ.
    writeAbsenceColor(settings(), Absence::Leave, makeColor(1, 2, 3));
    undoByKey();
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("Нельзя отменить цвет \"отпуск\": с тех пор другая "
                                         "программа изменила то же самое. Ничего не изменено.")});
    // The foreign colour stays, and the refused entry is gone from both the undo and the redo
    // line.
    EXPECT_EQ(leaveColour(), makeColor(1, 2, 3));
    EXPECT_EQ(undoLines(), QStringLiteral("Отменить|Повторить"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

TEST(RangeLimits, FirstNotAfterLastAtMost366DaysInYears1To9999) {
    // A range and the message it must give. An empty message means that the range is accepted.
    struct Case {
        QDate first;
        QDate last;
        QString problem;
    };
    // Both ends count: January 1, 2011 to January 1, 2012 is 365 + 1 = 366 days and is allowed,
    // and one day more gives 367. QDate has no year 0, so that date is invalid and must be refused
    // as out of range. The year 75535 would become 9999 if it were cut to 16 bits, since 75535 -
    // 65536 = 9999, and would then pass as a valid year.
    const Case cases[] = {
        {QDate(2010, 5, 3), QDate(2010, 5, 3), QString()},
        {QDate(2011, 1, 1), QDate(2012, 1, 1), QString()}, // 366 days
        {QDate(2012, 1, 1), QDate(2012, 12, 31), QString()},
        {QDate(9999, 12, 31), QDate(9999, 12, 31), QString()},
        {QDate(1, 1, 1), QDate(1, 1, 1), QString()},
        {QDate(2010, 5, 4), QDate(2010, 5, 3),
         QStringLiteral("Первый день (04.05.2010) позже последнего (03.05.2010).")},
        {QDate(2011, 1, 1), QDate(2012, 1, 2),
         QStringLiteral("За один раз можно изменить не больше 366 дней, а выбрано 367.")},
        {QDate(0, 12, 31), QDate(1, 1, 1),
         QStringLiteral("Обе даты должны лежать в годах от 1 до 9999.")},
        {QDate(9999, 12, 31), QDate(10000, 1, 1),
         QStringLiteral("Обе даты должны лежать в годах от 1 до 9999.")},
        // A year past what the calendar of the day count holds, which must not wrap into it.
        {QDate(2010, 5, 3), QDate(75535, 1, 1),
         QStringLiteral("Обе даты должны лежать в годах от 1 до 9999.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString().toStdString() + " " + c.last.toString().toStdString());
        EXPECT_EQ(rangeProblem(c.first, c.last), c.problem);
    }
}

} // namespace
