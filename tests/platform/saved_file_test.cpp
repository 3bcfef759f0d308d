#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <platform/platform_error.h>
#include <platform/qt_text.h>
#include <platform/saved_file.h>
#include <store/system_errors.h>
#include <support/print_qstring.h>
#include <support/small_filesystem.h>
#include <support/test_files.h>

namespace {

// Writers such as the PDF and PNG ones hand their bytes over in many small pieces.
constexpr qint64 kPieceBytes = 1000;

QByteArray someBytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 k = 0; k < size; ++k)
        bytes[k] = static_cast<char>('a' + k % 26);
    return bytes;
}

void writeInPieces(QIODevice& device, const QByteArray& bytes) {
    for (qint64 at = 0; at < bytes.size(); at += kPieceBytes)
        device.write(bytes.mid(at, kPieceBytes));
}

class SaveOnASmallDisk : public ::testing::TestWithParam<FullDiskCase> {};

// The new file is there whole, or the older one stays as it was, with the message naming the
// file and no temporary file beside it.
TEST_P(SaveOnASmallDisk, WritesTheWholeFileOrLeavesTheOlderOne) {
    SmallFilesystem disk(kSmallDiskKilobytes);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNotMounted().toStdString();
    const QString target = disk.filePath(QStringLiteral("год.pdf"));
    const QByteArray older(6000, 'o');
    writeFileBytes(target, older);
    disk.leaveFree(GetParam().freeBytes);
    const QDir folder(disk.path());
    const QStringList entriesBefore = folder.entryList(QDir::AllEntries | QDir::Hidden);
    const QByteArray bytes = someBytes(GetParam().fileBytes);

    QString failure;
    try {
        saveWhole(target, [&](QIODevice& device) { writeInPieces(device, bytes); });
    } catch (const PlatformError& error) {
        failure = QString::fromUtf8(error.what());
    }

    if (GetParam().fits) {
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(readFileBytes(target), bytes);
        return;
    }
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Не удалось сохранить файл «%1»").arg(target)))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(toQString(systemErrorText(ENOSPC)))) << failure.toStdString();
    EXPECT_TRUE(readFileBytes(target) == older) << readFileBytes(target).size() << " bytes now";
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveOnASmallDisk, ::testing::ValuesIn(fullDiskCases()));

// A name that is a link names the file the user keeps elsewhere: that file gets the bytes, and
// the link stays.
TEST(SaveWhole, ThroughALinkReplacesTheLinkedFile) {
    const QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("год.pdf"));
    const QString link = folder.filePath(QStringLiteral("ссылка.pdf"));
    writeFileBytes(kept, "old");
    ASSERT_TRUE(QFile::link(kept, link));
    saveWhole(link, QByteArray("new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFileBytes(kept), QByteArray("new"));
}

} // namespace

// A schedule's name gives a file name that no file system refuses and that hides nothing.
TEST(FileBaseName, KeepsNoSeparatorControlOrLeadingDot) {
    const struct {
        QString name;
        QString base;
    } cases[] = {
        {QStringLiteral("Бригада 1"), QStringLiteral("Бригада 1")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i")},
        {QStringLiteral("смена\nночь\x7f"), QStringLiteral("смена_ночь_")},
        {QStringLiteral(" . .скрытое "), QStringLiteral("скрытое")},
        {QStringLiteral(".."), QStringLiteral("raspisanie")},
        {QStringLiteral("   "), QStringLiteral("raspisanie")},
        {QStringLiteral("1.5 смены."), QStringLiteral("1.5 смены.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileBaseNameOf(c.name), c.base) << c.name.toStdString();
}
