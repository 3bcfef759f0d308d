/*
 * Drives the viewer's main window as a user would and checks the calendar files it keeps in a
 * chosen folder. The fixture writes two schedules to a store, makes an empty folder and opens the
 * window. A test then queues answers for menus and dialogs in the dialogs object and clicks the
 * picture; the answers have to be there first, since the menu and dialogs run within the click.
 * What a file should hold is worked out from the store, read anew, and compared with what libical
 * makes of the file.
 */
#include "viewer_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <calendar_export/calendar_reading.h>
#include <functional>
#include <importer/import_window.h>
#include <platform/picture_box.h>
#include <platform/qt_text.h>
#include <store/absence.h>
#include <store/day_changes.h>
#include <store/schedule_store.h>
#include <support/print_qstring.h>
#include <support/test_files.h>
#include <viewer/calendar_folder.h>
#include <viewer/chart_window.h>

namespace {

const QString kFolderItem = QStringLiteral("Календарь-файл в папке…");
const QString kStopItem = QStringLiteral("Не вести календарь-файл");
// A file is named after its schedule, with the slot number in brackets: slot 1 gives "Бригада 1
// (1).ics". The number keeps the files of equally named schedules apart.
const QString kFirstFile = QStringLiteral("Бригада 1 (1).ics");
const QString kSecondFile = QStringLiteral("Бригада 2 (2).ics");
const TDateTime kMay14 = EncodeDate(2010, 5, 14);
// The files start at the first day of today's month, as import's export does.
const TDateTime kFirstDate = EncodeDate(2010, 5, 1);
// Counted from 1 May 2010 the last day compared is 4 June 2011, so repetition is checked over more
// than a year.
constexpr TDateTime kDaysShown = 400;

// The match runs from the line break before DTSTAMP up to the next one, so the line goes without
// leaving an empty one: lines A, DTSTAMP, B become A, B.
QByteArray withoutStamps(const QByteArray& text) {
    static const QRegularExpression stamp(QStringLiteral("\\r\\nDTSTAMP:[^\\r]*"));
    return QString::fromUtf8(text).remove(stamp).toUtf8();
}

// The helpers take positions in the window's list, counted from 0, while file names carry slot
// numbers: at the start position 0 is slot 1 and position 1 is slot 2.
class CalendarFolderTest : public ViewerTest {
protected:
    // A fatal assertion only leaves the function it stands in, so the base's SetUp is wrapped to
    // stop this one as well. The store has to be written before startWindow, which demands that a
    // schedule is shown.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ViewerTest::SetUp());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("phone")));
        folder = QDir(path(QStringLiteral("phone")));
        // The calendar module lies beside the programs, as installed.
        ASSERT_TRUE(
            QFile::copy(QDir(qEnvironmentVariable("SMENOGRAD_BIN_DIR"))
                            .filePath(QStringLiteral("smenograd-calendar.so")),
                        QDir(companionDir).filePath(QStringLiteral("smenograd-calendar.so"))));
        writeStore({1, 2});
        startWindow();
    }

    // Also serves for a second run within a test. The helpers use shownView() without a check, so
    // a start that shows no schedule is a fatal failure.
    void startWindow() {
        window = makeMainWindow();
        window->show();
        window->FormActivate();
        ASSERT_TRUE(window->shownView());
    }
    void clickAt(QPoint point) const {
        QTest::mouseClick(control<PictureBox>(*window, "Img"), Qt::LeftButton, {}, point);
    }
    void clickTitle() const { clickAt(window->shownView()->layout.title.center()); }
    // The line of the title's menu last shown.
    bool hasTitleLine(const QString& text) const {
        return std::ranges::find(dialogs.menus.back(), text, &MenuItem::text) !=
               dialogs.menus.back().end();
    }
    MenuItem titleLine(const QString& text) const {
        const auto line = std::ranges::find(dialogs.menus.back(), text, &MenuItem::text);
        if (line == dialogs.menus.back().end()) {
            // A function that returns a value cannot use a fatal assertion, so the failure is
            // recorded and an empty item goes back.
            ADD_FAILURE() << "no line " << text.toStdString();
            return {};
        }
        return *line;
    }
    void turnOn() {
        dialogs.menuAnswers = {kFolderItem};
        dialogs.fileAnswers = {folder.path()};
        clickTitle();
    }
    void changeDay(TDateTime date, const QString& item) {
        // The day needs a cell in the picture shown. The return straight after the click matters:
        // a change can replace the view, and the loop must not go on over its old cells.
        for (const DayCell& cell : window->shownView()->layout.days)
            if (cell.date == date) {
                dialogs.menuAnswers = {item};
                clickAt(cell.area.center());
                return;
            }
        ADD_FAILURE() << "no cell for the date";
    }
    void showSlot(int position) {
        control<QComboBox>(*window, "ComboBox_rasp")->setCurrentIndex(position);
        click(*window, "Button_rasp_vibor");
    }
    // Sorted by their code points, as the expected lists are written.
    QStringList calendarFiles() const {
        QStringList files = folder.entryList({QStringLiteral("*.ics")}, QDir::Files);
        files.sort();
        return files;
    }
    QByteArray calendarFile(const QString& name) const {
        return readFileBytesIfAny(folder.filePath(name));
    }
    ScheduleStore store() const { return ScheduleStore(toPath(storeDir.path())); }
    // The reference points into the window's own table, so it must not be used after the window is
    // gone; copy the entry to keep it.
    const ScheduleEntry& listed(int position) const {
        return window->scheduleTable()[static_cast<std::size_t>(position)];
    }

    // The file, expanded by libical, shows the stored schedule's mode on every day.
    void expectFileShowsTheStore(const QString& name, const ScheduleEntry& entry) const {
        const rasprec schedule = store().readSchedule(entry);
        const DayChanges changes = store().readChanges(entry, schedule);
        const CalendarDays shown =
            libicalDays(calendarFile(name), kFirstDate - 10, kFirstDate + kDaysShown);
        for (TDateTime date = kFirstDate - 10; date < kFirstDate + kDaysShown; ++date) {
            const DayMode day = effectiveModeOf(schedule, changes, date);
            // The list stays empty for a day without a mode and holds one name otherwise, so a
            // second event on the same day fails too. Modes are numbered from 1, hence the index
            // less one.
            QStringList expected;
            if (date >= kFirstDate && day.mode != kNoMode)
                expected << toQString(schedule.modes[day.mode - 1u].name.text());
            const auto found = shown.find(date);
            // A day missing from the map counts as an empty list. The fatal form stops at the
            // first wrong day instead of reporting hundreds.
            ASSERT_EQ(found == shown.end() ? QStringList() : found->second, expected)
                << "day " << date;
        }
    }

    QDir folder;
    std::unique_ptr<MainWindow> window;
};

} // namespace

// Off by default: changes write nothing anywhere and tell nothing, the module not needed.
TEST_F(CalendarFolderTest, OffByDefaultNeedingNoModule) {
    ASSERT_TRUE(
        QFile::remove(QDir(companionDir).filePath(QStringLiteral("smenograd-calendar.so"))));
    changeDay(kMay14, QStringLiteral("ночь"));
    ASSERT_EQ(store().readChanges(listed(0), store().readSchedule(listed(0))).size(), 1u);
    dialogs.menuAnswers = {QString()};
    clickTitle();
    EXPECT_FALSE(titleLine(kFolderItem).checked);
    EXPECT_FALSE(hasTitleLine(kStopItem));
    EXPECT_TRUE(calendarFiles().isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.ics")}, QDir::Files), QStringList());
}

TEST_F(CalendarFolderTest, TurnedOnEveryScheduleHasItsFileAndADayChangeRewritesIt) {
    turnOn();
    EXPECT_EQ(dialogs.startFolders.back(), QDir::homePath());
    EXPECT_EQ(calendarFiles(), (QStringList{kFirstFile, kSecondFile}));
    expectFileShowsTheStore(kFirstFile, listed(0));
    const QByteArray second = calendarFile(kSecondFile);

    changeDay(kMay14, QStringLiteral("ночь"));
    // This leaves a stored change but no mode, so the store counts two changes while the file must
    // have no event on 15 May.
    changeDay(kMay14 + 1, QStringLiteral("без режима"));
    ASSERT_EQ(store().readChanges(listed(0), store().readSchedule(listed(0))).size(), 2u);
    expectFileShowsTheStore(kFirstFile, listed(0));
    EXPECT_EQ(calendarFile(kSecondFile), second) << "the other schedule did not change";
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // An undo is a change like any other; the keys reach the active window's shortcuts.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The undo takes back the last change only: 14 May stays changed, and 15 May follows the rota
    // again in the file.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(store().readChanges(listed(0), store().readSchedule(listed(0))).size(), 1u);
    expectFileShowsTheStore(kFirstFile, listed(0));

    // The menu shows that files are kept, and the dialog starts in their folder.
    dialogs.menuAnswers = {kFolderItem};
    dialogs.fileAnswers = {QString()};
    clickTitle();
    EXPECT_TRUE(titleLine(kFolderItem).checked);
    EXPECT_EQ(dialogs.startFolders.back(), folder.path());
}

// What the viewer keeps is what import's export of the schedule writes with every mode ticked.
TEST_F(CalendarFolderTest, FileHoldsTheBytesOfImportsExport) {
    turnOn();
    changeDay(kMay14, QStringLiteral("ночь"));
    const QString exported = path(QStringLiteral("exported.ics"));
    dialogs.fileAnswers = {exported};
    ImportWindow import(
        dialogs, [] { return kToday; }, settings(), storeDir,
        qEnvironmentVariable("SMENOGRAD_BIN_DIR"));
    QTest::mouseClick(control<QPushButton>(import, "calendarButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QByteArray bytes = readFileBytes(exported);
    // Shows that there is a stamp for withoutStamps to take out of the export.
    EXPECT_TRUE(bytes.contains("DTSTAMP:"));
    EXPECT_EQ(withoutStamps(calendarFile(kFirstFile)), withoutStamps(bytes));
}

// Renamed, a schedule's file follows its name, one file per schedule; two schedules of one name
// keep a file each; what is not a file of this folder's schedules stays.
TEST_F(CalendarFolderTest, RenameKeepsOneFilePerSchedule) {
    // One of the two foreign files is named just as the file of a slot 7 would be, though the
    // store has no such slot, so a fitting name alone must not get a file removed.
    const QByteArray mine = "BEGIN:VCALENDAR\r\nPRODID:-//someone//else//EN\r\nEND:VCALENDAR\r\n";
    writeFileBytes(folder.filePath(QStringLiteral("Бригада 7 (7).ics")), mine);
    writeFileBytes(folder.filePath(QStringLiteral("notes.ics")), mine);
    turnOn();
    showSlot(1);
    // Each row starts from the name the row before left, so the previous file has to go each time.
    // The names cover one shared with the first schedule, slashes that would lead out of the
    // folder, a leading dot, and percent signs, which QString::arg would take for places to fill.
    // In "../Смена/А" the leading dots are dropped and both slashes become underscores.
    const struct {
        QString name;
        QString file;
    } renames[] = {
        {QStringLiteral("Бригада 1"), QStringLiteral("Бригада 1 (2).ics")},
        {QStringLiteral("../Смена/А"), QStringLiteral("_Смена_А (2).ics")},
        {QStringLiteral(".скрытое"), QStringLiteral("скрытое (2).ics")},
        {QStringLiteral("100% %1 %2"), QStringLiteral("100% %1 %2 (2).ics")},
    };
    for (const auto& rename : renames) {
        SCOPED_TRACE(rename.name.toStdString());
        dialogs.menuAnswers = {QStringLiteral("переименовать…")};
        dialogs.textAnswers = {rename.name};
        clickTitle();
        ASSERT_EQ(toQString(listed(1).name), rename.name);
        QStringList expected{kFirstFile, QStringLiteral("Бригада 7 (7).ics"), rename.file,
                             QStringLiteral("notes.ics")};
        expected.sort();
        EXPECT_EQ(calendarFiles(), expected);
        expectFileShowsTheStore(rename.file, listed(1));
    }
    EXPECT_EQ(calendarFile(QStringLiteral("notes.ics")), mine);
}

// The copy takes slot 3 and gets a file of its own. Deleting slot 1 must leave the other slot
// numbers alone, or their file names would change.
TEST_F(CalendarFolderTest, DeletionRemovesItsFileAndTheCopyGetsOne) {
    turnOn();
    dialogs.menuAnswers = {QStringLiteral("Копия")};
    clickTitle();
    const QString copyFile = QStringLiteral("Бригада 1 (копия) (3).ics");
    EXPECT_EQ(calendarFiles(), (QStringList{kFirstFile, copyFile, kSecondFile}));
    expectFileShowsTheStore(copyFile, listed(2));

    showSlot(0);
    dialogs.confirmAnswer = true;
    click(*window, "Button_del_rasp");
    ASSERT_EQ(window->scheduleTable()[0].slot, 2);
    EXPECT_EQ(calendarFiles(), (QStringList{copyFile, kSecondFile}));
}

// Every other change of the picture's menus reaches the file as well.
TEST_F(CalendarFolderTest, ModeAndCycleChangesRewriteTheFile) {
    // The leave is stored past the window, so the button is pressed afterwards to refresh the
    // view; the recolouring below needs the leave as the legend's last line.
    store().setDayChanges(listed(0), EncodeDate(2010, 5, 10), EncodeDate(2010, 5, 12),
                          Absence::Leave);
    click(*window, "Button1smotr");
    turnOn();
    const auto legendLine = [this](int mode) {
        return window->shownView()->layout.legend[static_cast<std::size_t>(mode - 1)].area.center();
    };
    // The rows run in order on one store and build on each other. The last one looks for a
    // whole-day event starting on 4 May, which is new only because the row before gave the first
    // mode a working time and so a timed start.
    const struct {
        const char* label;
        std::function<void()> change;
        QByteArray shows;
    } changes[] = {
        {"day changed in the chart",
         [&] {
             click(*window, "Button_chart");
             dialogs.menuAnswers = {QStringLiteral("ночь")};
             QTest::keyClick(window->findChild<ChartWindow*>()->chartWidget(), Qt::Key_Return);
         },
         "-20100515@smenograd\r\n"},
        {"absence recoloured",
         [&] {
             dialogs.menuAnswers = {QStringLiteral("Изменить цвет…")};
             dialogs.colourAnswers = {QColor(255, 192, 203)};
             clickAt(window->shownView()->layout.legend.back().area.center());
         },
         "COLOR:pink\r\n"},
        {"mode renamed",
         [&] {
             dialogs.menuAnswers = {QStringLiteral("переименовать…")};
             dialogs.textAnswers = {QStringLiteral("сутки")};
             clickAt(legendLine(1));
         },
         "SUMMARY:сутки\r\n"},
        {"mode recoloured",
         [&] {
             dialogs.menuAnswers = {QStringLiteral("цвет…")};
             dialogs.colourAnswers = {QColor(0, 0, 255)};
             clickAt(legendLine(2));
         },
         "COLOR:blue\r\n"},
        {"working time",
         [&] {
             dialogs.menuAnswers = {QStringLiteral("Время работы…")};
             // Times are minutes after midnight: 8 * 60 = 480 is 08:00, written as T080000.
             dialogs.workingTimeAnswers = {WorkingTimeChoice{WorkingTime{8 * 60, 20 * 60, 60}}};
             clickAt(legendLine(1));
         },
         "T080000\r\n"},
        {"cycle shifted",
         [&] {
             dialogs.menuAnswers = {QStringLiteral("Сдвинуть график…")};
             dialogs.numberAnswers = {1};
             clickTitle();
         },
         // The fourth cycle day moves from 3 to 4 May, where the timed first one stood.
         "DTSTART;VALUE=DATE:20100504\r\n"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.label);
        // The text must be missing before the change, or finding it afterwards would not show that
        // this change brought it.
        EXPECT_FALSE(calendarFile(kFirstFile).contains(change.shows));
        change.change();
        EXPECT_TRUE(calendarFile(kFirstFile).contains(change.shows));
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A schedule that the editor or import added has its file once the viewer reloads the list.
TEST_F(CalendarFolderTest, ScheduleAddedByAnotherProgramGetsItsFileAtTheReload) {
    turnOn();
    addCompanion(QStringLiteral("import"));
    // The button hands over to the import program; the next two lines play that program's part,
    // adding slot 5 and reporting that it saved and closed.
    click(*window, "Button_save_load");
    writeStore({1, 2, 5});
    settings().setHandshake(Settings::HandshakeStep::SavedAndClosed);
    QComboBox* list = control<QComboBox>(*window, "ComboBox_rasp");
    // Opening the list is the window's cue to notice the hand-over and reload, so the count below
    // is already three.
    list->showPopup();
    list->hidePopup();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(calendarFiles(),
              (QStringList{kFirstFile, kSecondFile, QStringLiteral("Бригада 5 (5).ics")}));
    expectFileShowsTheStore(QStringLiteral("Бригада 5 (5).ics"), listed(2));
}

// A folder that cannot be written is told once while it fails; the store keeps every change, and
// the file follows them all once the folder is back.
TEST_F(CalendarFolderTest, UnwritableFolderIsToldOnceAndLosesNothing) {
    turnOn();
    ASSERT_TRUE(folder.removeRecursively());
    changeDay(kMay14, QStringLiteral("ночь"));
    changeDay(kMay14 + 1, QStringLiteral("без режима"));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("Календарь-файлы в папке")))
        << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains(folder.path()));
    EXPECT_EQ(store().readChanges(listed(0), store().readSchedule(listed(0))).size(), 2u);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("phone")));
    // One successful write catches up with everything: the first file holds this change and the
    // two made during the failure, and the second file returns although its schedule did not
    // change.
    changeDay(kMay14 + 2, QStringLiteral("ночь"));
    EXPECT_EQ(dialogs.errors.size(), 1);
    expectFileShowsTheStore(kFirstFile, listed(0));
    EXPECT_EQ(calendarFiles(), (QStringList{kFirstFile, kSecondFile}));

    // Failing again after a success is told again.
    ASSERT_TRUE(folder.removeRecursively());
    changeDay(kMay14 + 3, QStringLiteral("день"));
    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_EQ(store().readChanges(listed(0), store().readSchedule(listed(0))).size(), 4u);
}

TEST_F(CalendarFolderTest, TurningOffStopsWrites) {
    turnOn();
    const QByteArray before = calendarFile(kFirstFile);
    dialogs.menuAnswers = {kStopItem};
    clickTitle();
    changeDay(kMay14, QStringLiteral("ночь"));
    EXPECT_EQ(calendarFile(kFirstFile), before);
    // A second CalendarFolder over the same settings stands for the next run, which must find no
    // folder either.
    EXPECT_EQ(CalendarFolder(settings(), companionDir, [] { return kToday; }).folder(), QString());
    dialogs.menuAnswers = {QString()};
    clickTitle();
    EXPECT_FALSE(titleLine(kFolderItem).checked);
    EXPECT_FALSE(hasTitleLine(kStopItem));
}

// At the start a file is rewritten only when the schedule changed meanwhile: an up-to-date one
// keeps its bytes, its stamp among them.
TEST_F(CalendarFolderTest, AtStartStaleFilesAreRewritten) {
    turnOn();
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[0-9TZ]+"));
    // An old stamp makes a rewrite visible; two writes within the same second could otherwise look
    // alike.
    const QByteArray second = QString::fromUtf8(calendarFile(kSecondFile))
                                  .replace(stamp, QStringLiteral("DTSTAMP:20000101T000000Z"))
                                  .toUtf8();
    writeFileBytes(folder.filePath(kSecondFile), second);
    // A copy, since listed() refers into the table of the window destroyed next.
    const ScheduleEntry first = listed(0);
    window.reset();
    // The store changes while no window is open, so only the check at the start can notice it.
    // Slot 2 is left as it was.
    store().markDays(first, kMay14, kMay14 + 1, DayMark(std::uint16_t{2}), DamagedChanges::Refuse);
    startWindow();
    expectFileShowsTheStore(kFirstFile, listed(0));
    EXPECT_TRUE(calendarFile(kFirstFile).contains("20100515@smenograd"));
    EXPECT_EQ(calendarFile(kSecondFile), second);
}
