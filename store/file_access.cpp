#include "file_access.h"

#include "store_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

std::string reasonOf(int error) {
    switch (error) {
    case ENOENT:
        return "файл не найден";
    case EACCES:
    case EPERM:
        return "нет доступа";
    case EWOULDBLOCK:
        return "файл занят другой программой";
    case EISDIR:
        return "это папка, а не файл";
    case ENOSPC:
        return "на диске нет места";
    default:
        return std::strerror(error);
    }
}

[[noreturn]] void fail(const std::string& action, const std::filesystem::path& path, int error) {
    throw StoreError("Не удаётся " + action + " файл \"" + path.filename().string() +
                     "\": " + reasonOf(error) + ".");
}

int openFlags(ExclusiveFile::Mode mode) {
    switch (mode) {
    case ExclusiveFile::Mode::Read:
        return O_RDONLY;
    case ExclusiveFile::Mode::ReadWrite:
        return O_RDWR;
    case ExclusiveFile::Mode::Create:
        return O_RDWR | O_CREAT; // emptied only once the lock is held
    }
    return O_RDONLY;
}

// A new or removed directory entry is on disk only once its directory is flushed.
void syncDirectoryOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::absolute(path, error).parent_path();
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    ::fsync(dirFd);
    ::close(dirFd);
}

// Takes the lock; while another program holds it, tries again until busyWait has passed.
// Returns 0 or the error of the last try.
int lockWithin(int fd, std::chrono::milliseconds busyWait) {
    constexpr auto kRetryPause = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + busyWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) ||
            std::chrono::steady_clock::now() >= deadline)
            return error;
        std::this_thread::sleep_for(kRetryPause);
    }
    return 0;
}

} // namespace

ExclusiveFile::ExclusiveFile(std::filesystem::path path, Mode mode,
                             std::chrono::milliseconds busyWait)
    : filePath(std::move(path)) {
    const std::string action = mode == Mode::Create ? "создать" : "открыть";
    fd = ::open(filePath.c_str(), openFlags(mode) | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(action, filePath, errno);
    if (const int error = lockWithin(fd, busyWait); error != 0) {
        ::close(fd);
        fail(action, filePath, error);
    }
    if (mode == Mode::Create && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        fail(action, filePath, error);
    }
}

ExclusiveFile::~ExclusiveFile() {
    ::close(fd);
}

std::vector<std::uint8_t> ExclusiveFile::read(std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes(maxBytes);
    ssize_t count;
    do {
        count = ::pread(fd, bytes.data(), maxBytes, 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        fail("прочитать", filePath, errno);
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

void ExclusiveFile::writeAtStart(std::span<const std::uint8_t> bytes) {
    ssize_t count;
    do {
        count = ::pwrite(fd, bytes.data(), bytes.size(), 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        fail("записать", filePath, errno);
    if (static_cast<std::size_t>(count) != bytes.size())
        fail("записать", filePath, ENOSPC);
    if (::fsync(fd) != 0)
        fail("записать", filePath, errno);
    syncDirectoryOf(filePath);
}

bool fileExists(const std::filesystem::path& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

bool removeDurably(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0)
        return false;
    syncDirectoryOf(path);
    return true;
}
