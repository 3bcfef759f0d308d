#include "store/records.h"
#include "store/schedule_store.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <QFileInfo>
#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <support/store_worker.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void ignoreMessage(const std::string&) {}

QStringList temporaryFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
}

// Removes the schedule files in the folder whose slot the index does not hold, which a save
// killed between the rename of its file and the write of the index leaves; true when there were.
bool removeFilesNotInTheIndex(const ScheduleStore& store) {
    bool found = false;
    const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    for (int slot = 1; slot <= static_cast<int>(kSlotCount); ++slot) {
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [slot](const ScheduleEntry& e) { return e.slot == slot; });
        found = (!listed && QFile::remove(fromPath(store.directory() / scheduleFileName(slot)))) ||
                found;
    }
    return found;
}

int numberOf(const ScheduleEntry& entry) {
    return std::stoi(entry.name.substr(entry.name.rfind(' ') + 1));
}

// Every listed schedule is the one saved under its name, whole.
void expectEveryListedScheduleWhole(const ScheduleStore& store) {
    for (const ScheduleEntry& entry : store.loadUsedSlots()) {
        const rasprec read = store.readSchedule(entry);
        EXPECT_EQ(writeRasprec(read), writeRasprec(numberedSchedule(numberOf(entry))))
            << entry.name;
    }
}

} // namespace

// A save killed at any moment leaves the store as it was or with the schedule whole, and no
// temporary file after the next check. The kills come after random delays with a fixed seed, so
// that they fall on every step of a save: the temporary file, its rename, the index.
TEST(InterruptedSave, LeavesEveryListedScheduleWholeAndTheNextSaveWorks) {
    constexpr int kTrials = 100;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScheduleStore store(toPath(dir.path()));
    std::mt19937 random(20101);
    std::uniform_int_distribution<int> delayMicroseconds(0, 25000);
    int killedWithATemporaryFile = 0;
    int killedBeforeTheIndex = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        {
            StoreWorker worker({QStringLiteral("save-loop"), dir.path()});
            ASSERT_EQ(worker.nextLine(), "ready");
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
            worker.kill();
        }
        killedWithATemporaryFile += temporaryFiles(dir.path()).isEmpty() ? 0 : 1;
        killedBeforeTheIndex += removeFilesNotInTheIndex(store) ? 1 : 0;

        std::vector<std::string> messages;
        store.CheckIndexFile([&](const std::string& text) { messages.push_back(text); });
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_TRUE(temporaryFiles(dir.path()).isEmpty());
        expectEveryListedScheduleWhole(store);

        // A fast machine fills the store before the kill: room is made first.
        for (std::vector<ScheduleEntry> entries = store.loadUsedSlots(); entries.size() > 3;
             entries.erase(entries.begin()))
            store.freeSlot(entries.front());
        const auto next =
            store.AddSchedule(numberedScheduleName(0), numberedSchedule(0), ignoreMessage);
        ASSERT_TRUE(next);
        EXPECT_EQ(writeRasprec(store.readSchedule(*next)), writeRasprec(numberedSchedule(0)));
    }
    std::cout << "Of " << kTrials << " kills, " << killedWithATemporaryFile
              << " left a temporary file and " << killedBeforeTheIndex
              << " a renamed file that the index did not hold yet\n";
}

// From the claim until the slot's file and the index are both written, the index stays held:
// another program neither sees the half-made slot nor frees it as a schedule without its file.
TEST(HalfMadeSave, IsHiddenFromAnotherProgramUntilItIsWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScheduleStore store(toPath(dir.path()));
    store.CheckIndexFile(ignoreMessage);
    StoreWorker worker({QStringLiteral("save-paused"), dir.path()});
    ASSERT_EQ(worker.nextLine(), "writing");

    std::vector<std::string> messages;
    const ShowMessage recordMessage = [&](const std::string& text) { messages.push_back(text); };
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { store.CheckIndexFile(recordMessage); }, [&] { store.loadUsedSlots(); },
             [&] { store.HasFreeSlot(); },
             [&] { store.AddSchedule("другое", oneDaySchedule(), recordMessage); }}) {
        try {
            operation();
            ADD_FAILURE() << "reached the index while the other program was saving";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"rasps.skd\": файл занят другой программой"));
        }
    }
    EXPECT_EQ(worker.finish(), QStringList{QStringLiteral("saved 1")});

    store.CheckIndexFile(recordMessage);
    EXPECT_TRUE(messages.empty());
    const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, numberedScheduleName(1));
    expectEveryListedScheduleWhole(store);
}

// Without write access (as another user when the tests run as root) the schedules still show,
// and what would write says why it cannot. A folder in which only the index may be written
// keeps a schedule whose file cannot be deleted, and a save that cannot create its file leaves
// its slot free.
TEST(ReadOnlyStore, ShowsItsSchedulesAndTellsWhyNothingCanChange) {
    struct Case {
        const char* what;
        bool missingFile;
        bool writableIndex;
        QStringList expected;
    };
    const QString list = QStringLiteral("list: ok");
    const QString read1 = QStringLiteral("read график 1: ok");
    const QString read2 = QStringLiteral("read график 2: ok");
    const QString indexRefused =
        QStringLiteral("Не удаётся открыть файл \"rasps.skd\": нет доступа.");
    const Case cases[] = {
        {"nothing writable",
         false,
         false,
         {QStringLiteral("check: ok"), list, read1, read2, "add: " + indexRefused,
          "delete: " + indexRefused}},
        {"a missing file cannot be forgotten",
         true,
         false,
         {QStringLiteral("message: Файл с расписанием \"график 2\" не найден."),
          QStringLiteral("message: Не удаётся записать файл \"rasps.skd\": нет доступа."),
          QStringLiteral("check: ok"), list, read1,
          QStringLiteral("read график 2: Не удаётся открыть файл \"rasp2.skd\": файл не найден."),
          "add: " + indexRefused, "delete: " + indexRefused}},
        {"only the index writable",
         false,
         true,
         {QStringLiteral("check: ok"), list, read1, read2,
          QStringLiteral("add: Не удаётся записать файл \"rasp3.skd\": нет доступа."),
          QStringLiteral("delete: Не удаётся удалить файл \"rasp1.skd\": нет доступа.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const ScheduleStore store(toPath(dir.path()));
        for (int n = 1; n <= 2; ++n)
            store.AddSchedule(numberedScheduleName(n), numberedSchedule(n), ignoreMessage);
        if (c.missingFile)
            QFile::remove(dir.filePath(QStringLiteral("rasp2.skd")));
        const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::setPermissions(dir.filePath(name),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (c.writableIndex)
            QFile::setPermissions(dir.filePath(QStringLiteral("rasps.skd")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
        const QFile::Permissions readAndSearch = QFile::ReadOwner | QFile::ExeOwner |
                                                 QFile::ReadGroup | QFile::ExeGroup |
                                                 QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(dir.path(), readAndSearch);

        StoreWorker worker({QStringLiteral("read-only"), dir.path()});
        EXPECT_EQ(worker.finish(), c.expected);
        QFile::setPermissions(dir.path(), readAndSearch | QFile::WriteOwner);
        EXPECT_EQ(snapshot(QDir(dir.path())), before) << "nothing changed";
    }
}

namespace {

// The run of numberedChange that the changes are, or a failure.
std::size_t runLength(const DayChanges& changes) {
    for (std::size_t n = 0; n < changes.size(); ++n) {
        EXPECT_EQ(changes.all()[n], numberedChange(n))
            << "change " << n << " of " << changes.size();
    }
    return changes.size();
}

} // namespace

// A change killed at any moment leaves the changes file as it was or with the change whole; the
// folder's change lock dies with its holder, so the next change goes through at once.
TEST(InterruptedDayChange, LeavesTheOldFileOrTheNewAndTheNextChangeWorks) {
    constexpr int kTrials = 100;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScheduleStore store(toPath(dir.path()));
    const ScheduleEntry entry = *store.AddSchedule("смены", dayNightRestSchedule(), ignoreMessage);
    const TDateTime elsewhere = EncodeDate(2027, 1, 14);
    std::mt19937 random(20111);
    std::uniform_int_distribution<int> delayMicroseconds(0, 25000);
    std::size_t length = 0;
    int killedWithATemporaryFile = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        {
            StoreWorker worker({QStringLiteral("change-loop"), dir.path(), QStringLiteral("1")});
            ASSERT_EQ(worker.nextLine(), "ready");
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
            worker.kill();
        }
        killedWithATemporaryFile += temporaryFiles(dir.path()).isEmpty() ? 0 : 1;
        const std::size_t killedAt = runLength(store.readChanges(entry, dayNightRestSchedule()));
        EXPECT_GE(killedAt, length) << "a change that was made is kept";
        length = killedAt;

        store.CheckIndexFile(ignoreMessage);
        EXPECT_TRUE(temporaryFiles(dir.path()).isEmpty());
        EXPECT_EQ(store.setDayChange(entry, elsewhere, 1).modeOn(elsewhere), 1);
        EXPECT_EQ(runLength(store.setDayChange(entry, elsewhere, std::nullopt)), length);
    }
    std::cout << "Of " << kTrials << " kills, " << killedWithATemporaryFile
              << " left a temporary file; " << length << " changes were made\n";
}

namespace {

QStringList stagedFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files | QDir::Hidden);
}

} // namespace

// A write back killed at any moment leaves, once the next check has run, the old schedule or the
// new one with its own day changes and hours, and nothing staged. The run goes through schedules
// with both side files, with none and with changes alone, so that kills fall on the staging of
// each file, on each file put in place and on each side file taken away.
TEST(InterruptedWriteBack, LeavesTheOldScheduleOrTheNewWholeWithItsSideFiles) {
    constexpr int kTrials = 100;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScheduleStore store(toPath(dir.path()));
    const ScheduleWithSideFiles first = numberedWriteBack(0);
    const ScheduleEntry entry =
        *store.AddSchedule("смены", first.schedule, ignoreMessage, first.changes, first.hours);
    std::mt19937 random(20121);
    std::uniform_int_distribution<int> delayMicroseconds(0, 25000);
    int written = 0;
    int killedWhileStaged = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        {
            StoreWorker worker({QStringLiteral("replace-loop"), dir.path(), QStringLiteral("1")});
            ASSERT_EQ(worker.nextLine(), "ready");
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
            worker.kill();
        }
        killedWhileStaged += stagedFiles(dir.path()).isEmpty() ? 0 : 1;

        std::vector<std::string> messages;
        store.CheckIndexFile([&](const std::string& text) { messages.push_back(text); });
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_TRUE(stagedFiles(dir.path()).isEmpty());
        EXPECT_TRUE(temporaryFiles(dir.path()).isEmpty());
        const rasprec stored = store.readSchedule(entry);
        const int n = numberOfSchedule(stored);
        EXPECT_GE(n, written) << "a write back that was made is kept";
        written = n;
        const ScheduleWithSideFiles expected = numberedWriteBack(n);
        EXPECT_EQ(writeRasprec(stored), writeRasprec(expected.schedule));
        EXPECT_EQ(store.readChanges(entry, stored), expected.changes) << n;
        EXPECT_EQ(store.readHours(entry, stored), expected.hours) << n;
    }
    std::cout << "Of " << kTrials << " kills, " << killedWhileStaged << " left staged files; "
              << written << " write backs were made\n";
}

// Two programs changing days of one schedule at the same time keep each other's changes.
TEST(ConcurrentDayChanges, BothProgramsChangesAreKept) {
    constexpr int kEach = 200;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScheduleStore store(toPath(dir.path()));
    const ScheduleEntry entry = *store.AddSchedule("смены", dayNightRestSchedule(), ignoreMessage);
    const TDateTime first = EncodeDate(2027, 1, 1);
    const QString count = QString::number(kEach);
    StoreWorker even({QStringLiteral("set-days"), dir.path(), QStringLiteral("1"),
                      QString::number(first), QStringLiteral("2"), count, QStringLiteral("1")});
    StoreWorker odd({QStringLiteral("set-days"), dir.path(), QStringLiteral("1"),
                     QString::number(first + 1), QStringLiteral("2"), count, QStringLiteral("2")});
    even.finish();
    odd.finish();

    const DayChanges changes = store.readChanges(entry, dayNightRestSchedule());
    ASSERT_EQ(changes.size(), 2u * kEach);
    for (int n = 0; n < 2 * kEach; ++n)
        EXPECT_EQ(changes.modeOn(first + n), n % 2 == 0 ? 1 : 2) << n;
}

namespace {

const TDateTime kChangedDay = EncodeDate(2027, 1, 14);

// "первое" in slot 1 with two day changes and hours, "второе" in slot 2 with one change.
void writeTwoSchedulesWithChanges(const ScheduleStore& store) {
    const ScheduleEntry first = *store.AddSchedule("первое", dayNightRestSchedule(), ignoreMessage);
    const ScheduleEntry second =
        *store.AddSchedule("второе", dayNightRestSchedule(), ignoreMessage);
    store.setDayChanges(first, kChangedDay, kChangedDay + 1, 2);
    ScheduleHours hours;
    hours.modes[1] = WorkingTime{20 * 60, 8 * 60, 60};
    store.writeHours(first, hours);
    store.setDayChange(second, kChangedDay, 1);
}

} // namespace

// Another program deleted the schedule and added one that took its slot, renamed it or rewrote
// it: a write through what this program read writes nothing and says so.
TEST(StaleEntry, AWriteThroughItIsRefusedAndWritesNothing) {
    struct Write {
        const char* what;
        std::function<void(const ScheduleStore&, ScheduleEntry&)> run;
    };
    const Write writes[] = {
        {"delete", [](const ScheduleStore& store, ScheduleEntry& e) { store.freeSlot(e); }},
        {"day change", [](const ScheduleStore& store,
                          ScheduleEntry& e) { store.setDayChange(e, kChangedDay + 5, 1); }},
        {"range of days",
         [](const ScheduleStore& store, ScheduleEntry& e) {
             store.setDayChanges(e, kChangedDay, kChangedDay + 6, kNoMode);
         }},
        {"rename",
         [](const ScheduleStore& store, ScheduleEntry& e) { store.renameSchedule(e, "другое"); }},
        {"mode rename",
         [](const ScheduleStore& store, ScheduleEntry& e) { store.renameMode(e, 1, "другой"); }},
        {"recolour",
         [](const ScheduleStore& store, ScheduleEntry& e) { store.recolorMode(e, 1, 0xABCDEF); }},
        {"hours", [](const ScheduleStore& store,
                     ScheduleEntry& e) { store.writeHours(e, ScheduleHours{}); }},
    };
    // "readd" keeps the name: only the file's bytes tell the schedules apart.
    for (const char* other : {"replace", "readd", "rename", "recolour"}) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(other) + ", then " + write.what);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const ScheduleStore store(toPath(dir.path()));
            writeTwoSchedulesWithChanges(store);
            ScheduleEntry seen = store.loadUsedSlots().front();
            store.readShownSchedule(seen);

            StoreWorker worker({QStringLiteral("change"), dir.path(), QStringLiteral("1"),
                                QString::fromLatin1(other)});
            ASSERT_EQ(worker.finish(), QStringList{QStringLiteral("changed")});
            const QMap<QString, QByteArray> changed = snapshot(QDir(dir.path()));

            EXPECT_THROW(write.run(store, seen), StaleEntryError);
            EXPECT_EQ(snapshot(QDir(dir.path())), changed);
        }
    }
}

// A deletion killed before any step of its files leaves the schedule whole, with its side files, or
// gone with nothing of it left once the next check has run; the other schedule stays as it was.
TEST(InterruptedDeletion, LeavesTheWholeScheduleOrNothingOfIt) {
    constexpr int kMostSteps = 20;
    bool keptOnce = false;
    bool goneOnce = false;
    for (int step = 0;; ++step) {
        SCOPED_TRACE(step);
        ASSERT_LT(step, kMostSteps) << "the deletion never ended";
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const ScheduleStore store(toPath(dir.path()));
        writeTwoSchedulesWithChanges(store);
        const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));

        bool finished = false;
        {
            StoreWorker worker({QStringLiteral("delete-paused"), dir.path(), QStringLiteral("1"),
                                QString::number(step)});
            const QByteArray line = worker.nextLine();
            finished = line == "deleted";
            if (finished) {
                worker.finish();
            } else {
                ASSERT_EQ(line, "paused");
                worker.kill();
            }
        }
        std::vector<std::string> messages;
        store.CheckIndexFile([&](const std::string& text) { messages.push_back(text); });
        EXPECT_TRUE(messages.empty()) << messages.front();

        const QMap<QString, QByteArray> after = snapshot(QDir(dir.path()));
        const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
        if (entries.size() == 2) {
            keptOnce = true;
            EXPECT_FALSE(finished);
            EXPECT_EQ(after, before);
        } else {
            goneOnce = true;
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].name, "второе");
            EXPECT_EQ(after.keys(),
                      (QStringList{QStringLiteral("rasp2.chg"), QStringLiteral("rasp2.skd"),
                                   QStringLiteral("rasps.skd")}));
            EXPECT_EQ(after.value(QStringLiteral("rasp2.chg")),
                      before.value(QStringLiteral("rasp2.chg")));
            EXPECT_EQ(after.value(QStringLiteral("rasp2.skd")),
                      before.value(QStringLiteral("rasp2.skd")));
        }
        if (finished)
            break;
    }
    EXPECT_TRUE(keptOnce && goneOnce);
}

// Where this user may not remove the schedule file (another user's file in a shared folder with
// the sticky bit, or a folder only its owner may change), or only its hours file, the deletion is
// refused and the schedule keeps its side files, even when this user made them.
TEST(DeletionByAnotherUser, IsRefusedWithTheScheduleKeptWhole) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as two users needs root";
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* what;
        QFile::Permissions folder;
        QStringList usersFiles; // the rest stay another user's
        const char* refused;
    };
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const Case cases[] = {
        {"shared folder with the sticky bit", everyone, {QStringLiteral("rasp1.chg")}, "rasp1.skd"},
        {"folder only its owner may change",
         everyone & ~(QFile::WriteGroup | QFile::WriteOther),
         {QStringLiteral("rasp1.chg")},
         "rasp1.skd"},
        {"another user's hours file in a shared folder",
         everyone,
         {QStringLiteral("rasp1.skd"), QStringLiteral("rasp1.chg")},
         "rasp1.hrs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const ScheduleStore store(toPath(dir.path()));
        writeTwoSchedulesWithChanges(store);
        for (const QString& name : c.usersFiles) {
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
        }
        QFile::setPermissions(dir.filePath(QStringLiteral("rasps.skd")),
                              everyone & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        QFile::setPermissions(dir.path(), c.folder);
        const QByteArray folder = QFile::encodeName(dir.path());
        if (c.folder == everyone) {
            ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
        }
        const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));

        StoreWorker worker({QStringLiteral("delete-as-other"), dir.path(), QStringLiteral("1")});
        EXPECT_EQ(worker.finish(),
                  QStringList{QStringLiteral("delete: Не удаётся удалить файл \"") + c.refused +
                              QStringLiteral("\": нет доступа.")});
        EXPECT_EQ(snapshot(QDir(dir.path())), before);
        EXPECT_EQ(store.loadUsedSlots().size(), 2u);
        ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    }
}
