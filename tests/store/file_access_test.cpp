/*
 * Checks how a file is opened, locked and read through a FileDescriptor, against real files. The
 * fixture writes files into a temporary folder and opens them with openForReading; the tests then
 * ask the kernel which descriptors are still open, compete with a LockHolder for a lock, or
 * compare what readWhole gives with the known bytes. The last test reads from /proc instead.
 */
#include "store/file_access.h"
#include "store_test_support.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <support/lock_holder.h>
#include <thread>
#include <unistd.h>

namespace {

// F_GETFD reads the descriptor's flags and changes nothing. A closed number may be given out again
// by the next open, so ask before another file is opened.
bool isOpenDescriptor(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

class FileAccessTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::filesystem::path file(const char* name, const QByteArray& bytes) const {
        const QString path = dir.filePath(QString::fromUtf8(name));
        writeFileBytes(path, bytes);
        return toPath(path);
    }

    static FileDescriptor openForReading(const std::filesystem::path& path) {
        return openRegularFile(path, O_RDONLY, kReadAction);
    }

    QTemporaryDir dir;
};

} // namespace

// A descriptor is closed exactly once: by its last owner, or when a new one takes its place.
TEST_F(FileAccessTest, DescriptorIsClosedByItsLastOwnerAlone) {
    const std::filesystem::path path = file("a", "a");
    int first = -1;
    {
        FileDescriptor owner = openForReading(path);
        first = owner.get();
        FileDescriptor moved(std::move(owner));
        EXPECT_FALSE(owner.isOpen());
        EXPECT_TRUE(isOpenDescriptor(first)) << "a moved-from owner closed what it gave away";
        // The new file is opened before the assignment drops the old descriptor, so it gets a
        // different number. Otherwise the check on `first` could find the new file under the old
        // number.
        moved = openForReading(path);
        EXPECT_FALSE(isOpenDescriptor(first)) << "a replaced descriptor stayed open";
        EXPECT_TRUE(moved.isOpen());
        const int second = moved.get();
        moved = FileDescriptor();
        EXPECT_FALSE(isOpenDescriptor(second));
    }
}

TEST_F(FileAccessTest, LinkIsOpenedOnlyWhereLinksAreFollowed) {
    const std::filesystem::path target = file("target", "x");
    const std::filesystem::path link = toPath(dir.filePath(QStringLiteral("link")));
    std::filesystem::create_symlink(target, link);
    // Cleared so that an ELOOP seen below comes from this open and not from an earlier call.
    errno = 0;
    EXPECT_FALSE(openRegularFile(link, O_RDONLY, kReadAction).isOpen());
    EXPECT_EQ(errno, ELOOP);
    const FileDescriptor followed = openRegularFile(link, O_RDONLY, kReadAction, Links::Followed);
    ASSERT_TRUE(followed.isOpen());
    EXPECT_EQ(readWhole(followed, 10, link), std::vector<std::uint8_t>{'x'});
}

TEST_F(FileAccessTest, LockIsTriedOnceWithoutALimitAndWaitedForWithinOne) {
    using namespace std::chrono;
    const std::filesystem::path path = file("held", "h");
    LockHolder holder(fromPath(path));
    ASSERT_TRUE(holder.isHolding());
    const FileDescriptor waiter = openForReading(path);
    EXPECT_EQ(lockWithin(waiter, milliseconds::zero()), EWOULDBLOCK);
    const auto start = steady_clock::now();
    EXPECT_EQ(lockWithin(waiter, milliseconds(50)), EWOULDBLOCK);
    EXPECT_GE(steady_clock::now() - start, milliseconds(50)) << "gave up before its limit";

    // If an assertion below ends the test early, the future's destructor still waits for the task.
    // `waiter` is declared before it and so outlives the task that uses it by reference.
    auto waited = std::async(std::launch::async, [&] { return lockWithin(waiter, seconds(10)); });
    std::this_thread::sleep_for(milliseconds(30));
    ASSERT_TRUE(holder.release());
    EXPECT_EQ(waited.get(), 0) << "did not take the lock its holder let go of";
    // This is a second open of the file in the same process, and it must be refused too: the lock
    // belongs to the open file, not to the process.
    EXPECT_EQ(lockWithin(openForReading(path), milliseconds::zero()), EWOULDBLOCK)
        << "the waiter does not hold the lock it took";
}

// The reader starts at the file's start wherever the descriptor stands, and stops at the limit.
TEST_F(FileAccessTest, WholeFileIsReadFromItsStartUpToTheLimit) {
    struct Case {
        QByteArray content;
        std::size_t maxBytes;
        QByteArray expected;
    };
    const QByteArray longer(70000, 'z');
    const Case cases[] = {
        {"", 10, ""},
        {"abc", 10, "abc"},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {"abc", 0, ""},
        {longer, 70001, longer},
        {longer, 65537, longer.left(65537)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.content.size()) + " bytes, limit " +
                     std::to_string(c.maxBytes));
        const std::filesystem::path path = file("read", c.content);
        const FileDescriptor opened = openForReading(path);
        ASSERT_TRUE(opened.isOpen());
        ::lseek(opened.get(), 0, SEEK_END);
        // The descriptor now stands at the end, so a reader that went on from there would return
        // nothing. A limit below the size cuts the content and is no error: "abcd" with limit 3
        // gives "abc".
        const std::vector<std::uint8_t> bytes = readWhole(opened, c.maxBytes, path);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())),
                  c.expected);
    }
}

// A file may be longer than its size says (as files of /proc, which give 0): the reader reads on
// past the size, up to the limit.
TEST_F(FileAccessTest, FileLongerThanItsSizeSaysIsReadWhole) {
    const std::filesystem::path path = "/proc/self/cmdline";
    std::ifstream stream(path, std::ios::binary);
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(stream), {}};
    // The length is tested first: without /proc, `expected` is empty and file_size, which would
    // throw, is not called. Two bytes are needed so that a limit one below the length still leaves
    // something to read.
    if (expected.size() < 2 || std::filesystem::file_size(path) != 0)
        GTEST_SKIP() << "no /proc file whose size is 0";
    const FileDescriptor opened = openForReading(path);
    ASSERT_TRUE(opened.isOpen());
    EXPECT_EQ(readWhole(opened, expected.size() + 100, path), expected);
    EXPECT_EQ(readWhole(opened, expected.size() - 1, path),
              std::vector<std::uint8_t>(expected.begin(), expected.end() - 1));
}
