/*
 * Drives the editor window through its controls and checks what a save leaves behind: the schedule
 * file, the index rasps.skd, the handshake in the settings and the dialogs shown. A run has a
 * fixed order: modes are entered, mode entry is ended, days are composed from those modes, and
 * Button_glob_ok saves. Results are read back from disk, as raw bytes or through a new store
 * object. Several tests put an obstacle in the way, such as a full or locked index, and check what
 * the store holds afterwards.
 */
#include "editor_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <platform/qt_text.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <store/texts.h>
#include <support/lock_holder.h>
#include <support/test_files.h>

using namespace std::chrono;

namespace {

const QString kSavedMessage = QStringLiteral("Расписание успешно сохранено!");

// The span only views the array's bytes, so the array must outlive its use. In saved() a temporary
// argument lives until readRasprec has returned.
std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace

class EditorSaveTest : public EditorTest {
protected:
    // A new object over the same directory at every call, so no check depends on what an earlier
    // store object may have held.
    ScheduleStore store() const { return ScheduleStore(toPath(dir.path())); }

    // Schedules with their files in the first slots, as earlier runs leave them.
    void storeSchedules(int count) const {
        for (int i = 0; i < count; ++i)
            store().AddSchedule(std::to_string(i + 1), oneDaySchedule(), [](const std::string&) {});
    }
    rasprec saved(const QString& fileName) const {
        return readRasprec(asBytes(fileBytes(fileName)), toUtf8(fileName));
    }
    QStringList storeFiles() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(EditorSaveTest, WholeRunSavesTheWorkedExample) {
    openEditor();
    typeInto(control<QLineEdit>("Edit_rasp_name"), QStringLiteral("Сменный график"));
    // From 15 May 2010 these steps lead to 1 January 2008. The day can be picked before the month
    // because every month has a day 1.
    pick("ComboBox_day", 0);
    pick("ComboBox_month", 0);
    stepYear(-2);
    // The colour has to be set before the name is entered, because storing the mode takes the
    // colour current at that moment.
    chooseColour(QColor(255, 0, 0));
    enterMode(QStringLiteral("в день"));
    click("Button_add_rezh");
    chooseColour(QColor(0, 0, 255));
    enterMode(QStringLiteral("выходной"));
    click("Button_rezh_ok");
    composeDays({1, 1, 2});
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(fileBytes("rasp1.skd"), toByteArray(workedExample2008File()));
    const std::vector<ScheduleEntry> entries = store().loadUsedSlots();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Сменный график");
    EXPECT_EQ(entries[0].filename, "rasp1.skd");
    EXPECT_EQ(entries[0].slot, 1);
    EXPECT_EQ(dialogs.messages.last(), kSavedMessage);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedAndClosed);
    EXPECT_FALSE(window->isVisible());
}

// The third case leaves "b" and "d" out of the cycle {1, 3, 3}; all four modes must be stored all
// the same.
TEST_F(EditorSaveTest, SavesTheComposedCycleAndEveryMode) {
    struct Case {
        const char* what;
        QStringList modes;
        std::vector<int> days;
    };
    std::vector<int> sixteen;
    for (int day = 0; day < 16; ++day)
        sixteen.push_back(day % 3 + 1);
    const Case cases[] = {
        {"one day", {"a", "b"}, {2}},
        {"sixteen days", {"a", "b", "c"}, sixteen},
        {"unused modes", {"a", "b", "c", "d"}, {1, 3, 3}},
    };
    // The store is not emptied between the cases, so the saves take slots 1, 2 and 3 in turn.
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openEditor();
        enterModes(c.modes);
        composeDays(c.days);
        click("Button_glob_ok");
        const QString fileName = toQString(scheduleFileName(++slot));
        const QByteArray bytes = fileBytes(fileName);
        ASSERT_EQ(bytes.size(), 440);
        const rasprec schedule = saved(fileName);
        ASSERT_EQ(schedule.cyclelen, c.days.size());
        for (std::size_t day = 0; day < 16; ++day)
            EXPECT_EQ(schedule.cycle[day], day < c.days.size() ? c.days[day] : 0) << day;
        ASSERT_EQ(schedule.modecount, c.modes.size());
        for (qsizetype k = 0; k < c.modes.size(); ++k)
            EXPECT_EQ(toQString(schedule.modes[std::size_t(k)].name.text()), c.modes[k]);
        // Mode records take 56 bytes each from offset 44, so seven of them end at 436. With two
        // modes the unused part starts at 44 + 112 = 156 and is 280 zero bytes long.
        const auto unusedRecords = 44 + 56 * c.modes.size();
        EXPECT_EQ(bytes.mid(unusedRecords, 436 - unusedRecords),
                  QByteArray(436 - unusedRecords, '\0'));
        EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedAndClosed);
    }
}

TEST_F(EditorSaveTest, ClearAllStartsTheCycleAnew) {
    openEditor();
    enterModes({"a", "b"});
    // This cycle is longer than the one composed after the clearing, so its days 4 to 10 would
    // show up in the saved file if they were left in place.
    composeDays({1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    click("Button_clear");
    enterModes({"x", "y"});
    composeDays({2, 2, 1});
    click("Button_glob_ok");

    const rasprec schedule = saved("rasp1.skd");
    EXPECT_EQ(schedule.cyclelen, 3);
    const std::array<std::uint16_t, 16> cycle{2, 2, 1};
    EXPECT_EQ(schedule.cycle, cycle);
    EXPECT_EQ(schedule.modes[0].name.text(), "x");
}

TEST_F(EditorSaveTest, DateShownAtTheSaveIsSaved) {
    openEditor();
    enterModes({"a"});
    composeDays({1});
    // The year has to be set first: the item with index 28 is day 29, which February 2010 lacks
    // and February 2000 has. The date changes after the cycle is composed, so a date read any
    // earlier would fail the check.
    stepYear(-10);
    pick("ComboBox_month", 1);
    pick("ComboBox_day", 28);
    click("Button_glob_ok");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(saved("rasp1.skd").startdate, EncodeDate(2000, 2, 29));
}

TEST_F(EditorSaveTest, TakesTheLowestFreeSlotAndReplacesItsLeftOverFile) {
    storeSchedules(3);
    store().freeSlot(store().loadUsedSlots()[1]);
    QFile leftOver(path("rasp2.skd"));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    // 500 bytes is more than the 440 of a schedule file, so overwriting without truncating would
    // leave 60 old bytes at the end.
    leftOver.write(QByteArray(500, '\xAA'));
    leftOver.close();

    openEditor();
    typeInto(control<QLineEdit>("Edit_rasp_name"), QStringLiteral("новое"));
    enterModes({"b"});
    composeDays({1});
    click("Button_glob_ok");

    const QByteArray bytes = fileBytes("rasp2.skd");
    ASSERT_EQ(bytes.size(), 440);
    EXPECT_EQ(saved("rasp2.skd").modes[0].name.text(), "b");
    const std::vector<ScheduleEntry> entries = store().loadUsedSlots();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].name, "новое");
    EXPECT_EQ(entries[1].slot, 2);
}

// Once the schedule is on disk the save has succeeded: settings that cannot take the handshake
// only add a line to the message, and the window closes as after any save, so that no second
// save stores the schedule twice.
TEST_F(EditorSaveTest, SettingsThatCannotBeWrittenStillEndTheSave) {
    openEditor();
    typeInto(control<QLineEdit>("Edit_rasp_name"), QStringLiteral("новое"));
    enterModes({"a"});
    composeDays({1});
    const QString settingsFile = fromPath(settings().path());
    // A directory under the settings file's name cannot be written as a file. It is put there
    // after openEditor(), so that the opening itself goes undisturbed.
    ASSERT_TRUE(QFile::remove(settingsFile) && QDir().mkdir(settingsFile));

    click("Button_glob_ok");

    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last(),
              kSavedMessage + QStringLiteral("\nПрограмма просмотра может не узнать о нём сама: "
                                             "если его нет в её списке расписаний, закройте её "
                                             "и откройте снова."));
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(store().loadUsedSlots().size(), 1u);
    EXPECT_EQ(store().loadUsedSlots()[0].name, "новое");
    // The close still tries to raise the handshake, and says why it cannot.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("это папка, а не файл")));
}

TEST_F(EditorSaveTest, FullIndexAtActivationShowsTheLimitAndCloses) {
    // Thirty schedules fill the index. The window then closes by itself, and the handshake ends at
    // SavedOrClosed because nothing was saved.
    storeSchedules(30);
    const QByteArray index = fileBytes("rasps.skd");
    openEditor();
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kLimitMessage)});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedOrClosed);
    EXPECT_EQ(fileBytes("rasps.skd"), index);
}

TEST_F(EditorSaveTest, IndexFilledAfterActivationMakesTheSaveWriteNothing) {
    // One slot is still free when the window opens, so activation passes; the store then fills
    // that slot while the window is open.
    storeSchedules(29);
    openEditor();
    store().AddSchedule("30", oneDaySchedule(), [](const std::string&) {});
    // Only the first activation tests for a free slot.
    window->hide();
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(dialogs.messages.isEmpty());

    enterModes({"a"});
    composeDays({1});
    const QByteArray index = fileBytes("rasps.skd");
    const QStringList files = storeFiles();
    click("Button_glob_ok");
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kLimitMessage)});
    EXPECT_EQ(fileBytes("rasps.skd"), index);
    EXPECT_EQ(storeFiles(), files);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(EditorSaveTest, IndexHeldByAnotherProcessStopsTheSaveUntilReleased) {
    // Run before the lock is taken, so that there is an index file to hold and to compare with
    // later.
    store().CheckIndexFile([](const std::string&) {});
    const QByteArray index = fileBytes("rasps.skd");
    LockHolder holder(path("rasps.skd"));
    ASSERT_TRUE(holder.isHolding());

    openEditor();
    ASSERT_FALSE(dialogs.errors.isEmpty());
    for (const QString& error : dialogs.errors)
        EXPECT_TRUE(error.contains("rasps.skd")) << error.toStdString();
    EXPECT_EQ(control<QLineEdit>("Edit_rezh")->text(), QStringLiteral("название режима"));
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);

    enterModes({"a"});
    composeDays({1});
    // Opening has already reported errors, and the test does not fix their number, so the failed
    // save is counted from here: it must add exactly one.
    const qsizetype errorsBefore = dialogs.errors.size();
    click("Button_glob_ok");
    EXPECT_EQ(dialogs.errors.size(), errorsBefore + 1);
    EXPECT_EQ(fileBytes("rasps.skd"), index);
    EXPECT_EQ(storeFiles(), QStringList{"rasps.skd"});
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
    EXPECT_TRUE(window->isVisible());

    // The modes and days are still in the window after the failed save, so a second click is
    // enough to store them.
    ASSERT_TRUE(holder.release());
    click("Button_glob_ok");
    EXPECT_EQ(fileBytes("rasp1.skd").size(), 440);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedAndClosed);
}

// Once the slot is claimed, a schedule file that cannot be created gives it back at once, so
// that no listed schedule is left without its file.
TEST_F(EditorSaveTest, ScheduleFileThatCannotBeCreatedGivesItsSlotBack) {
    storeSchedules(1);
    // Slot 1 is taken, so the save claims slot 2 and has to create rasp2.skd, which the directory
    // prevents.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rasp2.skd")));
    openEditor();
    enterModes({"a"});
    composeDays({1});
    click("Button_glob_ok");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("rasp2.skd")))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(store().loadUsedSlots().size(), 1u);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
    EXPECT_TRUE(window->isVisible());

    // Saving again, once the way is clear, needs no missing-file message to free the slot.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("rasp2.skd")));
    click("Button_glob_ok");
    EXPECT_EQ(dialogs.messages, QStringList{kSavedMessage});
    EXPECT_EQ(fileBytes("rasp2.skd").size(), 440);
    EXPECT_EQ(store().loadUsedSlots().size(), 2u);
}
