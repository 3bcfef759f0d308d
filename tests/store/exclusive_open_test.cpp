#include "store/file_access.h"
#include "store/schedule_store.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <QFileInfo>
#include <functional>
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
    const QByteArray before = ReadFileBytes(indexPath());
    backdate(indexPath());
    {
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
        EXPECT_EQ(ReadFileBytes(indexPath()), before);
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
    EXPECT_EQ(ReadFileBytes(schedulePath).size(), 440);
}
