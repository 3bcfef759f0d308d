/*
 * Checks how the store behaves while another process holds one of its files. LockHolder takes the
 * file, an operation runs against it, and the outcome is either an error that names the busy file
 * or a wait that ends with the release. Waiting operations run on a second thread, so that the
 * test can see them blocked before it lets go. Reads wait only as long as the store was told to,
 * while writes wait briefly in any store.
 */
#include "store/file_access.h"
#include "store/schedule_store.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <functional>
#include <future>
#include <support/lock_holder.h>

namespace {

class ExclusiveOpenTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store.emplace(toPath(dir.path()));
        entry = *store->AddSchedule("смена", oneDaySchedule(), [](const std::string&) {});
    }

    QString indexPath() const { return fromPath(store->indexPath()); }

    // Fails when the operation succeeds, and otherwise requires the file's name and the word for
    // busy in the message, so that an unrelated StoreError does not pass.
    static void expectBusy(const std::function<void()>& operation, const std::string& fileName) {
        try {
            operation();
            ADD_FAILURE() << "opened a file that another process holds";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr('"' + fileName + '"'));
            EXPECT_THAT(error.what(), HasSubstr("занят"));
        }
    }

    QTemporaryDir dir;
    std::optional<ScheduleStore> store;
    ScheduleEntry entry;
};

} // namespace

TEST_F(ExclusiveOpenTest, IndexHeldByAnotherProcessIsNeitherReadNorWritten) {
    const QByteArray before = readFileBytes(indexPath());
    // Moves the file's time into the past, so that even a write of identical bytes would show
    // below.
    backdate(indexPath());
    {
        // The inner block ends the hold, so the index can be read again right after it.
        LockHolder holder(indexPath());
        ASSERT_TRUE(holder.isHolding());
        std::vector<std::string> messages;
        const ShowMessage recordMessage = [&](const std::string& m) { messages.push_back(m); };
        const std::string index = "rasps.skd";
        expectBusy([&] { store->CheckIndexFile(recordMessage); }, index);
        expectBusy([&] { store->HasFreeSlot(); }, index);
        expectBusy([&] { store->loadUsedSlots(); }, index);
        expectBusy([&] { store->AddSchedule("другое", oneDaySchedule(), recordMessage); }, index);
        expectBusy([&] { store->freeSlot(entry); }, index);
        EXPECT_TRUE(messages.empty());
        // The test's own plain read is not stopped by the hold, which lets it compare the bytes
        // while the file is still busy.
        EXPECT_EQ(readFileBytes(indexPath()), before);
        EXPECT_FALSE(writtenSinceBackdated(indexPath()));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(toQString(entry.filename))))
            << "a delete that cannot reach the index leaves the schedule file";
    }
    EXPECT_EQ(store->loadUsedSlots().size(), 1u) << "the index is free again after the holder";
}

TEST_F(ExclusiveOpenTest, ScheduleFileHeldByAnotherProcessCannotBeRead) {
    const QString schedulePath = dir.filePath(toQString(entry.filename));
    LockHolder holder(schedulePath);
    ASSERT_TRUE(holder.isHolding());
    expectBusy([&] { store->readSchedule(entry); }, entry.filename);
    EXPECT_EQ(readFileBytes(schedulePath).size(), 440);
}

// A store that may wait (the terminal program's) reads once the other program lets go, and
// gives up with the same message once its wait has passed.
TEST_F(ExclusiveOpenTest, WaitingStoreReadsOnceTheFileIsFreeAndGivesUpAfterItsWait) {
    using namespace std::chrono;
    {
        // Ten seconds leave ample room over the 200 ms hold, so a slow machine does not turn the
        // wait into a refusal.
        const ScheduleStore waiting(toPath(dir.path()), seconds(10));
        LockHolder holder(indexPath());
        ASSERT_TRUE(holder.isHolding());
        auto read = std::async(std::launch::async, [&] { return waiting.loadUsedSlots(); });
        QThread::msleep(200);
        // Waiting for zero time only polls the future: timeout means that the read has started no
        // result yet and is still blocked.
        EXPECT_EQ(read.wait_for(milliseconds(0)), std::future_status::timeout)
            << "read while the other program held the index";
        ASSERT_TRUE(holder.release());
        // get would rethrow a StoreError from the other thread, so reaching the size check also
        // shows that the read succeeded.
        EXPECT_EQ(read.get().size(), 1u);
    }
    const ScheduleStore waiting(toPath(dir.path()), milliseconds(300));
    LockHolder holder(dir.filePath(toQString(entry.filename)));
    ASSERT_TRUE(holder.isHolding());
    const auto start = steady_clock::now();
    expectBusy([&] { waiting.readSchedule(entry); }, entry.filename);
    // Only the lower bound is checked, because a loaded machine may take longer. steady_clock is
    // not moved by changes of the system time.
    EXPECT_GE(steady_clock::now() - start, milliseconds(300));
}

// Every write waits for a file that another program holds for a moment (as the terminal program
// does while it reads), even in a store whose reads do not wait, and then goes through.
TEST_F(ExclusiveOpenTest, EveryWriteWaitsForAFileHeldForAMoment) {
    using namespace std::chrono;
    struct Case {
        const char* what;
        bool holdsIndex; // else the schedule file
        std::function<void(const ScheduleStore&, ScheduleEntry&)> write;
    };
    const TDateTime day = EncodeDate(2027, 1, 14);
    // The order matters. Adding comes before deleting, so the index is never empty when the next
    // case picks its schedule, and the delete takes the original one.
    const Case cases[] = {
        {"rename", true,
         [](const ScheduleStore& s, ScheduleEntry& e) { s.renameSchedule(e, "другое"); }},
        {"mode rename", false,
         [](const ScheduleStore& s, ScheduleEntry& e) { s.renameMode(e, 1, "другой"); }},
        {"recolour", false,
         [](const ScheduleStore& s, ScheduleEntry& e) { s.recolorMode(e, 1, 0x123456); }},
        {"day change", false,
         [day](const ScheduleStore& s, ScheduleEntry& e) { s.setDayChange(e, day, 1); }},
        {"add", true,
         [](const ScheduleStore& s, ScheduleEntry&) {
             s.AddSchedule("второе", oneDaySchedule(), [](const std::string&) {});
         }},
        {"delete", true, [](const ScheduleStore& s, ScheduleEntry& e) { s.freeSlot(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Listed afresh for each case, because the rename changes the name and a stale entry would
        // be refused for that reason instead of waiting.
        ScheduleEntry listed = store->loadUsedSlots().front();
        LockHolder holder(c.holdsIndex ? indexPath() : dir.filePath(toQString(listed.filename)));
        ASSERT_TRUE(holder.isHolding());
        auto write = std::async(std::launch::async, [&] { c.write(*store, listed); });
        QThread::msleep(200);
        EXPECT_EQ(write.wait_for(milliseconds(0)), std::future_status::timeout)
            << "did not wait for the other program";
        ASSERT_TRUE(holder.release());
        // get rethrows whatever the write threw, so a write that gave up waiting fails here.
        EXPECT_NO_THROW(write.get());
    }
    // Only the schedule added in the fifth case remains, which shows that both the add and the
    // delete really took effect after their waits.
    const std::vector<ScheduleEntry> left = store->loadUsedSlots();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "второе");
}
