/*
 * Exercises reading, writing, swapping and removing the hours of a schedule against a real
 * temporary folder, comparing both the parsed values and the exact bytes on disk. The fixture adds
 * two schedules, and the hours file of a schedule is named after its slot, so the second one owns
 * "rasp2.hrs". Tests reach the data by two routes: through the store, or by planting and
 * inspecting files directly, which stands in for a person, another program or an interrupted run.
 * Refusals are checked by message or exception type, usually together with proof that the files
 * stayed as they were.
 */
#include "store/records.h"
#include "store/schedule_store.h"
#include "store/store_error.h"
#include "store/working_times.h"
#include "store_test_support.h"

#include <optional>

namespace {

void ignoreMessage(const std::string&) {}

// Times are minutes from midnight and modes[0] holds mode 1, so 20 * 60 = 1200 is written as
// 20:00. The second shift ends at a smaller number than it starts, which means it runs past
// midnight: 1440 - 1200 + 480 = 720 minutes. Mode 3 is left without a time.
ScheduleHours dayAndNight() {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{8 * 60, 20 * 60, 60};
    hours.modes[1] = WorkingTime{20 * 60, 8 * 60, 60};
    return hours;
}

// A store with two schedules of three modes: hours go to the second, "rasp2.hrs".
class HoursStoreTest : public testing::Test {
protected:
    // The order of the two additions matters: the second schedule gets slot 2, on which the file
    // name in the helpers below depends.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store.emplace(toPath(dir.path()));
        first = *store->AddSchedule("первый", dayNightRestSchedule(), ignoreMessage);
        entry = *store->AddSchedule("второй", dayNightRestSchedule(), ignoreMessage);
    }

    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QByteArray hoursFile() const { return readFileBytesIfAny(file("rasp2.hrs")); }
    ScheduleHours stored() const { return store->readHours(entry, dayNightRestSchedule()); }
    void putHoursFile(const QByteArray& bytes) const { writeFileBytes(file("rasp2.hrs"), bytes); }
    // Maps file names to contents, so comparing two snapshots also reveals a stray temporary file
    // or a change to another schedule's file.
    QMap<QString, QByteArray> folder() const { return snapshot(QDir(dir.path())); }

    // An operation that goes through yields an empty string, so a missing refusal fails the
    // comparison with the expected message. Exceptions of other types pass through and fail the
    // test.
    static std::string refusalOf(const std::function<void()>& operation) {
        try {
            operation();
            return "";
        } catch (const StoreError& error) {
            return error.what();
        }
    }

    // Declared before the store, so it is destroyed after it: the folder outlives the store that
    // works in it.
    QTemporaryDir dir;
    std::optional<ScheduleStore> store;
    ScheduleEntry first;
    ScheduleEntry entry;
};

} // namespace

TEST_F(HoursStoreTest, NoFileMeansDefaultHoursAndDefaultHoursTakeTheFile) {
    EXPECT_EQ(stored(), ScheduleHours{});
    const QMap<QString, QByteArray> before = folder();

    store->writeHours(entry, dayAndNight());
    EXPECT_EQ(hoursFile(), "smenograd-hours 1\n1 08:00 20:00 60\n2 20:00 08:00 60\n");
    EXPECT_EQ(stored(), dayAndNight());
    EXPECT_EQ(store->readHours(first, dayNightRestSchedule()), ScheduleHours{});

    ScheduleHours weekOnly;
    weekOnly.weekHours = 36;
    store->writeHours(entry, weekOnly);
    // The mode lines of the earlier write are gone: a write replaces the whole set of hours and
    // does not merge with what was stored.
    EXPECT_EQ(hoursFile(), "smenograd-hours 1\nweek 36\n");

    store->writeHours(entry, ScheduleHours{});
    EXPECT_EQ(folder(), before) << "default hours, no file";
    store->writeHours(entry, ScheduleHours{});
    EXPECT_EQ(folder(), before);
}

// A file a person wrote in CR LF, with its settings spelt out, keeps that form when changed.
TEST_F(HoursStoreTest, AFileKeepsItsOwnFormWhenChanged) {
    putHoursFile("smenograd-hours 1\r\ncalendar ru\r\n1 08:00 17:00 60\r\n");
    ScheduleHours hours = stored();
    EXPECT_EQ(hours.timeOf(1), (WorkingTime{8 * 60, 17 * 60, 60}));
    // Equal start and end are accepted and mean a full 24 hours, not an empty shift. Mode 2 has no
    // time, so the file goes from line "1" straight to line "3".
    hours.modes[2] = WorkingTime{9 * 60, 9 * 60, 120};
    store->writeHours(entry, hours);
    EXPECT_EQ(hoursFile(),
              "smenograd-hours 1\r\ncalendar ru\r\n1 08:00 17:00 60\r\n3 09:00 09:00 120\r\n");
}

TEST_F(HoursStoreTest, HoursOutsideTheRulesAreRefusedAndWriteNothing) {
    store->writeHours(entry, dayAndNight());
    const QMap<QString, QByteArray> before = folder();
    ScheduleHours fourthMode;
    // Index 3 is mode 4, one past the three modes of the schedule.
    fourthMode.modes[3] = WorkingTime{0, 60, 0};
    ScheduleHours longBreak = dayAndNight();
    // The night shift lasts 720 minutes, so this break equals it exactly: a break must be strictly
    // shorter than its shift.
    longBreak.modes[1]->breakMinutes = 720;
    struct Case {
        ScheduleHours hours;
        std::string expected;
    };
    const Case cases[] = {
        {fourthMode,
         "Часы расписания \"второй\" не записаны: режима 4 у расписания нет (режимов 3)."},
        {longBreak, "Часы расписания \"второй\" не записаны: режим 2: перерыв 720 мин не короче "
                    "смены (720 мин)."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusalOf([&] { store->writeHours(entry, c.hours); }), c.expected);
        // Adding a schedule with bad hours must fail before anything is created, which the folder
        // comparison below confirms. The expected text reuses everything from the first colon on,
        // since just the schedule's name differs.
        EXPECT_EQ(
            refusalOf([&] {
                store->AddSchedule("третий", dayNightRestSchedule(), ignoreMessage, {}, c.hours);
            }),
            "Часы расписания \"третий\" не записаны" + c.expected.substr(c.expected.find(':')));
        EXPECT_EQ(folder(), before);
    }
}

// A damaged file is shown as no hours by the callers and replaced only once the user agreed.
// Only the mode's time is compared and set: the other settings stay as stored meanwhile.
TEST_F(HoursStoreTest, WorkingTimeIsSwappedOnlyWhileItIsTheExpectedOne) {
    store->writeHours(entry, dayAndNight());
    const std::optional<WorkingTime> night = dayAndNight().timeOf(2);
    const WorkingTime late{22 * 60, 6 * 60, 0};
    ScheduleHours meanwhile = dayAndNight();
    meanwhile.weekHours = 36;
    store->writeHours(entry, meanwhile);
    meanwhile = stored(); // with the form of the file written

    // The third argument is the time the caller believes is stored, the fourth its replacement.
    // Mode 2 still holds 20:00-08:00, not 22:00-06:00, so the swap is refused.
    EXPECT_EQ(refusalOf([&] { store->swapWorkingTime(entry, 2, late, std::nullopt); }),
              "Расписание \"второй\" с тех пор изменила другая программа: ничего не записано.");
    EXPECT_EQ(stored(), meanwhile);

    ScheduleHours expected = meanwhile;
    expected.modes[1] = late;
    EXPECT_EQ(store->swapWorkingTime(entry, 2, night, late), expected);
    EXPECT_EQ(stored(), expected);
    expected.modes[1].reset();
    // An empty replacement removes the mode's time; the 36-hour week set above survives both
    // swaps.
    EXPECT_EQ(store->swapWorkingTime(entry, 2, late, std::nullopt), expected);
    EXPECT_EQ(stored(), expected);
    // The empty expectation would match a mode without a time, yet the missing mode is still
    // reported.
    EXPECT_EQ(refusalOf([&] { store->swapWorkingTime(entry, 4, std::nullopt, late); }),
              "У расписания \"второй\" нет режима 4.");
}

TEST_F(HoursStoreTest, DamagedFileIsReplacedOnlyWithConsent) {
    const QByteArray damaged = "smenograd-hours 1\n1 08:00 20:00 60\n1 20:00 08:00 60\n";
    putHoursFile(damaged);
    const std::string message =
        "Файл часов \"rasp2.hrs\" повреждён: строка 3: режим 1 повторяется.";
    EXPECT_EQ(refusalOf([&] { stored(); }), message);
    // Default hours are tried too, because writing them deletes the file: that also destroys the
    // damaged contents and needs the same consent.
    for (const ScheduleHours& hours : {dayAndNight(), ScheduleHours{}}) {
        try {
            store->writeHours(entry, hours);
            ADD_FAILURE() << "the damaged file was replaced without asking";
        } catch (const DamagedHoursError& error) {
            EXPECT_EQ(error.what(), message);
            EXPECT_EQ(error.line(), 3u);
        }
        EXPECT_EQ(hoursFile(), damaged);
    }
    store->writeHours(entry, dayAndNight(), DamagedHours::Replace);
    EXPECT_EQ(stored(), dayAndNight());

    putHoursFile("smenograd-hours 1\n4 08:00 20:00 60\n");
    EXPECT_THAT(refusalOf([&] { stored(); }), HasSubstr("строка 2: режима 4 у расписания нет"));
    // One byte over the limit, so the refusal is about size and not about the blank lines inside.
    putHoursFile(QByteArray(static_cast<int>(kMaxHoursFileBytes) + 1, '\n'));
    EXPECT_THAT(refusalOf([&] { stored(); }), HasSubstr("\"rasp2.hrs\" повреждён: он больше"));
    store->writeHours(entry, ScheduleHours{}, DamagedHours::Replace);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.hrs")));
}

TEST_F(HoursStoreTest, AWriteThroughAnEntryNoLongerHeldWritesNothing) {
    const ScheduleStore otherProgram(toPath(dir.path()));
    // This copy passes through readShownSchedule before the other store recolours a mode. Writing
    // hours through it is then refused, although the recolouring did not touch the hours.
    ScheduleEntry seen = entry;
    store->readShownSchedule(seen);
    otherProgram.recolorMode(entry, 1, 0x123456);
    const QMap<QString, QByteArray> before = folder();
    EXPECT_THROW(store->writeHours(seen, dayAndNight()), StaleEntryError);
    otherProgram.freeSlot(entry);
    EXPECT_THROW(store->writeHours(entry, dayAndNight()), StaleEntryError);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.hrs")));
    EXPECT_EQ(folder().size(), before.size() - 1) << "only the freed schedule's file went";
}

TEST_F(HoursStoreTest, DeleteTakesTheHoursAndANewScheduleInTheSlotStartsWithout) {
    store->writeHours(first, dayAndNight());
    store->writeHours(entry, dayAndNight());
    store->freeSlot(entry);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.hrs")));
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.hrs.del")));
    EXPECT_EQ(store->readHours(first, dayNightRestSchedule()), dayAndNight());

    // As a delete that a crash stopped between the files would leave.
    putHoursFile("smenograd-hours 1\n1 08:00 20:00 60\n");
    // Slot 2 is free again and gets reused. The leftover file must go, or the new schedule would
    // take over the hours of the deleted one.
    const auto added = store->AddSchedule("новый", dayNightRestSchedule(), ignoreMessage);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->slot, 2);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.hrs")));

    ScheduleHours imported = dayAndNight();
    imported.period = AccountingPeriod::Year;
    const auto withHours =
        store->AddSchedule("с часами", dayNightRestSchedule(), ignoreMessage, {}, imported);
    ASSERT_TRUE(withHours);
    EXPECT_EQ(readFileBytes(file("rasp3.hrs")),
              "smenograd-hours 1\nperiod year\n1 08:00 20:00 60\n2 20:00 08:00 60\n");
    // Reading a file that spells out its period sets this flag, so the expected value needs it to
    // compare equal.
    imported.periodLine = true;
    EXPECT_EQ(store->readHours(*withHours, dayNightRestSchedule()), imported);
}

TEST_F(HoursStoreTest, CheckRemovesWhatAKilledWriteOrDeletionLeft) {
    store->writeHours(entry, dayAndNight());
    // A write cut off in the middle of a line: the partial text sits under a temporary name, so
    // "rasp2.hrs" itself is still whole and must survive the check.
    writeFileBytes(file("rasp2.hrs.tmp-Ab3xY9"), "smenograd-hours 1\n1 0");
    writeFileBytes(file("rasp5.hrs"), "smenograd-hours 1\n");
    writeFileBytes(file("rasp5.hrs.del"), "smenograd-hours 1\n");
    // The suffix has five characters where the one above has six, so the name does not match and
    // the file must be left alone.
    writeFileBytes(file("rasp2.hrs.tmp-short"), "not one of ours");
    store->CheckIndexFile(ignoreMessage);
    EXPECT_FALSE(QFileInfo::exists(file("rasp2.hrs.tmp-Ab3xY9")));
    EXPECT_FALSE(QFileInfo::exists(file("rasp5.hrs"))) << "slot 5 is free";
    EXPECT_FALSE(QFileInfo::exists(file("rasp5.hrs.del")));
    EXPECT_TRUE(QFileInfo::exists(file("rasp2.hrs.tmp-short")));
    EXPECT_EQ(stored(), dayAndNight());
}
