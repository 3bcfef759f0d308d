#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <platform/recent_folder.h>
#include <support/environment_variable.h>
#include <support/print_qstring.h>
#include <support/test_files.h>

namespace {

// A home and a settings folder of the test's own, so that the documents folder is what the
// test makes it.
class RecentFolderTest : public ::testing::Test {
protected:
    QString inHome(const QString& name) const {
        return name.isEmpty() ? home : QDir(home).filePath(name);
    }
    void nameDocumentsFolder(const QString& name) const {
        QDir().mkpath(configFolder);
        writeFileBytes(QDir(configFolder).filePath(QStringLiteral("user-dirs.dirs")),
                       "XDG_DOCUMENTS_DIR=\"$HOME/" + name.toUtf8() + "\"\n");
    }

    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString configFolder = dir.filePath(QStringLiteral("config"));
    ScopedEnvironmentVariable homeVariable{"HOME", QFile::encodeName(home)};
    ScopedEnvironmentVariable configVariable{"XDG_CONFIG_HOME", QFile::encodeName(configFolder)};
};

struct FirstFolderCase {
    const char* label;
    const char* namedDocuments; // in user-dirs.dirs, or nullptr for none
    const char* made;           // the folder made in the home folder, or nullptr
    const char* expected;       // in the home folder; "" for the home folder itself
};

void PrintTo(const FirstFolderCase& row, std::ostream* out) {
    *out << row.label;
}

class FirstFolder : public RecentFolderTest,
                    public ::testing::WithParamInterface<FirstFolderCase> {};

// Before any choice the dialogs start in the documents folder the desktop names, and in the
// home folder when there is none on the disk.
TEST_P(FirstFolder, IsTheDocumentsFolderOrElseHome) {
    const FirstFolderCase& row = GetParam();
    ASSERT_TRUE(QDir().mkpath(home));
    if (row.namedDocuments)
        nameDocumentsFolder(QString::fromUtf8(row.namedDocuments));
    if (row.made) {
        ASSERT_TRUE(QDir(home).mkdir(QString::fromUtf8(row.made)));
    }
    EXPECT_EQ(RecentFolder().path(), inHome(QString::fromUtf8(row.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstFolder,
    ::testing::Values(FirstFolderCase{"Documents", nullptr, "Documents", "Documents"},
                      FirstFolderCase{"named", "Документы", "Документы", "Документы"},
                      FirstFolderCase{"named but missing", "Документы", "Documents", ""},
                      FirstFolderCase{"none", nullptr, nullptr, ""}));

// The folder of the file last chosen, while it exists; a cancelled dialog changes nothing.
TEST_F(RecentFolderTest, FollowsTheLastChosenFileWhileItsFolderExists) {
    const QString documents = inHome(QStringLiteral("Documents"));
    const QString chosen = dir.filePath(QStringLiteral("выгрузка"));
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(chosen));
    RecentFolder folder;

    folder.remember(QDir(chosen).filePath(QStringLiteral("год.pdf")));
    EXPECT_EQ(folder.path(), chosen);
    folder.remember(QString());
    EXPECT_EQ(folder.path(), chosen);
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    EXPECT_EQ(folder.path(), documents);
}

} // namespace
