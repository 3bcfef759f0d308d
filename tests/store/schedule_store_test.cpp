/*
 * Exercises the schedule store against real files in a temporary directory: the index `rasps.skd`
 * with thirty fixed-size slots, a `raspN.skd` file for a used slot, and `.chg` and `.hrs` side
 * files for its day changes and hours. The store under test is a subclass whose writes and
 * deletions can be refused on demand, and the tests compare raw bytes or whole-folder snapshots
 * from before and after. An index must exist before slots can be listed, which the index check or
 * a first add brings about. New schedules are written with the index last, while replacing one
 * goes through staged `.new` files, so the two families of tests break the disk at different file
 * names. The later fixture builds on the first and starts with two stored schedules.
 */
#include "store/changes_file.h"
#include "store/cp1251.h"
#include "store/cycle.h"
#include "store/file_access.h"
#include "store/records.h"
#include "store/schedule_store.h"
#include "store/store_error.h"
#include "store/texts.h"
#include "store_test_support.h"

#include <QFileInfo>
#include <functional>

namespace {

// Byte 0 is the used flag, byte 1 the name length, bytes 2 to 101 the name, byte 102 the file name
// length and bytes 103 to 112 the file name. Thirty slots give 30 * 113 = 3390, the index size
// used throughout the tests.
constexpr int kSlotSize = 113;

// Lays out a slot by hand, independently of the store's own writer, so a change of the on-disk
// format shows up as a failing test. The name has to be in its stored encoding already, because
// its length byte counts stored bytes; Russian names therefore go through toCp1251 first. `used`
// is written as given, which lets a test try flags other than 0 and 1.
QByteArray slotBytes(std::uint8_t used, const QByteArray& name, const QByteArray& fileName) {
    QByteArray slot(kSlotSize, '\0');
    slot[0] = static_cast<char>(used);
    slot[1] = static_cast<char>(name.size());
    slot.replace(2, name.size(), name);
    slot[102] = static_cast<char>(fileName.size());
    slot.replace(103, fileName.size(), fileName);
    return slot;
}

// Slots count from 1 while offsets count from 0: slot 9 starts at 8 * 113 = 904.
void putSlot(QByteArray& index, int slot, const QByteArray& bytes) {
    index.replace((slot - 1) * kSlotSize, kSlotSize, bytes);
}

// A store whose disk records every write, by file name, and refuses the writes for which
// `fails` says so, and the deletions while `deletionFails` is set.
class StoreOnFailingDisk : public ScheduleStore {
public:
    using ScheduleStore::ScheduleStore;

    // Asked on each write with the bare file name, without its directory. By default nothing is
    // refused; a test swaps in its own function and later puts this one back to mend the disk.
    std::function<bool(const std::string& fileName)> fails = [](const std::string&) {
        return false;
    };
    // Covers both ways a file can leave its place, removal and setting aside, so one switch blocks
    // a deletion however the store goes about it.
    bool deletionFails = false;
    // Mutable because the overridden writeFile is const. The list also holds the adds made during
    // set-up, so a test that wants just its own writes clears it first.
    mutable std::vector<std::string> written;

protected:
    void writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const override {
        const std::string name = file.path().filename().string();
        // Recorded before the refusal is decided, so a refused write is listed too. Tests of the
        // write order rely on this to see the attempt that failed.
        written.push_back(name);
        if (!fails(name)) {
            ScheduleStore::writeFile(file, bytes);
            return;
        }
        // The exception comes before the base class receives the bytes, and its text quotes the
        // file name, which the tests search for in what the store passes on.
        throw StoreError("Не удаётся записать файл \"" + name + "\": ошибка ввода-вывода.");
    }
    bool deleteFile(const std::filesystem::path& path) const override {
        if (deletionFails)
            refuseDeletion(path);
        return ScheduleStore::deleteFile(path);
    }
    bool setFileAside(const std::filesystem::path& path,
                      const std::filesystem::path& aside) const override {
        // Without this check a deletion that first moves the file away would still get through
        // while `deletionFails` is set.
        if (deletionFails)
            refuseDeletion(path);
        return ScheduleStore::setFileAside(path, aside);
    }

private:
    [[noreturn]] static void refuseDeletion(const std::filesystem::path& path) {
        throw StoreError("Не удаётся удалить файл \"" + path.filename().string() +
                         "\": нет доступа.");
    }
};

// A store in a working directory of its own, inside a parent that stands for the world outside.
class ScheduleStoreTest : public testing::Test {
protected:
    // Leaves the working directory empty: there is no index yet, so a test either writes one, runs
    // the check or adds a schedule before it lists slots.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("work")));
        store.emplace(toPath(workPath()));
    }

    QString workPath() const { return root.filePath(QStringLiteral("work")); }
    QString workFile(const QString& name) const { return QDir(workPath()).filePath(name); }
    QString indexPath() const { return workFile(QStringLiteral("rasps.skd")); }
    QByteArray index() const { return readFileBytes(indexPath()); }
    void setIndex(const QByteArray& bytes) const { writeFileBytes(indexPath(), bytes); }
    // Writes a readable one-day schedule under the slot's own file name, bypassing the store, so
    // nothing shows up in its list of writes.
    void createScheduleFile(int slot) const {
        writeFileBytes(workFile(toQString(scheduleFileName(slot))),
                       toByteArray(writeRasprec(oneDaySchedule())));
    }

    // An index whose given slots are used, with their own file names and existing files.
    QByteArray indexOfUsedSlots(std::initializer_list<int> used) const {
        QByteArray bytes(3390, '\0');
        for (const int slot : used) {
            putSlot(bytes, slot,
                    slotBytes(1, "name" + QByteArray::number(slot),
                              QByteArray::fromStdString(scheduleFileName(slot))));
            // The check frees a used slot whose file is missing, so each used slot gets its file
            // here. Tests of missing files remove them again afterwards. The index itself is just
            // returned; the caller writes it with setIndex.
            createScheduleFile(slot);
        }
        return bytes;
    }

    // Gathers the messages of this one check in a list of its own, apart from the `messages`
    // member that add() fills.
    std::vector<std::string> runCheck() const {
        std::vector<std::string> messages;
        store->CheckIndexFile([&](const std::string& text) { messages.push_back(text); });
        return messages;
    }

    // Adds the one-day schedule under the name; the index check's messages are kept in
    // `messages`.
    std::optional<ScheduleEntry> add(std::string_view name) {
        return store->AddSchedule(name, oneDaySchedule(),
                                  [this](const std::string& text) { messages.push_back(text); });
    }

    // Declared before the store, so it is destroyed after it and the directory outlives the object
    // working in it.
    QTemporaryDir root;
    // Optional because the store needs the path of a directory that exists only once SetUp has
    // run.
    std::optional<StoreOnFailingDisk> store;
    std::vector<std::string> messages;
};

// Keeps the order of the entries, so comparing the result also checks that the listing runs in
// slot order.
std::vector<std::uint16_t> slotNumbers(const std::vector<ScheduleEntry>& entries) {
    std::vector<std::uint16_t> numbers;
    for (const ScheduleEntry& entry : entries)
        numbers.push_back(entry.slot);
    return numbers;
}

} // namespace

// The second check has to be silent: by then the index exists, so the first-run message cannot
// come again.
TEST_F(ScheduleStoreTest, FirstRunCreatesAnIndexOfFreeSlots) {
    EXPECT_EQ(runCheck(), std::vector<std::string>{std::string(kFirstRunMessage)});
    EXPECT_EQ(index(), QByteArray(3390, '\0'));
    EXPECT_TRUE(store->loadUsedSlots().empty());
    EXPECT_TRUE(store->HasFreeSlot());
    EXPECT_TRUE(runCheck().empty()) << "the first-run message comes once";
}

// Slot 9 is filled in and loses its file before slot 2, yet the message for slot 2 must come
// first. Slot 9 carries the used byte 7, which shows that the check treats it like a 1.
TEST_F(ScheduleStoreTest, MissingScheduleFilesAreReportedInSlotOrderAndFreed) {
    QByteArray bytes = indexOfUsedSlots({1, 2, 9});
    putSlot(bytes, 9, slotBytes(7, toByteArray(toCp1251("девятое")), "rasp9.skd"));
    putSlot(bytes, 2, slotBytes(1, toByteArray(toCp1251("второе")), "rasp2.skd"));
    setIndex(bytes);
    QFile::remove(workFile(QStringLiteral("rasp9.skd")));
    QFile::remove(workFile(QStringLiteral("rasp2.skd")));

    EXPECT_EQ(runCheck(), (std::vector<std::string>{missingScheduleMessage("второе"),
                                                    missingScheduleMessage("девятое")}));
    QByteArray expected = bytes;
    // The used byte of slot 2 is at 1 * 113 = 113 and that of slot 9 at 8 * 113 = 904. Names and
    // file names stay behind in the freed slots.
    expected[1 * kSlotSize] = 0;
    expected[8 * kSlotSize] = 0;
    EXPECT_EQ(index(), expected) << "only the used bytes change";
    EXPECT_EQ(slotNumbers(store->loadUsedSlots()), std::vector<std::uint16_t>{1});
}

TEST(ScheduleTexts, MissingFileMessageQuotesTheName) {
    EXPECT_EQ(missingScheduleMessage("Смена А"), "Файл с расписанием \"Смена А\" не найден.");
}

// Only a change is written, so that a store that may only be read still opens.
TEST_F(ScheduleStoreTest, SoundIndexIsLeftAsItIs) {
    // Slots 3 and 30 are used, so the bytes altered below lie in the free slots 1 and 4: 3 * 113 +
    // 50 = 389 is offset 50 of slot 4. Leftovers in a free slot are no damage and must not prompt
    // a rewrite.
    QByteArray bytes = indexOfUsedSlots({3, 30});
    bytes[10] = 'x'; // stale name bytes of a free slot
    bytes[3 * kSlotSize + 50] = '\x99';
    setIndex(bytes);
    // Comparing contents would miss a rewrite with the same bytes, so the file is backdated and
    // the store's list of writes is looked at as well.
    backdate(indexPath());
    EXPECT_TRUE(runCheck().empty());
    EXPECT_EQ(index(), bytes);
    EXPECT_TRUE(store->written.empty());
    EXPECT_FALSE(writtenSinceBackdated(indexPath()));
}

// 200 bytes hold slot 1 whole and the first 87 bytes of slot 2. The check pads with zeros up to
// 200 + 3190 = 3390, which makes the remaining slots free. Bytes past 3390 are neither cut off nor
// reported.
TEST_F(ScheduleStoreTest, ShortIndexIsCompletedAndLongIndexKeepsItsTail) {
    const QByteArray sound = indexOfUsedSlots({1});
    setIndex(sound.left(200));
    EXPECT_TRUE(runCheck().empty());
    EXPECT_EQ(index(), sound.left(200) + QByteArray(3190, '\0'));

    setIndex(sound + "TAIL");
    EXPECT_TRUE(runCheck().empty());
    EXPECT_EQ(index(), sound + "TAIL");
}

TEST_F(ScheduleStoreTest, AnyNonZeroUsedByteCountsAsUsed) {
    QByteArray bytes = indexOfUsedSlots({1});
    bytes[0] = 7;
    setIndex(bytes);
    EXPECT_EQ(slotNumbers(store->loadUsedSlots()), std::vector<std::uint16_t>{1});
    // Had the 7 been read as free, the new schedule would have taken slot 1 and replaced its file.
    EXPECT_EQ(add("новое")->slot, 2);
}

TEST_F(ScheduleStoreTest, HasFreeSlotOnlyWhileOneUsedByteIsZero) {
    QByteArray bytes(3390, '\0');
    // Gives each slot a different non-zero flag from 1 to 30, then clears the one of slot 30 at 29
    // * 113 = 3277, so the search has to reach the last slot to find a free one.
    for (int slot = 1; slot <= 30; ++slot)
        bytes[(slot - 1) * kSlotSize] = static_cast<char>(slot);
    bytes[29 * kSlotSize] = 0;
    setIndex(bytes);
    EXPECT_TRUE(store->HasFreeSlot());
    // 0xFF is negative where char is signed; it must still count as used, so a test for values
    // above zero would not do.
    bytes[29 * kSlotSize] = '\xFF';
    setIndex(bytes);
    EXPECT_FALSE(store->HasFreeSlot());
}

// The limit counts stored bytes, not UTF-8 ones: "щ" takes two bytes in UTF-8 but the single byte
// 0xF9 in CP1251, so 100 of the 150 letters fit. The returned entry already carries the cut name,
// the same one that the index holds.
TEST_F(ScheduleStoreTest, AddCutsTheNameToHundredBytesAndKeepsTheRestOfTheField) {
    runCheck();
    const auto longName = add(repeated("щ", 150));
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->name, repeated("щ", 100));
    const QByteArray slot1 = index().left(kSlotSize);
    // The used flag 1, then the name length 0x64 = 100.
    EXPECT_EQ(slot1.mid(0, 2), QByteArray("\x01\x64"));
    EXPECT_EQ(slot1.mid(2, 100), QByteArray(100, '\xF9'));

    // Freed and claimed again with a shorter name: the old bytes after it are passed on.
    store->freeSlot(*longName);
    const auto shortName = add("ab");
    ASSERT_TRUE(shortName);
    EXPECT_EQ(shortName->slot, 1);
    // Covers the length byte and the 100-byte name field: length 2, the two new letters, then 98
    // old bytes of 0xF9. The literal is split after the length because the letters a and b are hex
    // digits and would otherwise be read as part of the escape.
    EXPECT_EQ(index().mid(1, 101), "\x02"
                                   "ab" +
                                       QByteArray(98, '\xF9'));
}

// 99 letters and a different last one make exactly 100 stored bytes, so losing the final byte
// would show. The name is followed through the returned entry, the listing and the missing-file
// message.
TEST_F(ScheduleStoreTest, NameOfExactlyHundredBytesIsStoredAndShownWhole) {
    runCheck();
    const std::string name = repeated("ё", 99) + "Я";
    const auto entry = add(name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, name);
    EXPECT_EQ(store->loadUsedSlots().front().name, name);
    QFile::remove(workFile(QStringLiteral("rasp1.skd")));
    EXPECT_EQ(runCheck(), std::vector<std::string>{missingScheduleMessage(name)});
}

TEST_F(ScheduleStoreTest, EmptyNameIsStoredAsLengthZero) {
    runCheck();
    ASSERT_TRUE(add(""));
    // The size is passed explicitly because a QByteArray built from a plain C string stops at the
    // first zero byte.
    EXPECT_EQ(index().mid(0, 2), QByteArray("\x01\x00", 2));
}

// With slots 1 to 29 taken, the new schedule lands in the last slot, whose file name is the
// longest a slot can get and fills its ten-byte field completely.
TEST_F(ScheduleStoreTest, SlotThirtyGetsATenByteFileName) {
    setIndex(indexOfUsedSlots({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
    const auto entry = add("последнее");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->slot, 30);
    EXPECT_EQ(entry->filename, "rasp30.skd");
    // Starts at 29 * 113 + 102 = 3379 and runs for 11 bytes to the very end of the index: the
    // length 10, then the name with no padding after it.
    EXPECT_EQ(index().mid(29 * kSlotSize + 102, 11), QByteArray("\x0Arasp30.skd"));
    EXPECT_EQ(store->readSchedule(*entry).startdate, oneDaySchedule().startdate);
    EXPECT_FALSE(store->HasFreeSlot());
}

// A full store is an ordinary outcome, reported by an empty result and not by an exception. The
// list of writes shows that no file was even tried, which the snapshot alone could not tell.
TEST_F(ScheduleStoreTest, AddWithNoFreeSlotWritesNothing) {
    const QByteArray bytes =
        indexOfUsedSlots({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    setIndex(bytes);
    const QMap<QString, QByteArray> before = snapshot(QDir(workPath()));
    EXPECT_FALSE(add("лишнее"));
    EXPECT_TRUE(store->written.empty());
    EXPECT_EQ(snapshot(QDir(workPath())), before);
}

// The check inside the add frees slot 1, whose file is missing, before a slot is chosen. The new
// schedule therefore takes slot 1 and not 3, and the user still hears about the lost one.
TEST_F(ScheduleStoreTest, AddChecksTheIndexFirst) {
    QByteArray bytes = indexOfUsedSlots({1, 2});
    putSlot(bytes, 1, slotBytes(1, toByteArray(toCp1251("пропавшее")), "rasp1.skd"));
    setIndex(bytes);
    QFile::remove(workFile(QStringLiteral("rasp1.skd")));

    const auto entry = add("новое");
    EXPECT_EQ(messages, std::vector<std::string>{missingScheduleMessage("пропавшее")});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->slot, 1);
    EXPECT_EQ(readFileBytes(workFile(QStringLiteral("rasp1.skd"))),
              toByteArray(writeRasprec(oneDaySchedule())));
    EXPECT_EQ(slotNumbers(store->loadUsedSlots()), (std::vector<std::uint16_t>{1, 2}));
}

// An add on an empty directory runs the check too, so the index is created on the way and the
// first-run message reaches the caller of the add.
TEST_F(ScheduleStoreTest, FirstAddCreatesTheIndex) {
    const auto entry = add("первое");
    EXPECT_EQ(messages, std::vector<std::string>{std::string(kFirstRunMessage)});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->slot, 1);
    EXPECT_EQ(store->loadUsedSlots().front().name, "первое");
}

// A save that cannot write its schedule file leaves no listed schedule without its file, and
// the next save takes the same slot without a missing-file message.
TEST_F(ScheduleStoreTest, ScheduleFileThatCannotBeWrittenGivesItsSlotBack) {
    struct Case {
        const char* what;
        std::function<void()> breakDisk;
        std::function<void()> mendDisk;
    };
    // Slot 1 is taken in each case, so the add goes for slot 2 and this is the path it has to
    // write.
    const QString blocked = workFile(QStringLiteral("rasp2.skd"));
    const Case cases[] = {
        {"the write fails",
         [&] { store->fails = [](const std::string& name) { return name == "rasp2.skd"; }; },
         [&] { store->fails = [](const std::string&) { return false; }; }},
        {"a folder stands where the file would be", [&] { QDir().mkdir(blocked); },
         [&] { QDir().rmdir(blocked); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty directory. The store object stays the same, so it must
        // cope with the folder being replaced beneath it.
        ASSERT_TRUE(QDir(workPath()).removeRecursively() && QDir().mkpath(workPath()));
        setIndex(indexOfUsedSlots({1}));
        c.breakDisk();
        try {
            add("второе");
            ADD_FAILURE() << "the failed write was not reported";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"rasp2.skd\""));
        }
        // Offset 113 is the used byte of slot 2.
        EXPECT_EQ(index().at(kSlotSize), '\0') << "the slot is free again";
        EXPECT_EQ(slotNumbers(store->loadUsedSlots()), std::vector<std::uint16_t>{1});
        // Asks for a regular file and not for mere existence, since in the second case the
        // blocking folder still stands under this name.
        EXPECT_FALSE(QFileInfo(blocked).isFile()) << "no part of a schedule file is left";

        c.mendDisk();
        messages.clear();
        const auto entry = add("второе");
        EXPECT_TRUE(messages.empty());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->slot, 2);
        EXPECT_EQ(readFileBytes(blocked), toByteArray(writeRasprec(oneDaySchedule())));
    }
}

// The claimed slot is written last: when that fails, the new file goes again and the slot stays
// free, so that nothing is listed that the index does not hold and the next save starts afresh.
TEST_F(ScheduleStoreTest, IndexThatCannotBeWrittenLeavesTheSlotFreeAndNoFile) {
    setIndex(indexOfUsedSlots({1}));
    const QMap<QString, QByteArray> before = snapshot(QDir(workPath()));
    store->fails = [](const std::string& name) { return name == "rasps.skd"; };
    try {
        add("второе");
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"rasps.skd\""));
    }
    // Shows the order: schedule file first, index second. The refused index write is the last
    // entry, and withdrawing the new file adds no further write.
    EXPECT_EQ(store->written, (std::vector<std::string>{"rasp2.skd", "rasps.skd"}));
    EXPECT_EQ(snapshot(QDir(workPath())), before);

    store->fails = [](const std::string&) { return false; };
    EXPECT_TRUE(runCheck().empty());
    EXPECT_EQ(add("второе")->slot, 2);
}

// An imported schedule comes with its day changes and hours, all or nothing: a failure at any of
// its four files leaves the store as it was.
TEST_F(ScheduleStoreTest, NewScheduleWithChangesIsStoredWholeOrNotAtAll) {
    // The one-day schedule has just mode 1, so the changes may name mode 1 or no mode at all;
    // `modes[0]` holds the hours of mode 1.
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 14), 1);
    changes.set(EncodeDate(2027, 1, 15), kNoMode);
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{8 * 60, 8 * 60, 0};
    const auto addWithChanges = [&] {
        return store->AddSchedule(
            "второе", oneDaySchedule(), [](const std::string&) {}, changes, hours);
    };
    setIndex(indexOfUsedSlots({1}));
    const QMap<QString, QByteArray> before = snapshot(QDir(workPath()));
    // Listed so that more has to be undone each time: a failure at `rasps.skd` comes when the
    // schedule and both side files are already there, and all three must go again.
    for (const char* failing : {"rasp2.skd", "rasp2.chg", "rasp2.hrs", "rasps.skd"}) {
        SCOPED_TRACE(failing);
        store->fails = [failing](const std::string& name) { return name == failing; };
        EXPECT_THROW(addWithChanges(), StoreError);
        EXPECT_EQ(snapshot(QDir(workPath())), before);
    }
    store->fails = [](const std::string&) { return false; };
    const auto entry = addWithChanges();
    ASSERT_TRUE(entry);
    EXPECT_EQ(store->readChanges(*entry, oneDaySchedule()).all().size(), 2u);
    EXPECT_EQ(store->readHours(*entry, oneDaySchedule()).timeOf(1), hours.timeOf(1));

    // Mode 2 does not exist in a one-day schedule. Such changes are refused as a whole, with no
    // slot taken and no file left.
    DayChanges outsideTheModes;
    outsideTheModes.set(EncodeDate(2027, 1, 14), 2);
    const QMap<QString, QByteArray> full = snapshot(QDir(workPath()));
    EXPECT_THROW(store->AddSchedule(
                     "третье", oneDaySchedule(), [](const std::string&) {}, outsideTheModes),
                 StoreError);
    EXPECT_EQ(snapshot(QDir(workPath())), full);
}

TEST_F(ScheduleStoreTest, DeletedSlotIsTakenByTheNextAdd) {
    runCheck();
    std::vector<ScheduleEntry> entries;
    for (int i = 1; i <= 5; ++i)
        entries.push_back(*add("график " + std::to_string(i)));
    store->freeSlot(entries[2]);
    EXPECT_FALSE(QFileInfo::exists(workFile(QStringLiteral("rasp3.skd"))));
    // Offset 226 is slot 3: its flag is cleared, while the length 8 of "график 3" and its first
    // letter, 0xE3 in CP1251, remain.
    EXPECT_EQ(index().mid(2 * kSlotSize, 3), QByteArray("\x00\x08\xE3", 3))
        << "freeing changes the used byte only";

    const auto entry = add("новый");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->slot, 3);
    EXPECT_EQ(entry->filename, "rasp3.skd");
    const std::vector<ScheduleEntry> listed = store->loadUsedSlots();
    ASSERT_EQ(listed.size(), 5u);
    // The new schedule appears at the third place, where the deleted one stood, because the
    // listing follows slots and not the order of adding.
    EXPECT_EQ(listed[2].name, "новый");
}

// The file goes first: a delete that cannot remove it leaves the schedule listed and whole.
TEST_F(ScheduleStoreTest, ScheduleFileThatCannotBeDeletedKeepsItsSlot) {
    runCheck();
    const auto entry = add("остаётся");
    const QByteArray before = index();
    store->deletionFails = true;
    try {
        store->freeSlot(*entry);
        ADD_FAILURE() << "the failed deletion was not reported";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"rasp1.skd\""));
    }
    EXPECT_EQ(index(), before);
    // The entry is still good for reading after the failed deletion, and the same entry is then
    // used to delete successfully.
    EXPECT_EQ(store->readSchedule(*entry).startdate, oneDaySchedule().startdate);

    store->deletionFails = false;
    store->freeSlot(*entry);
    EXPECT_TRUE(store->loadUsedSlots().empty());
    EXPECT_FALSE(QFileInfo::exists(workFile(QStringLiteral("rasp1.skd"))));
}

// The index is written after the files are set aside: when it cannot be, they are put back, and
// the schedule stays with its changes and hours.
TEST_F(ScheduleStoreTest, DeletionWhoseIndexCannotBeWrittenPutsTheFilesBack) {
    runCheck();
    const auto entry = add("остаётся");
    // Gives the schedule a changes file and, below, an hours file, so the deletion has three files
    // to set aside and bring back.
    store->setDayChange(*entry, EncodeDate(2027, 1, 14), 1);
    ScheduleHours hours;
    hours.weekHours = 24;
    store->writeHours(*entry, hours);
    const QMap<QString, QByteArray> before = snapshot(QDir(workPath()));
    store->fails = [](const std::string& name) { return name == "rasps.skd"; };
    try {
        store->freeSlot(*entry);
        ADD_FAILURE() << "the failed deletion was not reported";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"rasps.skd\""));
    }
    EXPECT_EQ(snapshot(QDir(workPath())), before);
    // A check after the failure must find nothing to report or to finish. The second snapshot
    // proves that it does not complete the deletion behind the user's back.
    EXPECT_TRUE(runCheck().empty());
    EXPECT_EQ(snapshot(QDir(workPath())), before);
}

// A missing file is no obstacle to freeing: the aim of the deletion is already met, and refusing
// would leave an entry that cannot be read or removed.
TEST_F(ScheduleStoreTest, FreeingASlotWhoseFileIsGoneStillFreesIt) {
    const auto entry = add("без файла");
    QFile::remove(workFile(QStringLiteral("rasp1.skd")));
    store->freeSlot(*entry);
    EXPECT_TRUE(store->loadUsedSlots().empty());
}

TEST_F(ScheduleStoreTest, ScheduleFileReplacesALeftOverFileWhole) {
    runCheck();
    // Plants 1000 foreign bytes under the name that slot 1 will use. Comparing the full contents
    // afterwards would expose any tail of them left behind the new schedule.
    writeFileBytes(workFile(QStringLiteral("rasp1.skd")), QByteArray(1000, '\x7F'));
    const auto entry = add("а");
    EXPECT_EQ(readFileBytes(workFile(toQString(entry->filename))),
              toByteArray(writeRasprec(oneDaySchedule())));
}

// Takes a file through three states: empty, 439 bytes, which is too short, and gone. Each must end
// in a StoreError and not in a schedule filled with whatever was there.
TEST_F(ScheduleStoreTest, UnreadableScheduleFilesFailNamingTheFile) {
    const auto entry = add("а");
    for (const QByteArray& content : {QByteArray(), QByteArray(439, '\x01')}) {
        writeFileBytes(workFile(toQString(entry->filename)), content);
        try {
            store->readSchedule(*entry);
            ADD_FAILURE() << "read a file of " << content.size() << " bytes";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("rasp1.skd"));
        }
    }
    QFile::remove(workFile(toQString(entry->filename)));
    EXPECT_THROW(store->readSchedule(*entry), StoreError);
}

// Listing and looking for a free slot fail without an index and do not create one as a side
// effect; that is left to the check.
TEST_F(ScheduleStoreTest, OperationsOtherThanTheCheckNeedAnIndex) {
    EXPECT_THROW(store->HasFreeSlot(), StoreError);
    EXPECT_THROW(store->loadUsedSlots(), StoreError);
    EXPECT_FALSE(QFileInfo::exists(indexPath()));
}

// A damaged index must never lead the store outside its directory, nor to another slot's file.
class ForeignFileName : public ScheduleStoreTest,
                        public testing::WithParamInterface<const char*> {};

TEST_P(ForeignFileName, IsRefusedAndItsSlotCanBeDeletedWithoutTouchingAFile) {
    const QString outside = root.filePath(QStringLiteral("x"));
    // This file is a valid schedule at the place "../x" leads to, seen from the working directory.
    // If the store followed that name, the read would succeed and the test would fail, so an error
    // cannot come merely from a missing file.
    writeFileBytes(outside, toByteArray(writeRasprec(oneDaySchedule())));
    QByteArray bytes = indexOfUsedSlots({1, 2});
    putSlot(bytes, 1, slotBytes(1, toByteArray(toCp1251("чужой")), GetParam()));
    setIndex(bytes);
    const QMap<QString, QByteArray> workBefore = snapshot(QDir(workPath()));

    // A slot with a foreign file name is still listed, so that the user can see it and delete it.
    const std::vector<ScheduleEntry> entries = store->loadUsedSlots();
    ASSERT_EQ(entries.size(), 2u);
    const ScheduleEntry& damaged = entries[0];
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { store->readSchedule(damaged); },
             [&] { store->writeSchedule(damaged, oneDaySchedule()); }}) {
        try {
            operation();
            ADD_FAILURE() << "used the file name " << GetParam();
        } catch (const StoreError& error) {
            // The error quotes the schedule's name as the user knows it, not the file name from
            // the index.
            EXPECT_THAT(error.what(), HasSubstr("\"чужой\""));
        }
    }
    EXPECT_EQ(snapshot(QDir(workPath())), workBefore);

    store->freeSlot(damaged);
    QByteArray freed = bytes;
    // Freeing clears the flag and touches no file. Even `rasp1.skd`, which belongs to this slot by
    // number, stays, because the slot's entry did not name it.
    freed[0] = 0;
    EXPECT_EQ(index(), freed) << "only the slot's used byte changes";
    EXPECT_EQ(readFileBytes(outside), toByteArray(writeRasprec(oneDaySchedule())));
    EXPECT_TRUE(QFileInfo::exists(workFile(QStringLiteral("rasp1.skd"))));
    EXPECT_TRUE(QFileInfo::exists(workFile(QStringLiteral("rasp2.skd"))));
}

// "../x" climbs out, "/tmp/x" is absolute and would replace the directory when the paths are
// joined, and "rasp2.skd" belongs to the other slot. "./rasp1.skd" and, where case is ignored,
// "RASP1.SKD" would reach the slot's own file, yet they are refused as well: the name has to match
// as written.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignFileName,
                         testing::Values("../x", "/tmp/x", "rasp2.skd", "", "./rasp1.skd",
                                         "RASP1.SKD"));

// A file name whose length byte runs past its field is not the slot's own either.
TEST_F(ScheduleStoreTest, FileNameLongerThanItsFieldIsRefusedAndItsSlotDeleted) {
    QByteArray bytes = indexOfUsedSlots({1});
    // The field has ten bytes, 103 to 112, so a length of 11 would reach into byte 113, the used
    // flag of slot 2. The name "rasp1.skd" ends at 111, and the 'x' fills the last byte of the
    // field.
    bytes[102] = 11;
    bytes[112] = 'x';
    setIndex(bytes);
    const std::vector<ScheduleEntry> entries = store->loadUsedSlots();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_THROW(store->readSchedule(entries[0]), StoreError);
    store->freeSlot(entries[0]);
    EXPECT_TRUE(store->loadUsedSlots().empty());
    EXPECT_TRUE(QFileInfo::exists(workFile(QStringLiteral("rasp1.skd"))));
}

namespace {

// Times are in minutes: 8 * 60 = 480 to 20 * 60 = 1200. Entry 0 belongs to mode 1.
ScheduleHours eightToEight() {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{8 * 60, 20 * 60, 60};
    return hours;
}

// Needs a schedule with at least two modes, since the first change names mode 2. With the one-day
// schedule the store refuses these changes.
DayChanges twoChanges() {
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 14), 2);
    changes.set(EncodeDate(2027, 1, 15), kNoMode);
    return changes;
}

// The staged and temporary files that a write back may leave.
QStringList stagedOrTemporaryFiles(const QString& dir) {
    // QDir leaves hidden entries out unless asked, so the flag is needed for a hidden leftover to
    // be noticed.
    return QDir(dir).entryList({QStringLiteral("*.new"), QStringLiteral("*.tmp-*")},
                               QDir::Files | QDir::Hidden);
}

// A store whose first schedule has day changes and hours, beside a second one without them.
class WriteBackTest : public ScheduleStoreTest {
protected:
    void SetUp() override {
        ScheduleStoreTest::SetUp();
        // On an empty store this takes slot 1 and the schedule below takes slot 2, which is why
        // the tests expect `rasp1` and `rasp2` files and free slots from 3 on.
        entry = *store->AddSchedule("смены", dayNightRestSchedule(), ignore, twoChanges(),
                                    eightToEight());
        // The entry's `contents` serve to recognise a stale entry: a copy with one bit of them
        // flipped is refused by the writing calls.
        store->readShownSchedule(entry);
        other = *store->AddSchedule("другое", oneDaySchedule(), ignore);
    }

    QMap<QString, QByteArray> folder() const { return snapshot(QDir(workPath())); }

    static void ignore(const std::string&) {}

    ScheduleEntry entry;
    ScheduleEntry other;
};

} // namespace

// A failure at any of the three files leaves every file as it was; the next write back goes
// through, and one without side files takes the old ones away.
TEST_F(WriteBackTest, ScheduleIsWrittenBackWholeOrNotAtAll) {
    // Seven modes, so a change to mode 7 and hours in `modes[6]` are valid. The hours run from
    // 1320 to 360 minutes, past midnight.
    const rasprec replacement = sixteenDaysSevenModes(EncodeDate(2026, 3, 2));
    DayChanges changes;
    changes.set(EncodeDate(2026, 3, 9), 7);
    ScheduleHours hours;
    hours.modes[6] = WorkingTime{22 * 60, 6 * 60, 30};
    const QMap<QString, QByteArray> before = folder();
    // The new contents go to staged files beside the old ones. Refusing `rasp1.skd.new` leaves
    // staged side files to clean up, and the snapshot would show them if they stayed.
    for (const char* failing : {"rasp1.chg.new", "rasp1.hrs.new", "rasp1.skd.new"}) {
        SCOPED_TRACE(failing);
        store->fails = [failing](const std::string& name) { return name == failing; };
        EXPECT_THROW(store->replaceSchedule(entry, replacement, changes, hours), StoreError);
        EXPECT_EQ(folder(), before);
    }
    store->fails = [](const std::string&) { return false; };
    const QByteArray index = this->index();

    EXPECT_EQ(writeRasprec(store->replaceSchedule(entry, replacement, changes, hours)),
              writeRasprec(replacement));
    // Schedules are compared by the bytes they are written as, both the returned one and the one
    // read back.
    EXPECT_EQ(writeRasprec(store->readSchedule(entry)), writeRasprec(replacement));
    EXPECT_EQ(store->readChanges(entry, replacement), changes);
    EXPECT_EQ(store->readHours(entry, replacement), hours);
    EXPECT_EQ(this->index(), index) << "the slot keeps its name and place";
    EXPECT_TRUE(stagedOrTemporaryFiles(workPath()).isEmpty());

    // The same entry serves for a second write back, so the first one must have left it current;
    // otherwise this call would be refused as stale. Empty changes and hours mean that the side
    // files are removed, not written empty.
    store->replaceSchedule(entry, oneDaySchedule(), {}, {});
    EXPECT_EQ(writeRasprec(store->readSchedule(entry)), writeRasprec(oneDaySchedule()));
    EXPECT_FALSE(QFileInfo::exists(workFile(QStringLiteral("rasp1.chg"))));
    EXPECT_FALSE(QFileInfo::exists(workFile(QStringLiteral("rasp1.hrs"))));
    EXPECT_TRUE(stagedOrTemporaryFiles(workPath()).isEmpty());
}

// A write back stages only the files whose bytes change; with none, it writes nothing.
TEST_F(WriteBackTest, OnlyTheFilesThatChangeAreWritten) {
    rasprec otherCycle = dayNightRestSchedule();
    otherCycle.cycle[0] = 2;
    DayChanges moreChanges = twoChanges();
    moreChanges.set(EncodeDate(2027, 1, 16), 1);
    struct Step {
        const char* what;
        rasprec schedule;
        DayChanges changes;
        std::vector<std::string> written;
    };
    // The steps build on each other, each compared with what the previous one stored. In the last
    // one just the changes differ from the stored state, yet the schedule file is staged too,
    // after them: its staging is what makes a write back count, so a write back of any change ends
    // with it.
    const Step steps[] = {
        {"nothing changed", dayNightRestSchedule(), twoChanges(), {}},
        {"the cycle", otherCycle, twoChanges(), {"rasp1.skd.new"}},
        {"the changes", otherCycle, moreChanges, {"rasp1.chg.new", "rasp1.skd.new"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        store->written.clear();
        store->replaceSchedule(entry, step.schedule, step.changes, eightToEight());
        EXPECT_EQ(store->written, step.written);
        EXPECT_EQ(writeRasprec(store->readSchedule(entry)), writeRasprec(step.schedule));
        EXPECT_EQ(store->readChanges(entry, step.schedule), step.changes);
        EXPECT_EQ(store->readHours(entry, step.schedule), eightToEight());
    }
    EXPECT_TRUE(stagedOrTemporaryFiles(workPath()).isEmpty());
}

// The write back of the editor takes the side files as they are under the lock: with every mode
// kept it leaves them unread, damaged or not; with a mode gone a damaged one stops it.
TEST_F(WriteBackTest, WriteBackOfKeptModesLeavesTheSideFilesAsTheyAre) {
    const QString changesFile = workFile(QStringLiteral("rasp1.chg"));
    const QByteArray damaged = "smenograd-changes 1\nнеразборчиво\n";
    writeFileBytes(changesFile, damaged);
    rasprec otherCycle = dayNightRestSchedule();
    otherCycle.cycle[0] = 2;
    // The schedule still has three modes and three are kept, so no changed day can lose its mode
    // and the unreadable changes file need not be opened. It must come through byte for byte.
    store->writeBackSchedule(entry, otherCycle, 3, RemovedModeDays::WithoutMode);
    EXPECT_EQ(writeRasprec(store->readSchedule(entry)), writeRasprec(otherCycle));
    EXPECT_EQ(readFileBytes(changesFile), damaged);

    // Takes mode 3 out: the count drops to 2, its entry is blanked and the third and fourth days
    // of the cycle go to mode 1. Changed days might now name the removed mode, so the changes file
    // has to be read, and the damage stops the write.
    rasprec twoModes = otherCycle;
    twoModes.modecount = 2;
    twoModes.modes[2] = {};
    twoModes.cycle[2] = twoModes.cycle[3] = 1;
    const QMap<QString, QByteArray> before = folder();
    EXPECT_THROW(store->writeBackSchedule(entry, twoModes, 2, RemovedModeDays::WithoutMode),
                 DamagedChangesError);
    EXPECT_EQ(folder(), before);
}

// Once the schedule file is staged the write back counts: a side file that cannot be removed
// then stops it, and the next check finishes it.
TEST_F(WriteBackTest, WriteBackStoppedAfterItCountsIsFinishedByTheNextCheck) {
    // Replacing by a schedule without side files means removing the old ones, and that is the step
    // refused here. The call reports the failure although the new schedule will be the one that
    // stands.
    store->deletionFails = true;
    EXPECT_THROW(store->replaceSchedule(entry, oneDaySchedule(), {}, {}), StoreError);
    store->deletionFails = false;
    // The check finishes the work without a message. The old changes name mode 2, which the new
    // schedule lacks, so they must be gone before the changes are read.
    EXPECT_TRUE(runCheck().empty());
    EXPECT_EQ(writeRasprec(store->readSchedule(entry)), writeRasprec(oneDaySchedule()));
    EXPECT_TRUE(store->readChanges(entry, oneDaySchedule()).empty());
    EXPECT_EQ(store->readHours(entry, oneDaySchedule()), ScheduleHours{});
    EXPECT_TRUE(stagedOrTemporaryFiles(workPath()).isEmpty());
}

// A write through the slot before any check finishes the stopped write back first, so that the
// check after it cannot undo that write.
TEST_F(WriteBackTest, WriteAfterAStoppedWriteBackLandsOnTheNewSchedule) {
    store->deletionFails = true;
    EXPECT_THROW(store->replaceSchedule(entry, oneDaySchedule(), {}, {}), StoreError);
    store->deletionFails = false;
    const TDateTime day = EncodeDate(2027, 2, 1);
    // Lists the slot afresh instead of using `entry`, which was read before the stopped write
    // back.
    ScheduleEntry listed = store->loadUsedSlots().front();
    // One change and not three: the two old ones went away with the finished write back before the
    // new day was set.
    EXPECT_EQ(store->setDayChange(listed, day, kNoMode).size(), 1u);
    EXPECT_TRUE(stagedOrTemporaryFiles(workPath()).isEmpty());
    EXPECT_TRUE(runCheck().empty());
    EXPECT_EQ(writeRasprec(store->readSchedule(listed)), writeRasprec(oneDaySchedule()));
    EXPECT_EQ(store->readChanges(listed, oneDaySchedule()).size(), 1u);
    // Read after the check, so this would fail if the check replayed the old write back and
    // removed the new changes file.
    EXPECT_EQ(store->readChanges(listed, oneDaySchedule()).modeOn(day), kNoMode);
}

TEST_F(WriteBackTest, RefusedWriteBackWritesNothing) {
    DayChanges outsideTheModes;
    outsideTheModes.set(EncodeDate(2027, 1, 14), 2);
    ScheduleHours outsideHours;
    // Entry 3 stands for mode 4, one more than the three modes of the schedule it is tried with.
    outsideHours.modes[3] = WorkingTime{8 * 60, 20 * 60, 0};
    rasprec broken = oneDaySchedule();
    broken.cyclelen = 0;
    ScheduleEntry stale = entry;
    // One flipped bit is enough for the entry to differ from what is stored, as if someone else
    // had written in between.
    stale.contents[0] ^= 1;
    const QMap<QString, QByteArray> before = folder();
    for (const auto& [what, write] :
         std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"a change of a mode it lacks",
              [&] { store->replaceSchedule(entry, oneDaySchedule(), outsideTheModes, {}); }},
             {"hours of a mode it lacks",
              [&] { store->replaceSchedule(entry, dayNightRestSchedule(), {}, outsideHours); }},
             {"a broken schedule", [&] { store->replaceSchedule(entry, broken, {}, {}); }},
             {"an entry read before another write",
              [&] { store->replaceSchedule(stale, oneDaySchedule(), {}, {}); }}}) {
        SCOPED_TRACE(what);
        EXPECT_THROW(write(), StoreError);
        EXPECT_EQ(folder(), before);
    }
    // The loop accepts any StoreError; a stale entry must also be told apart by its own type, so
    // that a caller can react to it by reading again.
    EXPECT_THROW(store->replaceSchedule(stale, oneDaySchedule(), {}, {}), StaleEntryError);
}

// The copy takes the lowest free slot, with the schedule's day changes and hours; a failure at
// any of its files, or a damaged side file, leaves the store as it was.
TEST_F(WriteBackTest, CopyTakesTheSideFilesIntoTheLowestFreeSlotOrNothing) {
    // Empties slot 2, so the copy has to take it and not slot 3.
    store->freeSlot(other);
    const QMap<QString, QByteArray> before = folder();
    // The copy goes into a free slot, so its files are written under their final names and not as
    // `.new` files. The index comes last here as well.
    for (const char* failing : {"rasp2.skd", "rasp2.chg", "rasp2.hrs", "rasps.skd"}) {
        SCOPED_TRACE(failing);
        store->fails = [failing](const std::string& name) { return name == failing; };
        EXPECT_THROW(store->copySchedule(entry, "копия", ignore), StoreError);
        EXPECT_EQ(folder(), before);
    }
    store->fails = [](const std::string&) { return false; };

    const std::optional<ScheduleEntry> copy = store->copySchedule(entry, "копия", ignore);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->slot, 2);
    EXPECT_EQ(copy->name, "копия");
    // All three files must match the originals byte for byte; the copy's new name lives in the
    // index alone.
    for (const char* kind : {"skd", "chg", "hrs"})
        EXPECT_EQ(readFileBytes(workFile(QStringLiteral("rasp2.") + QLatin1String(kind))),
                  readFileBytes(workFile(QStringLiteral("rasp1.") + QLatin1String(kind))))
            << kind;

    // A damaged changes file must stop the copy, not be dropped or passed on, and no slot may be
    // taken before that is known.
    writeFileBytes(workFile(QStringLiteral("rasp1.chg")), "не файл изменений");
    const QMap<QString, QByteArray> damaged = folder();
    EXPECT_THROW(store->copySchedule(entry, "ещё копия", ignore), DamagedChangesError);
    EXPECT_EQ(folder(), damaged);
}

TEST_F(WriteBackTest, CopyIntoAFullStoreOrThroughAStaleEntryWritesNothing) {
    // Slots 1 and 2 are taken by the set-up, so this fills 3 up to the last. A full store gives an
    // empty result, as with an ordinary add.
    for (int n = 3; n <= static_cast<int>(kSlotCount); ++n)
        store->AddSchedule(numberedScheduleName(n), numberedSchedule(n), ignore);
    const QMap<QString, QByteArray> full = folder();
    EXPECT_FALSE(store->copySchedule(entry, "копия", ignore));
    EXPECT_EQ(folder(), full);

    // Makes room again, so that the refusal below can come from the stale entry and not from a
    // lack of slots.
    store->freeSlot(store->loadUsedSlots().back());
    ScheduleEntry stale = entry;
    stale.contents[0] ^= 1;
    const QMap<QString, QByteArray> before = folder();
    EXPECT_THROW(store->copySchedule(stale, "копия", ignore), StaleEntryError);
    EXPECT_EQ(folder(), before);
}

// Brigades of a rota take the lowest free slots in order, each with the rota's hours, its cycle
// moved by its days and none of the rota's swaps; a failure at any of their files, or too few
// free slots, leaves the store as it was.
TEST_F(WriteBackTest, BrigadesAreMadeFromTheRotaWhollyOrNotAtAll) {
    // Slots 3 to 6 will be used. The shift may be zero or negative, and a brigade shifted by -3
    // has on a given date what the rota has three days later.
    const std::vector<ScheduleStore::Brigade> brigades = {
        {"Бригада 1", 0}, {"Бригада 2", 1}, {"Бригада 3", 2}, {"Бригада 4", -3}};
    const QMap<QString, QByteArray> before = folder();
    // Breaks the first brigade's first file, a side file of the second, the last brigade's
    // schedule and finally the index, so that anything from nothing to four complete brigades has
    // to be withdrawn.
    for (const char* failing : {"rasp3.skd", "rasp4.hrs", "rasp6.skd", "rasps.skd"}) {
        SCOPED_TRACE(failing);
        store->fails = [failing](const std::string& name) { return name == failing; };
        EXPECT_THROW(store->addBrigades(entry, brigades, ignore), StoreError);
        EXPECT_EQ(folder(), before);
    }
    store->fails = [](const std::string&) { return false; };
    // 800000 days are about 2190 years, which would move the start to before year 1. The store
    // refuses instead of writing a date outside its range.
    EXPECT_THROW(
        store->addBrigades(entry, std::vector<ScheduleStore::Brigade>{{"далеко", -800000}}, ignore),
        StoreError);
    EXPECT_EQ(folder(), before);

    const std::optional<std::vector<ScheduleEntry>> made =
        store->addBrigades(entry, brigades, ignore);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), brigades.size());
    const rasprec rota = store->readSchedule(entry);
    for (std::size_t n = 0; n < brigades.size(); ++n) {
        SCOPED_TRACE(brigades[n].name);
        const ScheduleEntry& brigade = (*made)[n];
        EXPECT_EQ(brigade.slot, static_cast<int>(n) + 3);
        EXPECT_EQ(brigade.name, brigades[n].name);
        const rasprec schedule = store->readSchedule(brigade);
        // The rota has two changed days, but a swap on its dates says nothing about another
        // brigade, so each starts without any. The hours are carried over.
        EXPECT_TRUE(store->readChanges(brigade, schedule).empty());
        EXPECT_EQ(store->readHours(brigade, schedule), store->readHours(entry, rota));
        // With a shift of 2, a brigade has on 3 January what the rota has on 1 January. ModeOf
        // looks at the cycle alone, so the rota's changed days do not disturb the comparison.
        for (TDateTime date = EncodeDate(2027, 1, 1); date < EncodeDate(2027, 1, 20); ++date)
            EXPECT_EQ(ModeOf(schedule, date + brigades[n].shiftDays), ModeOf(rota, date));
    }

    // Fills slots 7 to 28 and leaves 29 and 30 free. Two are too few for four brigades, and the
    // result must be empty and not a part of them.
    for (int n = 7; n <= static_cast<int>(kSlotCount) - 2; ++n)
        store->AddSchedule(numberedScheduleName(n), numberedSchedule(n), ignore);
    const QMap<QString, QByteArray> nearlyFull = folder();
    EXPECT_FALSE(store->addBrigades(entry, brigades, ignore));
    EXPECT_EQ(folder(), nearlyFull);
}

// Every day of the cycle moves by the days and each changed day keeps its mode on its date; the
// changes file stays byte for byte.
TEST_F(WriteBackTest, ShiftMovesTheCycleAndKeepsTheChangesOnTheirDates) {
    const rasprec old = dayNightRestSchedule();
    const DayChanges changes = twoChanges();
    const QByteArray changesFile = readFileBytes(workFile(QStringLiteral("rasp1.chg")));
    const TDateTime first = EncodeDate(2027, 1, 1);
    int shifted = 0;
    // The shifts add up on the same entry: the totals are 1, 0, 4 and -997. Each call must leave
    // the entry current for the next, and the comparison is made with the original schedule and
    // the total.
    for (const int days : {1, -1, 4, -1001}) {
        SCOPED_TRACE(days);
        const rasprec moved = store->shiftCycle(entry, days);
        shifted += days;
        EXPECT_EQ(writeRasprec(store->readSchedule(entry)), writeRasprec(moved));
        EXPECT_EQ(moved.startdate, old.startdate + shifted);
        for (TDateTime date = first; date < first + 40; ++date) {
            const DayMode before = effectiveModeOf(old, changes, date);
            const DayMode after = effectiveModeOf(moved, changes, date);
            // The 40 days from 1 January include the changed days 14 and 15. They must still be
            // marked as changed, and the others must not become so.
            EXPECT_EQ(after.changed, before.changed) << dateText(date);
            // A changed day keeps its mode on its own date. Any other day gets what the old cycle
            // had `shifted` days earlier: with a total of 4, 5 January takes the mode of 1
            // January.
            EXPECT_EQ(after.mode, before.changed ? before.mode : ModeOf(old, date - shifted))
                << dateText(date);
        }
    }
    EXPECT_EQ(readFileBytes(workFile(QStringLiteral("rasp1.chg"))), changesFile);
}

TEST_F(WriteBackTest, ShiftOutsideTheYearsOrThroughAStaleEntryWritesNothing) {
    const QMap<QString, QByteArray> before = folder();
    try {
        store->shiftCycle(entry, -800000);
        ADD_FAILURE() << "a start before year 1 was written";
    } catch (const StoreError& error) {
        // Compared in full, since the user reads this text: it gives the shift as entered and says
        // that nothing was written.
        EXPECT_STREQ(error.what(), "Сдвиг на -800000 дн. уводит начало графика за годы от 1 до "
                                   "9999: ничего не записано.");
    }
    ScheduleEntry stale = entry;
    stale.contents[0] ^= 1;
    // A shift of one day is valid in itself, so the stale entry is the reason for this refusal.
    EXPECT_THROW(store->shiftCycle(stale, 1), StaleEntryError);
    EXPECT_EQ(folder(), before);
}
