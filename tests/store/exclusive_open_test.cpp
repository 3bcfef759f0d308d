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
        store.emplace(QDir(dir.path()));
        store->CheckIndexFile([](const QString&) {});
        entry = *store->ClaimSlot(QStringLiteral("смена"));
        rasprec record;
        record.startdate = 0;
        record.cyclelen = 1;
        record.cycle[0] = 1;
        record.modecount = 1;
        store->WriteSchedule(entry, record);
    }

    void expectBusy(const std::function<void()>& operation, const QString& fileName) const {
        try {
            operation();
            ADD_FAILURE() << "opened a file that another process holds";
        } catch (const StoreError& error) {
            EXPECT_TRUE(error.message().contains('"' + fileName + '"')) << error.what();
            EXPECT_TRUE(error.message().contains(QStringLiteral("занят"))) << error.what();
        }
    }

    QTemporaryDir dir;
    std::optional<ScheduleStore> store;
    ScheduleEntry entry;
};

} // namespace

TEST_F(ExclusiveOpenTest, IndexHeldByAnotherProcessIsNeitherReadNorWritten) {
    const QByteArray before = ReadFileBytes(store->indexPath());
    backdate(store->indexPath());
    {
        LockHolder holder(store->indexPath());
        ASSERT_TRUE(holder.isHolding());
        std::vector<QString> messages;
        const QString index = QStringLiteral("rasps.skd");
        expectBusy([&] { store->CheckIndexFile([&](const QString& m) { messages.push_back(m); }); },
                   index);
        expectBusy([&] { store->HasFreeSlot(); }, index);
        expectBusy([&] { store->LoadUsedSlots(); }, index);
        expectBusy([&] { store->ClaimSlot(QStringLiteral("другое")); }, index);
        expectBusy([&] { store->FreeSlot(entry); }, index);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(ReadFileBytes(store->indexPath()), before);
        EXPECT_FALSE(writtenSinceBackdated(store->indexPath()));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(entry.filename)))
            << "a delete that cannot reach the index leaves the schedule file";
    }
    EXPECT_EQ(store->LoadUsedSlots().size(), 1u) << "the index is free again after the holder";
}

TEST_F(ExclusiveOpenTest, ScheduleFileHeldByAnotherProcessCannotBeRead) {
    LockHolder holder(dir.filePath(entry.filename));
    ASSERT_TRUE(holder.isHolding());
    expectBusy([&] { store->ReadSchedule(entry); }, entry.filename);
    expectBusy([&] { store->WriteSchedule(entry, rasprec{}); }, entry.filename);
    EXPECT_EQ(ReadFileBytes(dir.filePath(entry.filename)).size(), 440);
}
