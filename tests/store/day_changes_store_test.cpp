/*
 * Drives the store's day changes, and the renames beside them, against real files in a temporary
 * directory and compares the resulting bytes. A change goes through ScheduleStore into a text file
 * next to the schedule, and reading it back needs the schedule too, since its modes decide which
 * numbers are valid. Refused operations are checked twice: by their message and by files that
 * stayed as they were. The last tests put KeptChanges in front of the store and use a second
 * store, or a direct write, as the other program.
 */
#include "store/changes_file.h"
#include "store/cp1251.h"
#include "store/kept_changes.h"
#include "store/records.h"
#include "store/schedule_store.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <chrono>
#include <memory>
#include <optional>

namespace {

void ignoreMessage(const std::string&) {}

const TDateTime kDay = EncodeDate(2027, 1, 14);

// A store with two schedules of three modes: day changes go to the second, "rasp2.chg".
class DayChangesStoreTest : public testing::Test {
protected:
    // AddSchedule returns an optional, empty when nothing was added. The order matters: the second
    // schedule added takes slot 2, whose file names the tests spell out.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store.emplace(toPath(dir.path()));
        first = *store->AddSchedule("первый", dayNightRestSchedule(), ignoreMessage);
        entry = *store->AddSchedule("второй", dayNightRestSchedule(), ignoreMessage);
    }

    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Gives empty bytes when the file does not exist, so a removed file compares equal to an empty
    // array.
    QByteArray changesFile() const { return readFileBytesIfAny(file("rasp2.chg")); }
    // Reads from disk on every call. The schedule passed in has three modes, so a stored mode 4 or
    // 9 counts as damage.
    DayChanges stored() const { return store->readChanges(entry, dayNightRestSchedule()); }
    void putChangesFile(const QByteArray& bytes) const { writeFileBytes(file("rasp2.chg"), bytes); }

    // Returns the message of the StoreError that the operation throws, or an empty string when it
    // finishes. DamagedChangesError is caught here as well; other exceptions escape and fail the
    // test.
    static std::string refusalOf(const std::function<void()>& operation) {
        try {
            operation();
            return "";
        } catch (const StoreError& error) {
            return error.what();
        }
    }

    // Declared before the store, so the directory is removed only after the store is destroyed.
    QTemporaryDir dir;
    std::optional<ScheduleStore> store;
    ScheduleEntry first;
    ScheduleEntry entry;
};

// Fills the unused bytes with marks, so that a writer which rebuilds the whole file instead of
// patching it is noticed. A mode takes 56 bytes from offset 44: a length byte, 50 bytes of name,
// one unused byte at 51 and four of colour at 52. For the first mode the mark lands at 44 + 51 =
// 95.
QByteArray schedulePadding(QByteArray bytes) {
    // Bytes that the store's own writer leaves zero: after each mode's name, and at the end.
    for (int mode = 0; mode < 7; ++mode)
        bytes[44 + mode * 56 + 51] = static_cast<char>(0xA0 + mode);
    // Seven modes end at 44 + 7 * 56 = 436, so these are the last two bytes of a 440-byte file.
    bytes[438] = '\x5A';
    bytes[439] = '\xA5';
    return bytes;
}

} // namespace

TEST_F(DayChangesStoreTest, NoFileMeansNoChangesAndTheLastClearedChangeTakesTheFile) {
    EXPECT_TRUE(stored().empty());
    // Taken before the first change, so that the later comparison covers the whole directory, not
    // just the changes file.
    const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));

    DayChanges expected;
    expected.set(kDay, 3);
    EXPECT_EQ(store->setDayChange(entry, kDay, 3), expected);
    expected.set(kDay + 1, kNoMode);
    EXPECT_EQ(store->setDayChange(entry, kDay + 1, kNoMode), expected);
    // The first line carries the format version; after it comes one line per date, in date order,
    // with 0 for a day changed to no mode.
    EXPECT_EQ(changesFile(), "smenograd-changes 1\n2027-01-14 3\n2027-01-15 0\n");
    EXPECT_EQ(stored(), expected);
    EXPECT_TRUE(store->readChanges(first, dayNightRestSchedule()).empty());

    // nullopt removes the change, so the day follows the cycle again. That differs from kNoMode,
    // which is itself a change and keeps its line.
    store->setDayChange(entry, kDay, std::nullopt);
    EXPECT_EQ(changesFile(), "smenograd-changes 1\n2027-01-15 0\n");
    store->setDayChange(entry, kDay + 1, std::nullopt);
    EXPECT_EQ(snapshot(QDir(dir.path())), before) << "no change, no file";
    // Clearing a day that has no change, with no file present, must not create an empty one.
    store->setDayChange(entry, kDay + 1, std::nullopt);
    EXPECT_EQ(snapshot(QDir(dir.path())), before);
}

TEST_F(DayChangesStoreTest, RangeSetsAndClearsEveryDayFromFirstToLast) {
    const TDateTime leaveFrom = EncodeDate(2027, 7, 1);
    // A change on the day before the run shows that the range does not spill over: 1 + 14 days
    // make 15.
    store->setDayChange(entry, leaveFrom - 1, 1);
    DayChanges changes = store->setDayChanges(entry, leaveFrom, leaveFrom + 13, kNoMode);
    EXPECT_EQ(changes.size(), 15u);
    EXPECT_EQ(changes.between(leaveFrom, leaveFrom + 13).size(), 14u);
    EXPECT_EQ(stored(), changes);

    // The cleared range runs past the stored one. Only days +7 to +13 had changes, so 15 - 7 = 8
    // remain.
    changes = store->setDayChanges(entry, leaveFrom + 7, leaveFrom + 20, std::nullopt);
    EXPECT_EQ(changes.size(), 8u);
    EXPECT_EQ(changes.all().back().date, leaveFrom + 6);

    const TDateTime last = EncodeDate(9999, 12, 31);
    // Both ends count, so last - 365 to last is 366 days, exactly the most that one call accepts.
    // The run also ends on the last valid date, so a loop that needs the following day would fail
    // here.
    EXPECT_EQ(store->setDayChanges(entry, last - 365, last, 2).size(), 8u + 366u)
        << "366 days up to the last day there is";
    EXPECT_EQ(stored().size(), 8u + 366u);
}

// A file holds absences only while one is among the changes; the rest stays version 1.
TEST_F(DayChangesStoreTest, AWeekOfLeaveIsStoredAndClearedDayByDay) {
    store->setDayChange(entry, kDay - 1, 2);
    const DayChanges changes = store->setDayChanges(entry, kDay, kDay + 6, Absence::Leave);
    EXPECT_EQ(store->setDayChange(entry, kDay + 2, Absence::SickLeave).absenceOn(kDay + 2),
              Absence::SickLeave);
    EXPECT_EQ(changes.between(kDay, kDay + 6).size(), 7u);
    // One absence is enough to raise the version of the whole file to 2; the plain mode on 13
    // January keeps its numeric form.
    EXPECT_EQ(changesFile(), "smenograd-changes 2\n2027-01-13 2\n"
                             "2027-01-14 leave\n2027-01-15 leave\n2027-01-16 sick\n"
                             "2027-01-17 leave\n2027-01-18 leave\n2027-01-19 leave\n"
                             "2027-01-20 leave\n");
    EXPECT_EQ(stored().absenceOn(kDay + 6), Absence::Leave);

    // The last leave day goes by being replaced with a mode rather than cleared, and that too must
    // bring the version back to 1.
    store->setDayChanges(entry, kDay, kDay + 5, std::nullopt);
    store->setDayChange(entry, kDay + 6, 1);
    EXPECT_EQ(changesFile(), "smenograd-changes 1\n2027-01-13 2\n2027-01-20 1\n");
}

// A run's marks before a change are what taking it back restores; a run that no longer holds
// what the change left is refused whole, so that another program's day is never overwritten.
TEST_F(DayChangesStoreTest, RunIsSwappedOnlyWhileItHoldsTheExpectedMarks) {
    store->setDayChange(entry, kDay + 1, 2);
    store->setDayChange(entry, kDay + 3, Absence::Study);
    const MarkedDays marked = store->markDays(entry, kDay, kDay + 4, DayMark(Absence::Leave));
    // Only days that had a change appear here. The other three days of the run are restored by
    // their absence from the list.
    EXPECT_EQ(marked.before,
              (std::vector<DayChange>{{kDay + 1, 2}, {kDay + 3, kNoMode, Absence::Study}}));
    const std::span<const DayChange> left = marked.changes.between(kDay, kDay + 4);
    // between returns a view, so the marks are copied into a vector that can be handed to
    // swapDayChanges later.
    const std::vector<DayChange> after(left.begin(), left.end());
    const QByteArray leave = changesFile();

    store->setDayChange(first, kDay + 2, 1); // the other schedule's days are not the run's
    store->setDayChange(entry, kDay + 9, 3); // nor are days after it
    // This day lies inside the run and no longer holds the leave that the expected marks list, so
    // the swap below must refuse all five days.
    store->setDayChange(entry, kDay + 2, 3);
    const QByteArray changedMeanwhile = changesFile();
    EXPECT_EQ(
        refusalOf([&] { store->swapDayChanges(entry, kDay, kDay + 4, after, marked.before); }),
        "Расписание \"второй\" с тех пор изменила другая программа: ничего не записано.");
    EXPECT_EQ(changesFile(), changedMeanwhile);

    // With the leave put back the run matches again, and the same swap goes through although day
    // +9 has changed in the meantime.
    store->setDayChange(entry, kDay + 2, Absence::Leave);
    store->swapDayChanges(entry, kDay, kDay + 4, after, marked.before);
    EXPECT_EQ(changesFile(), "smenograd-changes 2\n2027-01-15 2\n2027-01-17 study\n"
                             "2027-01-23 3\n");
    // Swapping with the two lists exchanged redoes the change. Day +9 was set after the bytes were
    // saved, so it is cleared before comparing.
    store->swapDayChanges(entry, kDay, kDay + 4, marked.before, after);
    store->setDayChanges(entry, kDay + 9, kDay + 9, std::nullopt);
    EXPECT_EQ(changesFile(), leave);
}

// A change that cannot be made is told before anything is written.
TEST_F(DayChangesStoreTest, ChangesOutsideTheRulesAreRefusedAndWriteNothing) {
    store->setDayChange(entry, kDay, 1);
    const QMap<QString, QByteArray> before = snapshot(QDir(dir.path()));
    const TDateTime lastDay = EncodeDate(9999, 12, 31);
    struct Case {
        std::function<void()> change;
        std::string expected;
    };
    // The refusals cover modes beyond the schedule's three, a reversed range, runs of 367 days,
    // dates outside the years or with a fraction, and an entry whose file name leaves the
    // directory. The length limit holds for clearing and for absences as well as for modes.
    const Case cases[] = {
        {[&] { store->setDayChange(entry, kDay, 4); }, "У расписания \"второй\" нет режима 4."},
        {[&] { store->setDayChanges(entry, kDay, kDay + 1, 9); },
         "У расписания \"второй\" нет режима 9."},
        {[&] { store->setDayChanges(entry, kDay + 1, kDay, 1); },
         "Первый день (15.01.2027) позже последнего (14.01.2027)."},
        {[&] { store->setDayChanges(entry, kDay, kDay + 366, std::nullopt); },
         "За один раз можно изменить не больше 366 дней, а выбрано 367."},
        {[&] { store->setDayChanges(entry, kDay, kDay + 366, Absence::Leave); },
         "За один раз можно изменить не больше 366 дней, а выбрано 367."},
        {[&] {
             store->setDayChange(ScheduleEntry{"чужой", "../x.skd", 2}, kDay, Absence::Study);
         },
         "Расписание \"чужой\" повреждено: в индексе указан недопустимый файл \"../x.skd\"."},
        {[&] { store->setDayChange(entry, lastDay + 1, 1); },
         "Обе даты должны лежать в годах от 1 до 9999."},
        {[&] { store->setDayChanges(entry, EncodeDate(1, 1, 1) - 1, kDay, 1); },
         "Обе даты должны лежать в годах от 1 до 9999."},
        {[&] { store->setDayChange(entry, kDay + 0.5, 1); },
         "Обе даты должны лежать в годах от 1 до 9999."},
        {[&] {
             store->setDayChange(ScheduleEntry{"чужой", "../x.skd", 2}, kDay, 1);
         },
         "Расписание \"чужой\" повреждено: в индексе указан недопустимый файл \"../x.skd\"."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusalOf(c.change), c.expected);
        // Compared after each case, so a partial write is blamed on the case that made it.
        EXPECT_EQ(snapshot(QDir(dir.path())), before);
    }
}

TEST_F(DayChangesStoreTest, TheTwentyThousandthChangeIsTheLast) {
    struct Case {
        LineEnds form;
        const char* tooLarge;
    };
    // The size limit is that of a full file with one-digit modes. The header takes 20 bytes and a
    // line such as "2027-01-14 1" takes 13 with its LF: 20 + 20000 * 13 = 260020. With CR LF each
    // line grows by one byte: 21 + 20000 * 14 = 280021.
    for (const Case& c : {Case{LineEnds::Lf, "он больше 260020 байт"},
                          Case{LineEnds::CrLf, "он больше 280021 байт"}}) {
        SCOPED_TRACE(c.tooLarge);
        DayChanges full;
        full.setLineEnds(c.form);
        for (std::size_t n = 0; n < kMaxDayChanges; ++n)
            full.set(kDay + static_cast<double>(n), 1);
        putChangesFile(toByteArray(writeChangesFile(full)));
        const QByteArray before = changesFile();
        // The day before the run is a new date, number 20001, so it is refused although the date
        // itself is valid.
        EXPECT_THAT(refusalOf([&] { store->setDayChange(entry, kDay - 1, 2); }),
                    HasSubstr("20000 изменённых дней"));
        EXPECT_EQ(changesFile(), before);
        EXPECT_EQ(stored().size(), kMaxDayChanges) << "the largest sound file is read whole";
        // One byte over the limit is enough for the refusal, whatever that byte is.
        putChangesFile(before + "\n");
        EXPECT_THAT(refusalOf([&] { stored(); }), HasSubstr(c.tooLarge));
        putChangesFile(before);
        EXPECT_EQ(store->setDayChange(entry, kDay, 2).size(), kMaxDayChanges) << "a change of one";
        // Mode 2 takes as many bytes as mode 1, so the size stays equal only if the line ends are
        // kept; going from CR LF to LF would lose 20001 bytes.
        EXPECT_EQ(changesFile().size(), before.size()) << "in the file's own form";
    }
}

// A file whose lines all end in CR LF is changed in that form; one whose lines end both ways may
// hold every change soundly, so it is never replaced, even with the user's consent.
TEST_F(DayChangesStoreTest, CrLfFileKeepsItsFormAndAMixedOneIsNeverReplaced) {
    putChangesFile("smenograd-changes 1\r\n2027-01-14 2\r\n");
    EXPECT_EQ(stored().modeOn(kDay), 2);
    store->setDayChange(entry, kDay + 1, 3);
    EXPECT_EQ(changesFile(), "smenograd-changes 1\r\n2027-01-14 2\r\n2027-01-15 3\r\n");
    store->setDayChanges(entry, kDay, kDay + 1, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.chg")));

    const QByteArray mixed = "smenograd-changes 1\r\n2027-01-14 2\r\n2027-01-15 3\n";
    putChangesFile(mixed);
    for (const DamagedChanges damaged : {DamagedChanges::Refuse, DamagedChanges::Replace}) {
        try {
            store->setDayChange(entry, kDay + 7, 1, damaged);
            ADD_FAILURE() << "the file with mixed line ends was replaced";
        } catch (const DamagedChangesError& error) {
            EXPECT_EQ(error.repair(), ChangesRepair::ByHand);
            EXPECT_THAT(error.what(), HasSubstr("rasp2.chg\" повреждён: строка 3: строки файла "
                                                "кончаются по-разному"));
        }
        EXPECT_EQ(changesFile(), mixed);
    }
}

// A damaged file is shown as no changes by the callers and replaced only once the user agreed.
TEST_F(DayChangesStoreTest, DamagedFileIsReplacedOnlyWithConsent) {
    const QByteArray damaged = "smenograd-changes 1\n2027-01-14 2\n2027-01-14 1\n";
    putChangesFile(damaged);
    const std::string message =
        "Файл изменений \"rasp2.chg\" повреждён: строка 3: дата повторяется.";
    EXPECT_EQ(refusalOf([&] { stored(); }), message);
    try {
        // Without the last argument the store refuses damage, so a caller has to ask for
        // replacement explicitly.
        store->setDayChange(entry, kDay + 7, 1);
        ADD_FAILURE() << "the damaged file was overwritten without asking";
    } catch (const DamagedChangesError& error) {
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.line(), 3u);
    }
    EXPECT_EQ(changesFile(), damaged);

    // Replacing starts from no changes at all: neither line for 14 January survives, and only the
    // new day is written.
    store->setDayChange(entry, kDay + 7, 1, DamagedChanges::Replace);
    EXPECT_EQ(changesFile(), "smenograd-changes 1\n2027-01-21 1\n");
    // A mode number above what the schedule has is damage too.
    putChangesFile("smenograd-changes 1\n2027-01-14 4\n");
    // The file is well formed here. The damage shows only against the schedule, which has three
    // modes.
    EXPECT_THAT(refusalOf([&] { stored(); }), HasSubstr("строка 2: режима 4 у расписания нет"));
}

TEST_F(DayChangesStoreTest, DeleteTakesTheChangesAndANewScheduleInTheSlotStartsWithout) {
    store->setDayChange(first, kDay, 2);
    store->setDayChange(entry, kDay, 2);
    store->freeSlot(entry);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.chg")));
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.skd")));
    // The other slot's changes must outlive the delete.
    EXPECT_EQ(store->readChanges(first, dayNightRestSchedule()).size(), 1u);

    // As a delete that a crash stopped between the two files would leave.
    putChangesFile("smenograd-changes 1\n2027-01-14 2\n");
    // Slot 2 is free and is taken again. Unless the leftover file is removed on adding, the new
    // schedule would start with mode 2 on 14 January.
    const auto added = store->AddSchedule("новый", dayNightRestSchedule(), ignoreMessage);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->slot, 2);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.chg")));
    EXPECT_TRUE(store->readChanges(*added, dayNightRestSchedule()).empty());
}

TEST_F(DayChangesStoreTest, CheckRemovesWhatAKilledChangeLeft) {
    store->setDayChange(entry, kDay, 2);
    // Only the first of these three names is cleaned up. The second differs in its slot number,
    // 31, and the third in its suffix, five characters instead of six; a looser match would delete
    // files the store did not make.
    writeFileBytes(file("rasp2.chg.tmp-Ab3xY9"), "smenograd-changes 1\n20");
    writeFileBytes(file("rasp31.chg.tmp-Ab3xY9"), "not one of ours");
    writeFileBytes(file("rasp2.chg.tmp-short"), "not one of ours");
    store->CheckIndexFile(ignoreMessage);
    // QDir sorts by name, so the expected order does not depend on how the files were created.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files),
              (QStringList{QStringLiteral("rasp2.chg.tmp-short"),
                           QStringLiteral("rasp31.chg.tmp-Ab3xY9")}));
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(DayChangesStoreTest, RenameRewritesOnlyTheSlotsNameInTheIndex) {
    QByteArray index = readFileBytes(file("rasps.skd"));
    // Bytes after the name's length and past the index's end stay as they are.
    index.replace(113 + 1 + 1 + 20, 3, "XYZ");
    index.append("tail");
    writeFileBytes(file("rasps.skd"), index);

    // The line break and the control character 7F each become a space, so the name keeps its
    // length of 8, and in Windows-1251 each letter takes one byte.
    const ScheduleEntry renamed = store->renameSchedule(entry, "Смена\nБ\x7F");
    EXPECT_EQ(renamed.name, "Смена Б ");
    EXPECT_EQ(renamed.slot, 2);
    EXPECT_EQ(renamed.filename, "rasp2.skd");
    QByteArray expected = index;
    expected[113 + 1] = 8;
    expected.replace(113 + 2, 8, toByteArray(toCp1251("Смена Б ")));
    EXPECT_EQ(readFileBytes(file("rasps.skd")), expected);
    EXPECT_EQ(store->loadUsedSlots()[1].name, "Смена Б ");

    // Names are cut to the 100 bytes the index has room for; the bytes compared are the length 100
    // followed by 100 times E6, the letter's code.
    const ScheduleEntry cut = store->renameSchedule(renamed, repeated("ж", 120));
    EXPECT_EQ(cut.name, repeated("ж", 100));
    EXPECT_EQ(readFileBytes(file("rasps.skd")).mid(113 + 1, 101),
              char(100) + QByteArray(100, '\xE6'));
    const ScheduleEntry last = store->renameSchedule(cut, "a中b");
    EXPECT_EQ(last.name, "a?b") << "Windows-1251 has no 中";

    store->freeSlot(last);
    // The entry still describes the slot as it was before the delete. The store compares it with
    // the index and refuses, so a stale entry cannot rename whatever takes the slot next.
    EXPECT_EQ(refusalOf([&] { store->renameSchedule(last, "другое"); }),
              "Расписание \"a?b\" изменила или удалила другая программа: ничего не записано.");
}

TEST_F(DayChangesStoreTest, RenameAndRecolourOfAModeChangeOnlyItsBytes) {
    const QByteArray original = schedulePadding(readFileBytes(file("rasp2.skd"))) + "tail";
    writeFileBytes(file("rasp2.skd"), original);
    const int nameAt = 44 + 56; // mode 2, "ночь"

    // The tab becomes a space, and the returned record already holds the name as it was stored.
    rasprec read = store->renameMode(entry, 2, "ноч\tь");
    EXPECT_EQ(read.modes[1].name.text(), "ноч ь");
    QByteArray expected = original;
    expected[nameAt] = 5;
    expected.replace(nameAt + 1, 5, toByteArray(toCp1251("ноч ь")));
    EXPECT_EQ(readFileBytes(file("rasp2.skd")), expected);

    // A shorter name rewrites the length and one letter. The four bytes left from the old name
    // stay, since the length tells where the text ends.
    store->renameMode(entry, 2, "н");
    expected[nameAt] = 1;
    expected[nameAt + 1] = toCp1251("н")[0];
    EXPECT_EQ(readFileBytes(file("rasp2.skd")), expected) << "the bytes after the length stay";

    read = store->recolorMode(entry, 2, 0x00123456);
    EXPECT_EQ(read.modes[1].color, 0x00123456u);
    // The colour is stored low byte first, so 0x00123456 becomes 56 34 12 00. The explicit size 4
    // keeps the final zero byte in the array.
    expected.replace(nameAt + 52, 4, QByteArray("\x56\x34\x12\x00", 4));
    EXPECT_EQ(readFileBytes(file("rasp2.skd")), expected);

    // Mode 3 starts at 44 + 2 * 56 = 156. Mode names are cut at 50 bytes, half of what a
    // schedule's name may take.
    store->renameMode(entry, 3, repeated("я", 60));
    EXPECT_EQ(readFileBytes(file("rasp2.skd")).mid(44 + 2 * 56, 51),
              char(50) + QByteArray(50, '\xFF'));

    const QByteArray before = readFileBytes(file("rasp2.skd"));
    // Modes are numbered from 1 to the schedule's own count, so both 4 and 0 are refused, although
    // the file has room for seven.
    EXPECT_EQ(refusalOf([&] { store->recolorMode(entry, 4, 0); }),
              "У расписания \"второй\" нет режима 4.");
    EXPECT_EQ(refusalOf([&] { store->renameMode(entry, 0, "x"); }),
              "У расписания \"второй\" нет режима 0.");
    EXPECT_EQ(readFileBytes(file("rasp2.skd")), before);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files).isEmpty());
}

namespace {

// A clock long after every write of the test: each file read has settled.
std::chrono::system_clock::time_point anHourLater() {
    return std::chrono::system_clock::now() + std::chrono::hours(1);
}

} // namespace

// Another program's writes go through a store of its own; the kept changes see each one, and a
// look between them reads nothing.
TEST_F(DayChangesStoreTest, KeptChangesAreReadAgainOnlyWhenAnotherWriteChangedTheFile) {
    const ScheduleStore otherProgram(toPath(dir.path()));
    const rasprec schedule = dayNightRestSchedule();
    KeptChanges kept(anHourLater);

    // The pointers are held throughout the test. Equal pointers later mean that the same object
    // was returned and nothing was read again.
    const std::shared_ptr<const DayChanges> none = kept.of(*store, entry, schedule);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(kept.of(*store, entry, schedule), none) << "no file, nothing read again";

    otherProgram.setDayChange(entry, kDay, 2);
    const std::shared_ptr<const DayChanges> one = kept.of(*store, entry, schedule);
    EXPECT_EQ(one->modeOn(kDay), 2);
    EXPECT_EQ(kept.of(*store, entry, schedule), one);

    // The same size of file, in another inode.
    otherProgram.setDayChange(entry, kDay, 1);
    EXPECT_EQ(kept.of(*store, entry, schedule)->modeOn(kDay), 1);

    // Written in place, as an editor may: the times and the size tell it.
    putChangesFile("smenograd-changes 1\n2027-01-14 3\n2027-01-15 0\n");
    EXPECT_EQ(*kept.of(*store, entry, schedule), stored());

    otherProgram.setDayChanges(entry, kDay, kDay + 1, std::nullopt);
    EXPECT_TRUE(kept.of(*store, entry, schedule)->empty());
    EXPECT_EQ(changesFile(), QByteArray());
}

// Right after a write the file's times may not yet tell the next one, so each look reads it.
TEST_F(DayChangesStoreTest, KeptChangesOfAFileJustWrittenAreReadAtEveryLook) {
    store->setDayChange(entry, kDay, 2);
    // With the real clock the file is only moments old, so its times are not yet relied on.
    KeptChanges kept([] { return std::chrono::system_clock::now(); });
    const rasprec schedule = dayNightRestSchedule();
    const std::shared_ptr<const DayChanges> first = kept.of(*store, entry, schedule);
    const std::shared_ptr<const DayChanges> second = kept.of(*store, entry, schedule);
    // Both objects are alive at once, so different addresses prove two separate reads.
    EXPECT_NE(first, second);
    EXPECT_EQ(*first, *second);
}

// Each schedule has its changes, and a damaged file keeps nothing: once mended it is read.
TEST_F(DayChangesStoreTest, KeptChangesFollowTheScheduleAndForgetADamagedFile) {
    KeptChanges kept(anHourLater);
    const rasprec schedule = dayNightRestSchedule();
    store->setDayChange(first, kDay, 1);
    EXPECT_EQ(kept.of(*store, first, schedule)->modeOn(kDay), 1);
    EXPECT_TRUE(kept.of(*store, entry, schedule)->empty());

    putChangesFile("smenograd-changes 1\n2027-01-14 9\n");
    EXPECT_THROW(kept.of(*store, entry, schedule), DamagedChangesError);
    // The mended file has the same size as the damaged one. It is read because the failed look
    // kept nothing that could stand in for it.
    putChangesFile("smenograd-changes 1\n2027-01-14 3\n");
    EXPECT_EQ(kept.of(*store, entry, schedule)->modeOn(kDay), 3);
}
