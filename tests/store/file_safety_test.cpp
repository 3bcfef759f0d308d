/*
 * Puts a link, a folder, a pipe or a device where the store keeps one of its files and checks what
 * the store then does. The test parameter picks the intruder; a test plants it with putIntruder,
 * or is skipped where that fails, and runs store operations that must be refused or must replace
 * it. Everything happens under one temporary root: the store works in a subfolder, and a file
 * beside it is compared with its remembered bytes to show that nothing was written through a link.
 * A separate test at the end covers the texts of system errors.
 */
#include "store/file_access.h"
#include "store/schedule_store.h"
#include "store/store_error.h"
#include "store/system_errors.h"
#include "store_test_support.h"

#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// What may stand in a store file's place, put there by another user of the folder.
enum class Intruder { LinkToOutsideFile, DanglingLink, Folder, Pipe, Device };

// The result becomes part of a test's name, where the test library accepts letters, digits and
// underscores and wants the names distinct. Keep that in mind when adding an intruder.
const char* nameOf(Intruder intruder) {
    switch (intruder) {
    case Intruder::LinkToOutsideFile:
        return "LinkToOutsideFile";
    case Intruder::DanglingLink:
        return "DanglingLinkToOutside";
    case Intruder::Folder:
        return "Folder";
    case Intruder::Pipe:
        return "NamedPipe";
    case Intruder::Device:
        return "Device";
    }
    return "";
}

// A message the user can read: Russian apart from the file names it quotes.
bool isRussian(std::string text) {
    // Each pass cuts one quoted piece with both its quotes, so the search can start again from the
    // beginning and the loop ends. A quote without a partner takes the rest of the text with it.
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"')) {
        const std::size_t close = text.find('"', open + 1);
        text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    const bool latin = std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    // 0xD0 is the first UTF-8 byte of the Cyrillic letters from А to п, so an empty text or one of
    // digits and signs alone does not pass.
    return !latin && text.find("\xD0") != std::string::npos;
}

class FileSafetyTest : public testing::TestWithParam<Intruder> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("work")));
        store.emplace(toPath(work()));
        // The outside file is a sound schedule, so a store that followed a link to it would read
        // it without complaint and the test would notice.
        outsideBytes = toByteArray(writeRasprec(oneDaySchedule()));
        writeFileBytes(outside(), outsideBytes);
    }

    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString workFile(const char* name) const { return QDir(work()).filePath(QLatin1String(name)); }
    QString outside() const { return root.filePath(QStringLiteral("outside")); }
    // Stays absent throughout: it is the target of the dangling link, and its appearance means
    // that a write went through that link.
    QString nowhere() const { return root.filePath(QStringLiteral("nowhere")); }

    // False when this system does not let the intruder be made (a device needs privileges).
    bool putIntruder(const QString& path) const {
        // Kept in a variable because constData() points into it; the encoded link targets below
        // are temporaries that last until their call returns.
        const QByteArray name = QFile::encodeName(path);
        switch (GetParam()) {
        case Intruder::LinkToOutsideFile:
            return ::symlink(QFile::encodeName(outside()).constData(), name.constData()) == 0;
        case Intruder::DanglingLink:
            return ::symlink(QFile::encodeName(nowhere()).constData(), name.constData()) == 0;
        case Intruder::Folder:
            return QDir().mkdir(path);
        case Intruder::Pipe:
            // A plain blocking open of a pipe for reading waits for a writer, so a store that
            // tried it would hang here instead of failing.
            return ::mkfifo(name.constData(), 0644) == 0;
        case Intruder::Device:
            return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        }
        return false;
    }

    // Fails the test unless the operation is refused with a Russian message naming the file.
    static void expectRefused(const std::function<void()>& operation, const std::string& file) {
        // Another type of exception is not caught here and fails the test by leaving its body. The
        // name is looked for with its quotes, which is also what lets isRussian skip its Latin
        // letters.
        try {
            operation();
            ADD_FAILURE() << "the operation went through " << file;
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr('"' + file + '"'));
            EXPECT_TRUE(isRussian(error.what())) << error.what();
        }
    }

    void expectOutsideUntouched() const {
        EXPECT_EQ(readFileBytes(outside()), outsideBytes);
        EXPECT_FALSE(QFileInfo::exists(nowhere())) << "a file was created outside the folder";
    }

    QTemporaryDir root;
    std::optional<ScheduleStore> store;
    // What outside() must still hold at the end. A test that rewrites that file has to refresh
    // this too, or expectOutsideUntouched fails.
    QByteArray outsideBytes;
    std::vector<std::string> messages;
    ShowMessage recordMessage = [this](const std::string& text) { messages.push_back(text); };
};

} // namespace

TEST_P(FileSafetyTest, IndexIsNeitherReadNorWrittenThroughAnIntruder) {
    if (!putIntruder(workFile("rasps.skd")))
        GTEST_SKIP() << "cannot make " << nameOf(GetParam());
    // The outside file holds a sound index too, so that only the refusal keeps it unread.
    writeFileBytes(outside(), QByteArray(3390, '\0'));
    outsideBytes = readFileBytes(outside());
    // Built by hand, since no schedule can be saved while the index is refused.
    const ScheduleEntry entry{"смена", "rasp1.skd", 1};
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { store->CheckIndexFile(recordMessage); }, [&] { store->HasFreeSlot(); },
             [&] { store->loadUsedSlots(); },
             [&] { store->AddSchedule("смена", oneDaySchedule(), recordMessage); },
             [&] { store->freeSlot(entry); }})
        expectRefused(operation, "rasps.skd");
    EXPECT_TRUE(messages.empty()) << "not taken for a first run";
    expectOutsideUntouched();
    EXPECT_FALSE(QFileInfo::exists(workFile("rasp1.skd")));
}

TEST_P(FileSafetyTest, ScheduleFileIsNotReadThroughAnIntruderAndItsSlotCanBeDeleted) {
    // A real save comes first so that the index counts slot 1 as used. Its file is then removed to
    // free the name for the intruder.
    const ScheduleEntry entry = *store->AddSchedule("смена", oneDaySchedule(), recordMessage);
    ASSERT_TRUE(QFile::remove(workFile("rasp1.skd")));
    if (!putIntruder(workFile("rasp1.skd")))
        GTEST_SKIP() << "cannot make " << nameOf(GetParam());

    expectRefused([&] { store->readSchedule(entry); }, "rasp1.skd");
    // Not wrapped in expectRefused: the index itself is sound, so the check must pass although a
    // schedule file's place is taken.
    store->CheckIndexFile(recordMessage);
    if (GetParam() == Intruder::Folder) {
        // A folder is never deleted: the slot stays, with a message.
        expectRefused([&] { store->freeSlot(entry); }, "rasp1.skd");
        EXPECT_EQ(store->loadUsedSlots().size(), 1u);
    } else {
        store->freeSlot(entry);
        EXPECT_TRUE(store->loadUsedSlots().empty());
        // exists() follows links and is false for a dangling one, so a link left behind shows up
        // in isSymLink() alone.
        EXPECT_FALSE(QFileInfo::exists(workFile("rasp1.skd")) ||
                     QFileInfo(workFile("rasp1.skd")).isSymLink());
    }
    expectOutsideUntouched();
}

// A save takes the slot's file name whatever stands there, and writes only inside the folder.
TEST_P(FileSafetyTest, SaveIntoAFreeSlotWritesOnlyItsOwnFile) {
    store->CheckIndexFile(recordMessage);
    if (!putIntruder(workFile("rasp1.skd")))
        GTEST_SKIP() << "cannot make " << nameOf(GetParam());
    if (GetParam() == Intruder::Folder) {
        expectRefused([&] { store->AddSchedule("смена", oneDaySchedule(), recordMessage); },
                      "rasp1.skd");
        EXPECT_TRUE(store->loadUsedSlots().empty());
    } else {
        const auto entry = store->AddSchedule("смена", oneDaySchedule(), recordMessage);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->slot, 1);
        const QFileInfo saved(workFile("rasp1.skd"));
        // isFile() is also true for a link to a file, hence the second condition: the intruder
        // must have been replaced, not written through.
        EXPECT_TRUE(saved.isFile() && !saved.isSymLink());
        EXPECT_EQ(readFileBytes(saved.filePath()), toByteArray(writeRasprec(oneDaySchedule())));
    }
    expectOutsideUntouched();
    // QDir::System adds pipes, devices and broken links to the list, and Hidden adds names with a
    // leading dot. Expected are the index and the saved schedule, 2 in all; with a folder in the
    // way the save fails and the index alone is counted, since folders are not listed.
    EXPECT_EQ(QDir(work()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
              GetParam() == Intruder::Folder ? 1 : 2)
        << "no temporary file is left";
}

// The changes file follows the same rules, and a consent to replace a damaged one does not
// reach past them.
TEST_P(FileSafetyTest, ChangesFileIsNeitherReadNorWrittenThroughAnIntruder) {
    const ScheduleEntry entry = *store->AddSchedule("смена", oneDaySchedule(), recordMessage);
    if (!putIntruder(workFile("rasp1.chg")))
        GTEST_SKIP() << "cannot make " << nameOf(GetParam());
    const TDateTime day = EncodeDate(2027, 1, 14);
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { store->readChanges(entry, oneDaySchedule()); },
             [&] { store->setDayChange(entry, day, kNoMode); },
             [&] { store->setDayChanges(entry, day, day + 2, 1, DamagedChanges::Replace); }})
        expectRefused(operation, "rasp1.chg");
    expectOutsideUntouched();

    // Freeing a slot takes its changes file along. A link is deleted itself and its target must
    // stay, which is why the outside file is checked once more below; a folder makes the deletion
    // fail and the slot stay used.
    if (GetParam() == Intruder::Folder) {
        expectRefused([&] { store->freeSlot(entry); }, "rasp1.chg");
        EXPECT_EQ(store->loadUsedSlots().size(), 1u);
    } else {
        store->freeSlot(entry);
        EXPECT_TRUE(store->loadUsedSlots().empty());
        EXPECT_FALSE(QFileInfo::exists(workFile("rasp1.chg")) ||
                     QFileInfo(workFile("rasp1.chg")).isSymLink());
    }
    expectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(Intruders, FileSafetyTest,
                         testing::Values(Intruder::LinkToOutsideFile, Intruder::DanglingLink,
                                         Intruder::Folder, Intruder::Pipe, Intruder::Device),
                         [](const testing::TestParamInfo<Intruder>& info) {
                             return std::string(nameOf(info.param));
                         });

TEST(SystemErrorTexts, EveryErrorIsToldInRussianAndAnUnknownOneByItsNumber) {
    // Zero is left out because it means no error. Numbers without a text of their own are covered
    // as well: their fallback must be Russian too.
    for (int error = 1; error < 134; ++error)
        EXPECT_TRUE(isRussian(systemErrorText(error))) << error << ": " << systemErrorText(error);
    EXPECT_EQ(systemErrorText(EROFS), "диск доступен только для чтения");
    EXPECT_EQ(systemErrorText(ENOSPC), "на диске нет места");
    EXPECT_EQ(systemErrorText(EWOULDBLOCK), "файл занят другой программой");
    EXPECT_THAT(systemErrorText(EINVAL), HasSubstr(std::to_string(EINVAL)));
}
