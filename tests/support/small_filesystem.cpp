/*
 * Gives tests a tiny filesystem that a helper process mounts, and fills it up to a chosen number
 * of free bytes. The constructor waits for the helper's first line and then sets either the
 * mounted path or the reason for the failure. The mount lasts as long as the helper, which the
 * destructor ends by closing its input.
 */
#include "small_filesystem.h"

#include "test_files.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace {

constexpr int kWaitMs = 10000;
const QString kFillerName = QStringLiteral("заполнение");

} // namespace

SmallFilesystem::SmallFilesystem(int kilobytes) {
    holder.start(QStringLiteral(SMALL_FILESYSTEM), {mountPoint.path(), QString::number(kilobytes)});
    while (!holder.canReadLine() && holder.waitForReadyRead(kWaitMs)) {
    }
    const QByteArray line = holder.readLine().trimmed();
    if (line != "mounted") {
        // No line means that the helper did not start, ended early or stayed silent, so the text
        // comes from QProcess.
        failure = line.isEmpty() ? holder.errorString() : QString::fromLocal8Bit(line);
        return;
    }
    mountedPath = QStringLiteral("/proc/%1/root%2").arg(holder.processId()).arg(mountPoint.path());
}

SmallFilesystem::~SmallFilesystem() {
    if (holder.state() == QProcess::NotRunning)
        return;
    holder.closeWriteChannel();
    if (!holder.waitForFinished(kWaitMs))
        holder.kill();
}

QString SmallFilesystem::filePath(const QString& name) const {
    return QDir(mountedPath).filePath(name);
}

qint64 SmallFilesystem::freeBytes() const {
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(mountedPath).constData(), &status) != 0) {
        ADD_FAILURE() << "cannot look at " << mountedPath.toStdString();
        return 0;
    }
    // f_bavail counts units of f_frsize bytes.
    return static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
}

void SmallFilesystem::leaveFree(qint64 bytes) {
    // Files take whole blocks, so bytes must be a multiple of the block: asking for 100 would
    // leave 0 and fail the check below.
    writeFileBytes(filePath(kFillerName), QByteArray(freeBytes() - bytes, 'f'));
    EXPECT_EQ(freeBytes(), bytes) << "the filler left a different room";
}

std::vector<FullDiskCase> fullDiskCases() {
    // Two free blocks are 8192 bytes, so 8193 and 8249 both need a third.
    constexpr qint64 block = kSmallDiskBlock;
    return {{"under a block on a full disk", 0, 100, false},
            {"under a block", 2 * block, 100, true},
            {"exactly the free blocks", 2 * block, 2 * block, true},
            {"a byte past the free blocks", 2 * block, 2 * block + 1, false},
            {"a few blocks past the free space", 2 * block, 8249, false},
            {"many times the free space", 2 * block, 40000, false}};
}
