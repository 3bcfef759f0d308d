#include "store/file_access.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/system_errors.h"
#include "store_test_support.h"

#include <cerrno>
#include <support/small_filesystem.h>

namespace {

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
}

class ReplacementOnASmallDisk : public ::testing::TestWithParam<FullDiskCase> {};

// The store writes each file in one call; a disk that takes only part of it fails the write
// and leaves the older file, with no temporary file beside it.
TEST_P(ReplacementOnASmallDisk, IsWholeOrLeavesTheOlderFile) {
    SmallFilesystem disk(kSmallDiskKilobytes);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNotMounted().toStdString();
    const QString target = disk.filePath(QStringLiteral("rasp1.chg"));
    const QByteArray older(6000, 'o');
    writeFileBytes(target, older);
    disk.leaveFree(GetParam().freeBytes);
    const QStringList entriesBefore = entriesOf(disk.path());
    const QByteArray bytes(GetParam().fileBytes, 'n');

    std::string failure;
    try {
        ReplacementFile replacement(toPath(target));
        replacement.write(asBytes(bytes));
        replacement.commit();
    } catch (const StoreError& error) {
        failure = error.what();
    }

    if (GetParam().fits) {
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(readFileBytes(target) == bytes);
        return;
    }
    EXPECT_THAT(failure, HasSubstr(systemErrorText(ENOSPC)));
    EXPECT_TRUE(readFileBytes(target) == older) << readFileBytes(target).size() << " bytes now";
    EXPECT_EQ(entriesOf(disk.path()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplacementOnASmallDisk, ::testing::ValuesIn(fullDiskCases()));

// The settings file keeps every line of other programs, so a write may need more room than the
// disk has: the file stays as it was and the failure is told.
TEST(SettingsOnAFullDisk, WriteFailsAndKeepsTheFile) {
    SmallFilesystem disk(kSmallDiskKilobytes);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNotMounted().toStdString();
    const SettingsFile settings(
        Settings::filePathFor(QFile::encodeName(disk.path()).constData(), nullptr));
    const QString folder = disk.filePath(QStringLiteral("Pelvarix"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("smenograd.conf"));
    const QByteArray older =
        "[other]\nnotes=" + QByteArray(6000, 'x') + "\n[novoplan]\nnovoplan=1\n";
    writeFileBytes(file, older);
    disk.leaveFree(kSmallDiskBlock);
    const QStringList entriesBefore = entriesOf(folder);

    EXPECT_THROW(settings.setHandshake(Settings::HandshakeStep::SavedAndClosed), StoreError);
    EXPECT_TRUE(readFileBytes(file) == older) << readFileBytes(file).size() << " bytes now";
    EXPECT_EQ(entriesOf(folder), entriesBefore);
    EXPECT_EQ(settings.handshake(), 1);
}

} // namespace
