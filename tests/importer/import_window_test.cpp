/*
 * Drives the import window by clicks on its named controls and judges it by what the fake dialogs
 * recorded, what the window lists and which bytes are left on disk. A test lays out the store
 * first and then opens the window, which reads the store as it opens. Answers must be in
 * dialogs.fileAnswers before the click that asks for a file; they are taken in order, one for each
 * dialog. The recorded messages, errors and questions pile up over a test, so later steps clear
 * them or count from the start. Refused or failed actions are checked against a snapshot of the
 * folder taken just before them.
 */
#include "import_fixture.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <importer/json_transfer.h>
#include <libical/ical.h>
#include <platform/qt_text.h>
#include <store/absence_colors.h>
#include <store/file_access.h>
#include <store/settings.h>
#include <store/texts.h>
#include <support/environment_variable.h>
#include <support/small_filesystem.h>
#include <support/user_folders.h>
#include <support/window_look_checks.h>
#include <sys/stat.h>

namespace {

const QString kFirstName = QStringLiteral("Смена А");
const QString kSecondName = QStringLiteral("Бригада 2");

// Clicks the row as a user would, so that the list's own selection handling runs. The row's
// rectangle is in the coordinates of the viewport, which is also the widget that takes a list's
// mouse events. The row must exist and be in view.
void clickRow(QListWidget* list, int row) {
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

// Reads the calendar back with libical rather than by searching the text, so a file that the
// library cannot parse yields no events. The summaries come in the order of the file, one for each
// event, with repeats kept.
QStringList summaries(const QByteArray& text) {
    QStringList summaries;
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        summaries << QString::fromUtf8(icalcomponent_get_summary(event));
    // The summaries are already copied into QStrings: the pointers that libical gave belong to
    // this tree and end with it.
    icalcomponent_free(calendar);
    return summaries;
}

// A sound transfer file, as the list of its fields, for the bad-input cases to spoil.
QJsonObject soundTransfer() {
    // With neither day changes nor hours the writer gives a file that has no such fields. The
    // cases below rest on that: raising the version to 2 is enough to make the missing «changes»
    // the fault, and adding «changes» without raising it is a fault too.
    return QJsonDocument::fromJson(writeTransferJson({kSecondName, dayNightRestSchedule(), {}}))
        .object();
}

// Also fills lists that should hold objects: when such a list is one entry too long, the expected
// message names the whole list, so its length has to be checked before its first entry is.
QJsonArray modeNumbers(int count, int number) {
    QJsonArray days;
    for (int i = 0; i < count; ++i)
        days.append(number);
    return days;
}

// The arguments here and in the two builders below are JSON values, not strings and numbers, so
// that a case can put a value of the wrong type into one field and leave the rest sound.
QJsonObject mode(const QJsonValue& name, const QJsonValue& color) {
    return {{QStringLiteral("name"), name}, {QStringLiteral("color"), color}};
}

QJsonObject change(const QJsonValue& date, const QJsonValue& mode) {
    return {{QStringLiteral("date"), date}, {QStringLiteral("mode"), mode}};
}

QJsonObject workingTime(const QJsonValue& mode, const QJsonValue& start, const QJsonValue& end,
                        const QJsonValue& breakMinutes) {
    return {{QStringLiteral("mode"), mode},
            {QStringLiteral("start"), start},
            {QStringLiteral("end"), end},
            {QStringLiteral("break"), breakMinutes}};
}

} // namespace

// The window is a fixed one: each control keeps its place, and Tab goes through them in reading
// order.
TEST_F(ImportTest, ControlsKeepTheirPlacesAndTabInReadingOrder) {
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Импорт и экспорт расписаний"));
    EXPECT_EQ(window->size(), QSize(560, 328));
    // The entries from modesLabel to calendarButton are places within calendarBox: measured from
    // the window's corner they would lie across scheduleList.
    expectControlPlaces(*window, {
                                     {"scheduleLabel", {12, 10, 240, 16}},
                                     {"scheduleList", {12, 30, 240, 246}},
                                     {"calendarBox", {268, 4, 280, 234}},
                                     {"modesLabel", {12, 22, 256, 16}},
                                     {"modeList", {12, 40, 256, 112}},
                                     {"firstDateLabel", {12, 164, 120, 16}},
                                     {"firstDateEdit", {140, 161, 128, 22}},
                                     {"calendarButton", {12, 196, 256, 26}},
                                     {"fileExportButton", {268, 250, 136, 26}},
                                     {"fileImportButton", {412, 250, 136, 26}},
                                     {"productionCalendarButton", {12, 292, 240, 25}},
                                     {"closeButton", {473, 292, 75, 25}},
                                 });
    // Labels and the group box are left out, as Tab does not stop at them.
    const QStringList tabOrder = {"scheduleList",
                                  "modeList",
                                  "firstDateEdit",
                                  "calendarButton",
                                  "fileExportButton",
                                  "fileImportButton",
                                  "productionCalendarButton",
                                  "closeButton"};
    EXPECT_EQ(tabOrderOf(*window, tabOrder), tabOrder);
}

// A window closed before it has painted has still opened: the close raises the step from there.
TEST_F(ImportTest, AWindowClosedBeforeItsFirstPaintingRaisesTheOpenedStep) {
    addSchedule(kFirstName, workedExample2008());
    // A value that the test plants itself, so that any later step written by the window shows as a
    // change.
    storeHandshakeValue(7);
    openWindow();
    // No events are processed between opening and this click, so the window has had no chance to
    // paint.
    click("closeButton");
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedOrClosed);
    // Lets a painting that is still queued run. If it wrote the opened step now, it would undo the
    // closing one, and the program waiting on the handshake would see the steps go backwards.
    QCoreApplication::processEvents();
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedOrClosed);
}

// Follows one plain session from opening to closing: the list skips a freed slot, the handshake
// moves on only after painting, a click on a row loads its modes, and nothing is reported to the
// user.
TEST_F(ImportTest, ListsTheStoredSchedulesAndKeepsTheHandshake) {
    addSchedule(kFirstName, workedExample2008());
    const ScheduleEntry middle = addSchedule(QStringLiteral("удалённое"), workedExample2008());
    addSchedule(kSecondName, dayNightRestSchedule());
    // Leaves a gap between two used slots, so that a list which stopped at the first free slot, or
    // showed freed ones, would fail.
    store().freeSlot(middle);
    storeHandshakeValue(7);

    openWindow();
    // The window is shown but no events have run yet, so the planted value must still be there.
    EXPECT_EQ(handshake(), static_cast<Settings::HandshakeStep>(7))
        << "written once the window has painted";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Exposure only means that the window system shows the window; the events that follow it must
    // run too before the step can be expected in the settings.
    QCoreApplication::processEvents();
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
    EXPECT_EQ(listedNames(), (QStringList{kFirstName, kSecondName}));
    EXPECT_EQ(control<QListWidget>("scheduleList")->currentRow(), 0);
    // The expected date can be a literal because the window is given kToday in place of the
    // machine's clock.
    EXPECT_EQ(control<QDateEdit>("firstDateEdit")->date(), QDate(2010, 5, 1));

    auto* modes = control<QListWidget>("modeList");
    clickRow(control<QListWidget>("scheduleList"), 1);
    // Stops the test if the count is wrong, since the loop and the check after it read rows 0 to 2
    // through pointers that are null for a missing row.
    ASSERT_EQ(modes->count(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(modes->item(row)->checkState(), Qt::Checked);
    EXPECT_EQ(modes->item(2)->text(), QStringLiteral("отдых"));

    click("closeButton");
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedOrClosed);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Starts with no index file at all. Opening the window must create it, say so once, and leave
// import as the one action, since both exports need a stored schedule.
TEST_F(ImportTest, FirstRunCreatesTheIndexAndOffersOnlyImport) {
    openWindow();
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kFirstRunMessage)});
    // The new index has its full size from the start and is all zero bytes, which the window then
    // reads as a store without schedules.
    EXPECT_EQ(readFileBytes(fromPath(store().indexPath())),
              QByteArray(static_cast<int>(kIndexSize), '\0'));
    EXPECT_TRUE(listedNames().isEmpty());
    EXPECT_FALSE(control<QPushButton>("calendarButton")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("fileExportButton")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("fileImportButton")->isEnabled());
}

// The schedule is stored before the index is locked, because storing writes to the index. The lock
// then lasts to the end of the test, so both of the window's readings of the index fail, each with
// its own error, and the window still opens with its exports disabled.
TEST_F(ImportTest, IndexHeldByAnotherProgramLeavesNothingToExport) {
    addSchedule(kFirstName, workedExample2008());
    const ExclusiveFile holder(store().indexPath(), ExclusiveFile::Mode::Read);
    openWindow();
    EXPECT_EQ(dialogs.errors.size(), 2); // the check and the list
    EXPECT_TRUE(listedNames().isEmpty());
    EXPECT_FALSE(control<QPushButton>("calendarButton")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("fileExportButton")->isEnabled());
}

// The index still names the schedule, but the file behind it holds 20 bytes that are no schedule.
// The file is spoiled before the window opens, because opening selects the first row and loads its
// file; no click is needed to get the error.
TEST_F(ImportTest, DamagedScheduleFileIsReportedAndNotExported) {
    const ScheduleEntry entry = addSchedule(kFirstName, workedExample2008());
    writeFileBytes(path(toQString(entry.filename)), QByteArray(20, '\1'));
    openWindow();
    ASSERT_EQ(dialogs.errors.size(), 1);
    // The message has to name the file, as that is all the user has to find the damaged one by.
    EXPECT_TRUE(dialogs.errors[0].contains(toQString(entry.filename)));
    EXPECT_EQ(control<QListWidget>("modeList")->count(), 0);
    EXPECT_FALSE(control<QPushButton>("calendarButton")->isEnabled());
}

// Covers the choice of modes from both ends: with none ticked the export stops at a message before
// it asks for a file, and with one ticked only that mode's days reach the calendar.
TEST_F(ImportTest, ExportsTheTickedModesToACalendarFile) {
    addSchedule(kFirstName, workedExample2008());
    const ScheduleEntry second = addSchedule(kSecondName, dayNightRestSchedule());
    // A stored change to a day off gives a day-off event of its own.
    ScheduleStore(toPath(dir.path())).setDayChange(second, EncodeDate(2011, 1, 10), 3);
    openWindow();
    clickRow(control<QListWidget>("scheduleList"), 1);
    auto* modes = control<QListWidget>("modeList");
    // Selecting a schedule ticks all its modes, so they are cleared one by one to reach the empty
    // choice.
    for (int row = 0; row < modes->count(); ++row)
        modes->item(row)->setCheckState(Qt::Unchecked);
    click("calendarButton");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Отметьте хотя бы один режим работы.")});
    EXPECT_EQ(dialogs.fileDialogs, 0);

    // Row 2 is the third mode, the day off, which is also the mode of the stored change on 10
    // January.
    modes->item(2)->setCheckState(Qt::Checked);
    control<QDateEdit>("firstDateEdit")->setDate(QDate(2011, 1, 1));
    const QString target = path(QStringLiteral("out.ics"));
    dialogs.fileAnswers = {target};
    click("calendarButton");
    // One name only: the first click, refused for want of a ticked mode, never got as far as a
    // dialog.
    EXPECT_EQ(dialogs.suggestedNames, QStringList{kSecondName + QStringLiteral(".ics")});
    // Cycle days 3 and 4 are days off; both start on or after 1 January 2011.
    EXPECT_EQ(
        summaries(readFileBytes(target)),
        (QStringList{QStringLiteral("отдых"), QStringLiteral("отдых"), QStringLiteral("отдых")}));
    // Of the three events above two come from the cycle, one for each of its days off and not one
    // for each date, and the third from the changed day. These two dates show that both sources
    // are there.
    EXPECT_TRUE(readFileBytes(target).contains("DTSTART;VALUE=DATE:20110110"));
    EXPECT_TRUE(readFileBytes(target).contains("DTSTART;VALUE=DATE:20110101"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A stored week of leave is one event, in the colour that the user gave leave.
TEST_F(ImportTest, ExportsAnAbsenceInTheUsersColour) {
    const ScheduleEntry entry = addSchedule(kFirstName, dayNightRestSchedule());
    // Both ends of the range belong to the leave: 11 to 17 January is seven days. In iCalendar the
    // end of an all-day event is the first day after it, hence 18 January in the text expected
    // below.
    store().setDayChanges(entry, EncodeDate(2027, 1, 11), EncodeDate(2027, 1, 17), Absence::Leave);
    // Near the named colour orange, which is 255, 165, 0, but not equal to it. The calendar's
    // COLOR property takes a colour's name and not its numbers, so the export has to pick the
    // closest name.
    writeAbsenceColor(settings(), Absence::Leave, makeColor(255, 160, 3));
    openWindow();
    control<QDateEdit>("firstDateEdit")->setDate(QDate(2027, 1, 1));
    const QString target = path(QStringLiteral("out.ics"));
    dialogs.fileAnswers = {target};
    click("calendarButton");
    const QByteArray text = readFileBytes(target);
    // Compared as one run of text, so the order of the properties and the CRLF line ends that
    // iCalendar requires are checked as well.
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:20270111\r\nDTEND;VALUE=DATE:20270118\r\n"
                              "SUMMARY:отпуск\r\nCOLOR:orange\r\n"))
        << text.toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The stored working times go into the export in the zone that TZ names; a damaged hours file
// stops it as a damaged changes file does, with nothing written.
TEST_F(ImportTest, ExportsTheStoredWorkingTimesInTheMachinesZone) {
    const ScheduleEntry entry = addSchedule(kFirstName, dayNightRestSchedule());
    // Only the night mode gets working times. The day mode has none, and so the same export shows
    // both forms: a night with its hours and a day as an all-day event.
    ScheduleHours hours;
    hours.modes[1] = WorkingTime{20 * 60, 8 * 60, 60};
    store().writeHours(entry, hours);
    // The leading colon is a form that TZ allows; it must not get into the TZID. The variable has
    // to be set before the export and stays set until the end of the test.
    const ScopedEnvironmentVariable zone("TZ", QByteArray(":Europe/Samara"));
    openWindow();
    control<QDateEdit>("firstDateEdit")->setDate(QDate(2027, 1, 1));
    const QString target = path(QStringLiteral("out.ics"));
    dialogs.fileAnswers = {target};
    click("calendarButton");
    const QByteArray text = readFileBytes(target);
    EXPECT_TRUE(text.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Samara\r\n"));
    // The cycle's night falls on 4 January.
    EXPECT_TRUE(text.contains("DTSTART;TZID=Europe/Samara:20270104T200000\r\n"
                              "DTEND;TZID=Europe/Samara:20270105T080000\r\n"));
    // 3 January is the cycle's day shift, the day before the night above; without working times it
    // is written as a date alone.
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:20270103\r\n"));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A night from 20:00 to 08:00 lasts 720 minutes, so a break of 720 leaves no working time and
    // the line is refused. The file is changed while the window is open, which shows that the
    // export reads the hours when it runs and does not keep those of an earlier export.
    writeFileBytes(path(QStringLiteral("rasp1.hrs")), "smenograd-hours 1\n2 20:00 08:00 720\n");
    // A name of its own, because out.ics already exists from the export that succeeded and would
    // hide whether anything was written now.
    const QString second = path(QStringLiteral("second.ics"));
    dialogs.fileAnswers = {second};
    click("calendarButton");
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral(
                                  "Файл часов \"rasp1.hrs\" повреждён: строка 2: перерыв 720 мин "
                                  "не короче смены (720 мин).")});
    EXPECT_FALSE(QFileInfo::exists(second));
}

// Without its module the calendar export names the module's file, asks for no file and writes
// none, and the window stays usable.
TEST_F(ImportTest, CalendarExportWithoutItsModuleNamesItAndWritesNothing) {
    addSchedule(kSecondName, dayNightRestSchedule());
    // Stands in for the program folder, so the module is looked for in a place where it cannot be.
    // The window opens without complaint; the one error comes with the click.
    const QTemporaryDir emptyFolder;
    window = std::make_unique<ImportWindow>(
        dialogs, [] { return kToday; }, settings(), QDir(dir.path()), emptyFolder.path());
    window->show();
    dialogs.fileAnswers = {path(QStringLiteral("out.ics"))};

    click("calendarButton");

    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(
        QDir(emptyFolder.path()).filePath(QStringLiteral("smenograd-calendar.so"))))
        << dialogs.errors[0].toStdString();
    // An answer was ready, so a dialog would have led to a file. The module must be loaded before
    // the user is asked for a name, or the user would choose one for nothing.
    EXPECT_EQ(dialogs.fileDialogs, 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.ics"))));
    EXPECT_TRUE(control<QPushButton>("calendarButton")->isEnabled());
}

// What import needs only for a later action is loaded then, not at every start.
TEST(ImportProgramTest, StartsWithoutTheLibrariesOfLaterActions) {
    QProcess listing;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With this variable set, the loader of glibc prints the libraries that the program would load
    // and ends without running it, as ldd does. No window opens, and only libraries linked for the
    // start are listed, not those loaded later by the program itself.
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    listing.setProcessEnvironment(environment);
    listing.start(QDir(programFolder()).filePath(QStringLiteral("import")), {});
    ASSERT_TRUE(listing.waitForFinished());
    const QByteArray loaded = listing.readAllStandardOutput();
    // The listing is the loader's, not an empty or failed run.
    ASSERT_TRUE(loaded.contains("libQt6Widgets.so")) << loaded.toStdString();
    // Matched as part of the listing's text, so libical's companion libraries and any version
    // suffix are caught as well.
    for (const char* later : {"libical", "libQt6PrintSupport"})
        EXPECT_FALSE(loaded.contains(later)) << later << " is loaded at start:\n"
                                             << loaded.toStdString();
}

// Two ways for an export to end without a file. An empty name is a cancelled dialog and must pass
// in silence; a folder that does not exist is a failure and must be reported. One error after both
// clicks proves both.
TEST_F(ImportTest, CancelledOrUnwritableExportWritesNothing) {
    addSchedule(kFirstName, workedExample2008());
    openWindow();
    dialogs.fileAnswers = {QString()};
    click("fileExportButton");
    const QString unwritable = path(QStringLiteral("missing/folder/out.json"));
    dialogs.fileAnswers = {unwritable};
    click("fileExportButton");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(
        QStringLiteral("Не удалось сохранить файл «%1»").arg(unwritable)))
        << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The folder holds only the schedule's file and the index, so neither export left a partial
    // file in it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("rasp1.skd"), QStringLiteral("rasps.skd")}));
}

// Every file dialog starts in the documents folder, then in the folder of the file last chosen,
// saved or opened; never in the store's folder, where the program runs.
TEST_F(ImportTest, FileDialogsStartInDocumentsThenWhereTheLastFileWas) {
    const TestHome home(dir.path());
    // Puts the program where it really runs, in the store's folder. A dialog given no folder, or a
    // relative one, would then start there, and the comparison of start folders below would show
    // it.
    const ScopedWorkingDirectory inStore(dir.path());
    const QString exported = path(QStringLiteral("выгрузка"));
    const QString received = path(QStringLiteral("получено"));
    ASSERT_TRUE(QDir().mkpath(exported) && QDir().mkpath(received));
    const QString transfer = QDir(exported).filePath(QStringLiteral("смена.json"));
    const QString copy = QDir(received).filePath(QStringLiteral("копия.json"));
    addSchedule(kFirstName, workedExample2008());
    openWindow();
    // One answer for each of the four clicks, in their order: a cancelled calendar export, a saved
    // transfer file, an opened one and a cancelled calendar export again.
    dialogs.fileAnswers = {QString(), transfer, copy, QString()};
    writeFileBytes(copy, writeTransferJson({kSecondName, dayNightRestSchedule(), {}}));

    click("calendarButton");
    click("fileExportButton");
    click("fileImportButton");
    click("calendarButton");

    // The cancelled first dialog leaves the start at the documents folder, so that folder comes
    // twice. The third starts where the second saved, and the fourth where the third opened its
    // file: both kinds of export and the import share one remembered folder.
    EXPECT_EQ(dialogs.startFolders,
              (QStringList{home.documents, home.documents, exported, received}));
    EXPECT_TRUE(QFileInfo::exists(transfer));
    EXPECT_EQ(listedNames(), (QStringList{kFirstName, kSecondName}));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

// What one store exports, another imports into its lowest free slot, byte for byte, with its
// day changes and hours.
TEST_F(ImportTest, PassesAScheduleFileWholeToAnotherStore) {
    // The day changes below take each form that a change can have in the file: another mode, no
    // mode, a range of leave and a single day of another absence. The hours come on top, so that
    // all three files of the schedule exist and can be compared.
    const ScheduleEntry original = addSchedule(kSecondName, dayNightRestSchedule());
    const ScheduleStore store(toPath(dir.path()));
    store.setDayChange(original, EncodeDate(2027, 1, 14), 2);
    store.setDayChange(original, EncodeDate(2027, 1, 15), kNoMode);
    store.setDayChanges(original, EncodeDate(2027, 1, 16), EncodeDate(2027, 1, 22), Absence::Leave);
    store.setDayChange(original, EncodeDate(2027, 1, 23), Absence::Study);
    store.writeHours(original, dayNightHours());
    openWindow();
    const QString transfer = path(QStringLiteral("transfer.json"));
    dialogs.fileAnswers = {transfer};
    click("fileExportButton");
    ASSERT_TRUE(dialogs.errors.isEmpty());
    // The first window is closed before one over the other store takes its place; both use the
    // same settings.
    window.reset();

    QTemporaryDir other;
    ScheduleStore otherStore{toPath(other.path())};
    for (const char* name : {"один", "два", "три"})
        otherStore.AddSchedule(name, workedExample2008(), [](const std::string&) {});
    // Index 1 is the second schedule. With slots 1 and 3 in use the lowest free one is 2, so the
    // import must fill the gap, as the names rasp2.* below expect, and not take slot 4.
    otherStore.freeSlot(otherStore.loadUsedSlots()[1]);
    window = std::make_unique<ImportWindow>(
        dialogs, [] { return kToday; }, settings(), QDir(other.path()), programFolder());
    // The export has left its own message here, and the check below expects the import's alone.
    dialogs.messages.clear();
    dialogs.fileAnswers = {transfer};
    click("fileImportButton");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("Расписание \"%1\" добавлено.").arg(kSecondName)});
    // The list follows the slots and not the order of adding, so the new schedule stands in the
    // middle; it is also the row selected after the import.
    EXPECT_EQ(listedNames(),
              (QStringList{QStringLiteral("один"), kSecondName, QStringLiteral("три")}));
    EXPECT_EQ(control<QListWidget>("scheduleList")->currentRow(), 1);
    EXPECT_EQ(control<QListWidget>("modeList")->count(), 3);
    // The three pairs of files are compared as bytes, so anything that the transfer format dropped
    // or rounded would show, even where the window does not display it.
    EXPECT_EQ(readFileBytes(QDir(other.path()).filePath(QStringLiteral("rasp2.skd"))),
              readFileBytes(path(toQString(original.filename))));
    EXPECT_EQ(readFileBytes(QDir(other.path()).filePath(QStringLiteral("rasp2.chg"))),
              readFileBytes(path(QStringLiteral("rasp1.chg"))));
    EXPECT_EQ(readFileBytes(QDir(other.path()).filePath(QStringLiteral("rasp2.hrs"))),
              readFileBytes(path(QStringLiteral("rasp1.hrs"))));
    // Adding a schedule writes to the store but does not count as a save in the handshake: the
    // step stays at the opened one.
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
}

// The hours file is the last of a new schedule's files: a disk that fills up there leaves no slot,
// no schedule file and no changes file behind.
TEST_F(ImportTest, ScheduleWithHoursIsAddedWholeOrNotAtAll) {
    // A true full disk is needed here, so a small file system is mounted. Where the machine does
    // not permit that, the test is skipped with the reason and does not fail.
    SmallFilesystem disk(kSmallDiskKilobytes);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNotMounted().toStdString();
    const ScheduleStore diskStore(toPath(disk.path()));
    // Takes slot 1, so the import goes to slot 2 and its files are named rasp2.*.
    ASSERT_TRUE(
        diskStore.AddSchedule(toUtf8(kFirstName), workedExample2008(), [](const std::string&) {}));
    window = std::make_unique<ImportWindow>(
        dialogs, [] { return kToday; }, settings(), QDir(disk.path()), programFolder());
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 14), 2);
    // The transfer file lies in the test's own folder and not on the small disk, where it would
    // use up the room being measured and show in the snapshot.
    const QString transfer = path(QStringLiteral("transfer.json"));
    writeFileBytes(transfer, writeTransferJson(
                                 {kSecondName, dayNightRestSchedule(), changes, dayNightHours()}));
    // Room for the schedule file and the changes file, not for the hours file after them.
    disk.leaveFree(2 * kSmallDiskBlock);
    // Taken after the disk is filled, so that whatever holds the space is in both snapshots and
    // only the import can make them differ.
    const QMap<QString, QByteArray> before = snapshot(QDir(disk.path()));
    dialogs.fileAnswers = {transfer};
    click("fileImportButton");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("rasp2.hrs")))
        << dialogs.errors[0].toStdString();
    // The schedule and changes files were written before the hours file failed. Equal snapshots
    // mean that both were removed again and that the index has its old bytes back.
    EXPECT_EQ(snapshot(QDir(disk.path())), before);
    EXPECT_EQ(diskStore.loadUsedSlots().size(), 1u);
    EXPECT_EQ(listedNames(), QStringList{kFirstName});
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A transfer file without the hours would pass for the whole schedule.
TEST_F(ImportTest, DamagedHoursFileStopsTheFileExport) {
    const ScheduleEntry entry = addSchedule(kSecondName, dayNightRestSchedule());
    // The second line breaks off after a start time, where a full line has a mode, a start, an end
    // and a break. The slot's name for the file is used so that it is found as this schedule's
    // hours.
    writeFileBytes(path(toQString(hoursFileName(entry.slot))), "smenograd-hours 1\n9 08:00\n");
    openWindow();
    const QString target = path(QStringLiteral("out.json"));
    dialogs.fileAnswers = {target};
    click("fileExportButton");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("rasp1.hrs")))
        << dialogs.errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Runs a table of spoiled transfer files through one open window. Each must give exactly one error
// that names the faulty field, and must leave the store's folder as it was. Lists in the messages
// count from 1, so the entry at index 0 is reported as «modes[1]» or «changes[1]».
TEST_F(ImportTest, RejectsAFaultyTransferFileNamingTheFieldAndWritesNothing) {
    using Spoil = std::function<QByteArray()>;
    // Gives back a function that makes the file only when its case is run, each time from a fresh
    // sound one, so no fault carries over to the next case. The change is captured by value
    // because the function outlives the call that made it.
    auto spoiled = [](const std::function<void(QJsonObject&)>& change) -> Spoil {
        return [change] {
            QJsonObject object = soundTransfer();
            change(object);
            return QJsonDocument(object).toJson();
        };
    };
    // Assigning to a key that the object lacks adds it, so the same helper both spoils known
    // fields and brings in unknown ones such as «comment».
    auto field = [spoiled](const char* key, const QJsonValue& value) {
        return spoiled([key, value](QJsonObject& o) { o[QLatin1String(key)] = value; });
    };
    auto firstMode = [spoiled](const QJsonObject& mode) {
        return spoiled([mode](QJsonObject& o) {
            QJsonArray modes = o[QStringLiteral("modes")].toArray();
            modes[0] = mode;
            // The array taken out above is a copy; without this assignment the object would keep
            // its sound first mode.
            o[QStringLiteral("modes")] = modes;
        });
    };
    // Day changes are accepted from version 2 on, so the version is raised with them. If it were
    // not, each case would fail at «changes» itself and never reach the entry under test.
    auto changes = [spoiled](const QJsonArray& list) {
        return spoiled([list](QJsonObject& o) {
            o[QStringLiteral("version")] = 2;
            o[QStringLiteral("changes")] = list;
        });
    };
    // A change may have mode 0, which a cycle may not: the table refuses 0 as the cycle's second
    // day, but in the case with a repeated date it passes over the second entry, whose mode is 0,
    // and names the third.
    auto firstChange = [changes](const QJsonValue& change) { return changes(QJsonArray{change}); };
    // Taken from the writer's own output, so the cases below start from hours that are sound and
    // differ from them in one field.
    const QJsonObject soundHours =
        QJsonDocument::fromJson(
            writeTransferJson({kSecondName, dayNightRestSchedule(), {}, dayNightHours()}))
            .object()[QStringLiteral("hours")]
            .toObject();
    // Version 3 wants both further fields, so an empty list of changes goes in too; without it the
    // missing «changes» would be the fault found, and not the hours.
    auto hours = [spoiled](const QJsonValue& value) {
        return spoiled([value](QJsonObject& o) {
            o[QStringLiteral("version")] = 3;
            o[QStringLiteral("changes")] = QJsonArray();
            o[QStringLiteral("hours")] = value;
        });
    };
    // Works on a copy, so soundHours stays sound for the next case.
    auto hoursField = [hours, soundHours](const char* key, const QJsonValue& value) {
        QJsonObject spoilt = soundHours;
        spoilt[QLatin1String(key)] = value;
        return hours(spoilt);
    };
    auto times = [hoursField](const QJsonArray& list) { return hoursField("times", list); };
    auto firstTime = [times](const QJsonValue& time) { return times(QJsonArray{time}); };
    // The shift's length is reckoned past midnight when the end is earlier: 20:00 to 19:59 is 1439
    // minutes, so a break of 1439 is as long as the shift and is refused for that. A break of 1440
    // is refused before any such comparison, as it lies outside 0 to 1439.
    auto dayShift = [firstTime](const QJsonValue& start, const QJsonValue& end,
                                const QJsonValue& breakMinutes) {
        return firstTime(workingTime(1, start, end, breakMinutes));
    };
    const QString eight = QStringLiteral("08:00");
    const QString twenty = QStringLiteral("20:00");
    const QString redName = QStringLiteral("день");
    const QString date = QStringLiteral("2027-01-14");
    // Pairs a maker of the file's bytes with the text that the error must contain. Where the rule
    // itself is worth checking, the text goes on past the field's name. The quotes belong to the
    // text: «cycle» with its closing quote is not found in «cycle[2]», so a fault in the list as a
    // whole and one in an entry are told apart.
    const std::pair<Spoil, const char*> cases[] = {
        {[] { return QByteArray("{\"version\": 1, \"name\": "); }, "JSON"},
        {[] { return QByteArray("[1, 2]"); }, "JSON"},
        {[] { return QByteArray(); }, "JSON"},
        {spoiled([](QJsonObject& o) { o.remove(QStringLiteral("cycle")); }), "«cycle»"},
        {field("comment", QStringLiteral("лишнее")), "«comment»"},
        {field("version", 2), "«changes»"},
        {field("version", 5), "«version»"},
        {field("version", 0), "«version»"},
        {field("version", 2.5), "«version»"},
        {spoiled([](QJsonObject& o) {
             // The changes are given, though empty, so that the missing hours are the first fault
             // in a file of version 3.
             o[QStringLiteral("version")] = 3;
             o[QStringLiteral("changes")] = QJsonArray();
         }),
         "«hours»"},
        {field("hours", QJsonObject()), "«hours»"},
        {field("changes", QJsonArray()), "«changes»"},
        {field("version", QStringLiteral("1")), "«version»"},
        {field("name", 5), "«name»"},
        {field("startdate", QStringLiteral("0000-12-31")), "«startdate»"},
        {field("startdate", QStringLiteral("10000-01-01")), "«startdate»"},
        {field("startdate", QStringLiteral("2009-02-29")), "«startdate»"},
        {field("startdate", QStringLiteral("2008-1-1")), "«startdate»"},
        {field("startdate", QStringLiteral("2008-01-01T00:00")), "«startdate»"},
        {field("startdate", 20080101), "«startdate»"},
        {field("startdate", QStringLiteral("2008-01-01\n")), "«startdate»"},
        {field("cycle", QJsonArray()), "«cycle»"},
        {field("cycle", modeNumbers(kMaxCycleLength + 1, 1)), "«cycle»"},
        {field("cycle", 3), "«cycle»"},
        {field("cycle", QJsonArray{1, 0}), "«cycle[2]»"},
        {field("cycle", QJsonArray{1, 2, 4}), "«cycle[3]»"},
        {field("cycle", QJsonArray{1.5}), "«cycle[1]»"},
        {field("cycle", QJsonArray{QStringLiteral("1")}), "«cycle[1]»"},
        {field("modes", QJsonArray()), "«modes»"},
        {field("modes", QJsonArray{mode(redName, QStringLiteral("#ff0000")), 1, 1, 1, 1, 1, 1, 1}),
         "«modes»"},
        {firstMode(mode(redName, QStringLiteral("red"))), "«modes[1].color»"},
        {firstMode(mode(redName, QStringLiteral("#12345"))), "«modes[1].color»"},
        {firstMode(mode(redName, QStringLiteral("#1234567"))), "«modes[1].color»"},
        {firstMode(mode(redName, QStringLiteral("#12345g"))), "«modes[1].color»"},
        {firstMode(mode(redName, QStringLiteral("#ff0000\n"))), "«modes[1].color»"},
        {firstMode(mode(redName, 0xff0000)), "«modes[1].color»"},
        {firstMode(mode(5, QStringLiteral("#ff0000"))), "«modes[1].name»"},
        {firstMode({{QStringLiteral("name"), redName}}), "«modes[1].color»"},
        {firstMode({{QStringLiteral("name"), redName},
                    {QStringLiteral("color"), QStringLiteral("#ff0000")},
                    {QStringLiteral("pattern"), 1}}),
         "«modes[1].pattern»"},
        {field("changes", 5), "«changes»"},
        {changes(modeNumbers(static_cast<int>(kMaxDayChanges) + 1, 1)), "«changes»"},
        {firstChange(1), "«changes[1]»"},
        {firstChange(QJsonObject{{QStringLiteral("date"), date}}), "«changes[1].mode»"},
        {firstChange(QJsonObject{{QStringLiteral("date"), date},
                                 {QStringLiteral("mode"), 1},
                                 {QStringLiteral("note"), 1}}),
         "«changes[1].note»"},
        {firstChange(change(QStringLiteral("2027-02-29"), 1)), "«changes[1].date»"},
        {firstChange(change(QStringLiteral("0000-12-31"), 1)), "«changes[1].date»"},
        {firstChange(change(QStringLiteral("10000-01-01"), 1)), "«changes[1].date»"},
        {firstChange(change(20270114, 1)), "«changes[1].date»"},
        {changes({change(date, 3), change(QStringLiteral("2027-01-15"), 4)}), "«changes[2].mode»"},
        {firstChange(change(date, -1)), "«changes[1].mode»"},
        {firstChange(change(date, 1.5)), "«changes[1].mode»"},
        {firstChange(change(date, QStringLiteral("1"))), "«changes[1].mode»"},
        {changes({change(QStringLiteral("2027-01-15"), 1), change(date, 0),
                  change(QStringLiteral("2027-01-15"), 2)}),
         "«changes[3].date»: дата 2027-01-15 уже изменена в «changes[1]»"},
        {hours(5), "«hours»"},
        {hours(QJsonObject{{QStringLiteral("calendar"), QStringLiteral("ru")}}), "«hours.week»"},
        {hoursField("note", 1), "«hours.note»"},
        {hoursField("calendar", QStringLiteral("ua")), "«hours.calendar»: ожидается ru, by"},
        {hoursField("calendar", QStringLiteral("RU")), "«hours.calendar»"},
        {hoursField("calendar", 1), "«hours.calendar»"},
        {hoursField("week", 37), "«hours.week»: рабочая неделя должна быть 40, 36 или 24 часа"},
        {hoursField("week", 40.5), "«hours.week»"},
        {hoursField("week", QStringLiteral("40")), "«hours.week»"},
        {hoursField("period", QStringLiteral("week")), "«hours.period»"},
        {hoursField("period", QStringLiteral("halfyear")), "«hours.period»"},
        {hoursField("times", 1), "«hours.times»"},
        {times(modeNumbers(kMaxModes + 1, 1)), "«hours.times»"},
        {firstTime(1), "«hours.times[1]»"},
        {firstTime(QJsonObject{{QStringLiteral("mode"), 1}}), "«hours.times[1].start»"},
        {firstTime(workingTime(0, eight, twenty, 60)),
         "«hours.times[1].mode»: номер режима должен быть целым числом от 1 до 3"},
        {firstTime(workingTime(4, eight, twenty, 60)), "«hours.times[1].mode»"},
        {firstTime(workingTime(1.5, eight, twenty, 60)), "«hours.times[1].mode»"},
        {dayShift(QStringLiteral("24:00"), twenty, 60),
         "«hours.times[1].start»: ожидается время вида ЧЧ:ММ с 00:00 по 23:59"},
        {dayShift(QStringLiteral("08:60"), twenty, 60), "«hours.times[1].start»"},
        {dayShift(QStringLiteral("8:00"), twenty, 60), "«hours.times[1].start»"},
        {dayShift(QStringLiteral("08:00:00"), twenty, 60), "«hours.times[1].start»"},
        {dayShift(QStringLiteral("-1:00"), twenty, 60), "«hours.times[1].start»"},
        {dayShift(480, twenty, 60), "«hours.times[1].start»"},
        {dayShift(eight, QStringLiteral("25:00"), 60), "«hours.times[1].end»"},
        {dayShift(eight, QStringLiteral("20:00\n"), 60), "«hours.times[1].end»"},
        {dayShift(eight, twenty, -1), "«hours.times[1].break»"},
        {dayShift(eight, twenty, 720),
         "«hours.times[1].break»: перерыв 720 мин не короче смены (720 мин)"},
        {dayShift(QStringLiteral("20:00"), QStringLiteral("19:59"), 1439),
         "«hours.times[1].break»: перерыв 1439 мин не короче смены (1439 мин)"},
        {dayShift(eight, eight, 1440),
         "«hours.times[1].break»: перерыв должен быть целым числом минут от 0 до 1439"},
        {dayShift(eight, twenty, 30.5), "«hours.times[1].break»"},
        {dayShift(eight, twenty, QStringLiteral("60")), "«hours.times[1].break»"},
        {times({workingTime(2, twenty, eight, 60), workingTime(1, eight, twenty, 60),
                workingTime(2, twenty, eight, 30)}),
         "«hours.times[3].mode»: у режима 2 уже есть рабочее время в «hours.times[1]»"},
    };
    addSchedule(kFirstName, workedExample2008());
    openWindow();
    const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));
    // Outside the store's folder, so that the snapshot shows the store alone.
    QTemporaryDir elsewhere;
    const QString transfer = elsewhere.filePath(QStringLiteral("transfer.json"));
    for (const auto& [bytes, fieldName] : cases) {
        // Adds the expected text to any failure inside the loop, which otherwise would not tell
        // one case from another.
        SCOPED_TRACE(fieldName);
        writeFileBytes(transfer, bytes());
        // Both are set anew for each case: errors would pile up, and the answer of the last round
        // has been used.
        dialogs.errors.clear();
        dialogs.fileAnswers = {transfer};
        click("fileImportButton");
        // Ends the whole test when there is no error to look at, since the next check reads the
        // first one.
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(QString::fromUtf8(fieldName)))
            << dialogs.errors[0].toStdString();
        EXPECT_EQ(snapshot(QDir(dir.path())), before);
    }
    EXPECT_EQ(listedNames(), QStringList{kFirstName});
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Four files that cannot be taken, one after another in the same window: a missing one, one that
// is too big, a pipe and a folder. Each gets its own error with its path, and none may block the
// window or stop the next attempt.
TEST_F(ImportTest, UnreadableOrOversizedFileWritesNothing) {
    addSchedule(kFirstName, workedExample2008());
    openWindow();
    const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));
    const QString missing = path(QStringLiteral("nowhere.json"));
    const QString huge = path(QStringLiteral("huge.json"));
    // Spaces before a JSON value are allowed and a sound schedule follows them, so the contents
    // give no reason to refuse this file: its size of over 5 MiB must be what does it.
    writeFileBytes(huge, QByteArray(5 * 1024 * 1024, ' ') +
                             writeTransferJson({kSecondName, dayNightRestSchedule(), {}}));
    // Opening a pipe that no program writes to would wait for ever.
    const QString pipe = path(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    dialogs.fileAnswers = {missing, huge, pipe, dir.path()};
    for (int i = 0; i < 4; ++i)
        click("fileImportButton");
    // The errors stand in the order of the answers, which lets the checks below match them by
    // index.
    ASSERT_EQ(dialogs.errors.size(), 4);
    EXPECT_TRUE(dialogs.errors[0].contains(missing));
    EXPECT_TRUE(dialogs.errors[1].contains(huge));
    EXPECT_TRUE(dialogs.errors[2].contains(pipe));
    EXPECT_TRUE(dialogs.errors[3].contains(dir.path()));
    // The big file and the pipe were made in the store's folder after the snapshot, so they must
    // go before the two are compared.
    QFile::remove(huge);
    QFile::remove(pipe);
    EXPECT_EQ(snapshot(QDir(dir.path())), before);
}

// Slot 2 is free in the index, but a folder already has the name of its schedule file, so writing
// that file fails whatever rights the tests run with. The import must then free the slot that it
// had taken.
TEST_F(ImportTest, ScheduleFileThatCannotBeWrittenGivesItsSlotBack) {
    addSchedule(kFirstName, workedExample2008());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rasp2.skd")));
    openWindow();
    const QString transfer = path(QStringLiteral("transfer.json"));
    writeFileBytes(transfer, writeTransferJson({kSecondName, dayNightRestSchedule(), {}}));
    dialogs.fileAnswers = {transfer};
    click("fileImportButton");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("rasp2.skd")));
    // Without the slot's return the index would name a second schedule that has no file.
    EXPECT_EQ(store().loadUsedSlots().size(), 1u);
    EXPECT_EQ(listedNames(), QStringList{kFirstName});
}

// Fills every slot first. The button still takes the click, and the limit is told before a file
// dialog opens, so the user does not choose a file that could not be stored anyway.
TEST_F(ImportTest, FullIndexGivesTheLimitMessageBeforeAnyFileIsChosen) {
    for (std::size_t i = 0; i < kSlotCount; ++i)
        addSchedule(QString::number(i + 1), workedExample2008());
    openWindow();
    click("fileImportButton");
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kLimitMessage)});
    EXPECT_EQ(dialogs.fileDialogs, 0);
}

namespace {

// One row for each kind of export: the button that starts it, the file it writes, and how much to
// store so that the file outgrows the disk.
struct FullDiskCase {
    const char* label;
    const char* button;
    const char* fileName;
    // A value of 1 changes 1 to 31 January and 3 changes 1 January to 31 March, 90 days. It must
    // stay below 12, because the test encodes the first day of the month after the last one.
    int changedMonths; // from January 2027: a file of about two blocks
};

// Found by gtest through the argument's type, so it has to stand in the same namespace as the
// struct. Failures then show the label in place of the struct's raw bytes.
void PrintTo(const FullDiskCase& row, std::ostream* out) {
    *out << row.label;
}

// Joins the window's fixture with the table's rows, so each row runs with a store and window of
// its own.
class ExportOnAFullDisk : public ImportTest, public ::testing::WithParamInterface<FullDiskCase> {};

// An export larger than the room left on the disk: the older file of that name stays as it was,
// nothing is left beside it, and the user is told that it was not saved, not that it was.
TEST_P(ExportOnAFullDisk, LeavesTheOlderFileAndSaysSo) {
    SmallFilesystem disk(64);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNotMounted().toStdString();
    // The store lies in the test's own folder; only the target file is on the small disk, so
    // storing the changes cannot run out of room.
    const ScheduleEntry entry = addSchedule(kSecondName, dayNightRestSchedule());
    // Longer than the room left, yet short enough to reach the disk only at the last flush.
    store().setDayChanges(entry, EncodeDate(2027, 1, 1),
                          EncodeDate(2027, GetParam().changedMonths + 1, 1) - 1, 2);
    openWindow();
    const QString target = disk.filePath(QString::fromUtf8(GetParam().fileName));
    // Bytes that no export would write, so the old file cannot be mistaken for a new or a mixed
    // one.
    const QByteArray older(6000, 'o');
    writeFileBytes(target, older);
    disk.leaveFree(4096);
    // Hidden entries count too, as a temporary file left behind may have a name that begins with a
    // dot. The list is taken after the older file and the filling are in place.
    const QStringList entriesBefore = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden);
    dialogs.fileAnswers = {target};

    click(GetParam().button);

    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(
        dialogs.errors[0].startsWith(QStringLiteral("Не удалось сохранить файл «%1»").arg(target)))
        << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    // Compared inside EXPECT_TRUE so that a failure prints the size and not thousands of bytes.
    EXPECT_TRUE(readFileBytes(target) == older) << readFileBytes(target).size() << " bytes now";
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

// The two numbers of months differ because a changed day takes more text in the calendar than in
// the transfer file; both files come to about the same size.
INSTANTIATE_TEST_SUITE_P(
    Table, ExportOnAFullDisk,
    ::testing::Values(FullDiskCase{"calendar file", "calendarButton", "смена.ics", 1},
                      FullDiskCase{"transfer file", "fileExportButton", "смена.json", 3}));

} // namespace

namespace {

// The button to press and the name that the file must end up with when the user typed none of its
// suffix.
struct SuffixCase {
    const char* button;
    const char* written;
};

void PrintTo(const SuffixCase& row, std::ostream* out) {
    *out << row.written;
}

// A type of its own, as the tests of a parameterised fixture run once for each row of the table
// bound to that fixture.
class ExportFileName : public ImportTest, public ::testing::WithParamInterface<SuffixCase> {};

// A name chosen without the suffix gets the one of the file's kind from the dialog, which asks
// about that name; the export writes exactly that file.
TEST_P(ExportFileName, GetsTheSuffixOfItsKind) {
    addSchedule(kSecondName, dayNightRestSchedule());
    openWindow();
    dialogs.fileAnswers = {path(QStringLiteral("смена"))};

    click(GetParam().button);

    const QString written = path(QString::fromUtf8(GetParam().written));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // The message must give the name with its suffix, the one under which the user will find the
    // file.
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Файл \"%1\" записан.").arg(written)});
    EXPECT_FALSE(readFileBytes(written).isEmpty());
    // No second file under the bare name, which the dialog never asked the user about.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("смена"))));
}

INSTANTIATE_TEST_SUITE_P(Table, ExportFileName,
                         ::testing::Values(SuffixCase{"calendarButton", "смена.ics"},
                                           SuffixCase{"fileExportButton", "смена.json"}));

} // namespace

namespace {

// The cycle has its night on 4 January and again every fourth day, on the 8th and the 12th, so the
// 14th is a day off. Mode 2, the night, is therefore a real change on that day.
const TDateTime kChangedDay = EncodeDate(2027, 1, 14);

// kSecondName as stored in the tests below: its cycle and one day change.
TransferSchedule secondSchedule() {
    DayChanges changes;
    changes.set(kChangedDay, 2);
    return {kSecondName, dayNightRestSchedule(), changes};
}

// Takes the schedule by value, so the caller's own stays without hours.
TransferSchedule withHours(TransferSchedule schedule) {
    schedule.hours = dayNightHours();
    return schedule;
}

} // namespace

// A second import of one file: the user is asked first; Cancel writes nothing, OK adds the copy.
TEST_F(ImportTest, AsksBeforeAddingACopyOfAStoredSchedule) {
    // Stored in two steps, the schedule and then its change, to match what secondSchedule puts
    // into the file. If the two differed in anything that the file carries, no question would be
    // asked.
    const ScheduleEntry stored = addSchedule(kSecondName, dayNightRestSchedule());
    store().setDayChange(stored, kChangedDay, 2);
    openWindow();
    QTemporaryDir elsewhere;
    const QString transfer = elsewhere.filePath(QStringLiteral("transfer.json"));
    writeFileBytes(transfer, writeTransferJson(secondSchedule()));
    // The transfer file is in another folder, so this holds the store's files alone.
    const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));
    const QString question =
        QStringLiteral("Такое расписание уже есть: \"%1\". Добавить ещё одно?").arg(kSecondName);

    // Stands for Cancel: the question is recorded and the import must end there, with no message
    // and no error.
    dialogs.confirmAnswer = false;
    dialogs.fileAnswers = {transfer};
    click("fileImportButton");
    EXPECT_EQ(dialogs.questions, QStringList{question});
    EXPECT_EQ(snapshot(QDir(dir.path())), before);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(listedNames(), QStringList{kSecondName});

    dialogs.confirmAnswer = true;
    dialogs.fileAnswers = {transfer};
    click("fileImportButton");
    // The list still holds the first question, so two equal ones mean that the second import asked
    // once more and did not remember the earlier answer.
    EXPECT_EQ(dialogs.questions, QStringList(2, question));
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("Расписание \"%1\" добавлено.").arg(kSecondName)});
    EXPECT_EQ(listedNames(), QStringList(2, kSecondName));
    // The copy goes to slot 2, and its files equal those of slot 1 byte for byte.
    EXPECT_EQ(fileBytes(QStringLiteral("rasp2.skd")), fileBytes(QStringLiteral("rasp1.skd")));
    EXPECT_EQ(fileBytes(QStringLiteral("rasp2.chg")), fileBytes(QStringLiteral("rasp1.chg")));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A copy is what a transfer file cannot tell apart: bytes that it does not carry (those after a
// renamed mode's name, a name past what the index keeps) do not count, any field that it carries
// does. A stored schedule that cannot be read is no copy.
TEST_F(ImportTest, AsksOnlyWhenNameAndContentsEqualAStoredSchedule) {
    using Change = std::function<void(TransferSchedule&)>;
    using StoredChange = std::function<void(const ScheduleStore&, const ScheduleEntry&)>;
    // Longer than the index keeps, so the stored name is a cut one while the file carries all 120
    // letters. The import must compare what would be stored and not the two names as they are.
    const QString longName(120, QChar(u'Я'));
    // Starts each case from the same schedule as the stored one and alters a single thing, so the
    // answer depends on that alone.
    const auto imported = [](const Change& change) {
        TransferSchedule schedule = secondSchedule();
        change(schedule);
        return schedule;
    };
    struct Case {
        const char* what;
        TransferSchedule imported;
        // True where the file counts as a copy and the user has to be asked.
        bool asks;
        // Done to the stored schedule before the window opens; by default it is left as it was
        // added.
        StoredChange storedChange = [](const ScheduleStore&, const ScheduleEntry&) {};
    };
    const Case cases[] = {
        {"the same", secondSchedule(), true},
        {"a mode renamed to a shorter name", imported([](TransferSchedule& s) {
             // Made afresh, so nothing follows the short name here, while the stored mode, renamed
             // in place, keeps the end of its longer name behind the new one.
             s.record.modes[1] = makeMode("но", s.record.modes[1].color);
         }),
         true,
         [](const ScheduleStore& store, const ScheduleEntry& entry) {
             // The entry comes as a constant reference, and renameMode needs one that it may
             // change.
             ScheduleEntry renamed = entry;
             store.renameMode(renamed, 2, "но");
         }},
        {"a name longer than the index keeps",
         imported([&longName](TransferSchedule& s) { s.name = longName; }), true,
         [&longName](const ScheduleStore& store, const ScheduleEntry& entry) {
             store.renameSchedule(entry, toUtf8(longName));
         }},
        {"another name",
         imported([](TransferSchedule& s) { s.name = QStringLiteral("Бригада 3"); }), false},
        {"the name in other case", imported([](TransferSchedule& s) { s.name = s.name.toLower(); }),
         false},
        {"another start", imported([](TransferSchedule& s) { s.record.startdate += 1; }), false},
        {"another cycle", imported([](TransferSchedule& s) { s.record.cycle[3] = 1; }), false},
        {"another colour", imported([](TransferSchedule& s) { s.record.modes[0].color += 1; }),
         false},
        {"no day changes", imported([](TransferSchedule& s) { s.changes = {}; }), false},
        {"another mode on the changed day",
         imported([](TransferSchedule& s) { s.changes.set(kChangedDay, kNoMode); }), false},
        {"a damaged changes file stored", secondSchedule(), false,
         [](const ScheduleStore& store, const ScheduleEntry& entry) {
             // A single letter is no changes file. The schedule then cannot be compared, so the
             // import goes ahead without a question, and without an error about a file that is not
             // the one being imported.
             writeFileBytes(fromPath(store.directory() / changesFileName(entry.slot)), "x");
         }},
        {"the same hours", withHours(secondSchedule()), true,
         [](const ScheduleStore& store, const ScheduleEntry& entry) {
             store.writeHours(entry, dayNightHours());
         }},
        {"hours where none are stored", withHours(secondSchedule()), false},
        {"no hours where some are stored", secondSchedule(), false,
         [](const ScheduleStore& store, const ScheduleEntry& entry) {
             store.writeHours(entry, dayNightHours());
         }},
        {"another break", imported([](TransferSchedule& s) {
             s.hours = dayNightHours();
             // The second mode surely has working times here, since dayNightHours has just set
             // them. A break of 30 in place of 60 is the only difference from the stored hours.
             s.hours.modes[1]->breakMinutes = 30;
         }),
         false,
         [](const ScheduleStore& store, const ScheduleEntry& entry) {
             store.writeHours(entry, dayNightHours());
         }},
        {"a damaged hours file stored", secondSchedule(), false,
         [](const ScheduleStore& store, const ScheduleEntry& entry) {
             writeFileBytes(fromPath(store.directory() / hoursFileName(entry.slot)), "x");
         }},
    };
    QTemporaryDir elsewhere;
    const QString transfer = elsewhere.filePath(QStringLiteral("transfer.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the schedules added by one do not become possible copies
        // for the next.
        QTemporaryDir folder;
        const ScheduleStore caseStore(toPath(folder.path()));
        const TransferSchedule stored = secondSchedule();
        const std::optional<ScheduleEntry> entry = caseStore.AddSchedule(
            toUtf8(stored.name), stored.record, [](const std::string&) {}, stored.changes);
        ASSERT_TRUE(entry);
        // Must come before the window is made, so that the import sees the stored side already
        // altered or damaged.
        c.storedChange(caseStore, *entry);
        window = std::make_unique<ImportWindow>(
            dialogs, [] { return kToday; }, settings(), QDir(folder.path()), programFolder());
        writeFileBytes(transfer, writeTransferJson(c.imported));
        dialogs.questions.clear();
        // Where a question is due it is answered with Cancel; where none is due no answer is set,
        // as none should be needed.
        dialogs.confirmAnswer = c.asks ? std::optional(false) : std::nullopt;
        dialogs.fileAnswers = {transfer};
        click("fileImportButton");
        EXPECT_EQ(dialogs.questions.size(), c.asks ? 1 : 0);
        // Follows from the answers: a cancelled copy leaves the one stored schedule, and an import
        // without a question adds a second.
        EXPECT_EQ(caseStore.loadUsedSlots().size(), c.asks ? 1u : 2u);
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    }
}
