#include "file_access.h"

#include "system_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::string_view kTemporaryAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryRandomLength = 6;
constexpr int kTemporaryNameAttempts = 100;
constexpr std::chrono::milliseconds kLockRetryPause{2};

int openFlags(ExclusiveFile::Mode mode) {
    switch (mode) {
    case ExclusiveFile::Mode::Read:
        return O_RDONLY;
    case ExclusiveFile::Mode::ReadWrite:
    case ExclusiveFile::Mode::ReadWriteOrRead:
        return O_RDWR;
    case ExclusiveFile::Mode::Create:
        return O_RDWR | O_CREAT; // emptied only once the lock is held
    }
    return O_RDONLY;
}

bool refusesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

void closeKeepingErrno(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
}

// No link is followed and no pipe is waited on: the open itself must not write, create, hang
// or reach outside, and only then is the file checked to be a regular one.
int openRegularFile(const std::filesystem::path& path, int flags, const std::string& action) {
    const int fd =
        ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        closeKeepingErrno(fd);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw FileError(action, path, notRegularFileText(status.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The file's size and one byte more, so that a file longer than maxBytes is told; the buffer
// grows should the file be longer than its size said. Zeroing the whole limit (a quarter of a
// megabyte for a changes file) cost every short smena run more than reading the file.
std::size_t initialReadRoom(const struct stat& status, std::size_t maxBytes) {
    if (status.st_size < 0)
        return maxBytes;
    return std::min(maxBytes, static_cast<std::size_t>(status.st_size) + 1);
}

std::chrono::nanoseconds sinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

FileVersion versionOf(const struct stat& status) {
    return {.device = static_cast<std::uint64_t>(status.st_dev),
            .inode = static_cast<std::uint64_t>(status.st_ino),
            .size = static_cast<std::int64_t>(status.st_size),
            .modified = sinceEpoch(status.st_mtim),
            .changed = sinceEpoch(status.st_ctim)};
}

void writeWhole(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    ssize_t count;
    do {
        count = ::pwrite(fd, bytes.data(), bytes.size(), 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throwFileError("записать", path, errno);
    // A regular file takes fewer bytes than asked only when its disk is full.
    if (static_cast<std::size_t>(count) != bytes.size())
        throwFileError("записать", path, ENOSPC);
    if (::fsync(fd) != 0)
        throwFileError("записать", path, errno);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string randomSuffix() {
    static std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, kTemporaryAlphabet.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i)
        suffix += kTemporaryAlphabet[pick(device)];
    return suffix;
}

// The target's name of a temporary name made by ReplacementFile; empty for any other name.
std::string_view targetOfTemporary(std::string_view name) {
    if (name.size() < kTemporaryMarker.size() + kTemporaryRandomLength)
        return {};
    const std::size_t markerAt = name.size() - kTemporaryRandomLength - kTemporaryMarker.size();
    const std::string_view suffix = name.substr(markerAt + kTemporaryMarker.size());
    const bool random = std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return kTemporaryAlphabet.find(c) != std::string_view::npos;
    });
    if (!random || name.substr(markerAt, kTemporaryMarker.size()) != kTemporaryMarker)
        return {};
    return name.substr(0, markerAt);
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

FileError::FileError(const std::string& action, const std::filesystem::path& path,
                     std::string reason)
    : StoreError("Не удаётся " + action + " файл \"" + path.filename().string() + "\": " + reason +
                 "."),
      why(std::move(reason)) {}

void throwFileError(const std::string& action, const std::filesystem::path& path, int error) {
    throw FileError(action, path, systemErrorText(error));
}

ExclusiveFile::ExclusiveFile(std::filesystem::path path, Mode mode,
                             std::chrono::milliseconds busyWait)
    : filePath(std::move(path)) {
    const std::string action = mode == Mode::Create ? "создать" : "открыть";
    fd = openRegularFile(filePath, openFlags(mode), action);
    if (fd < 0 && mode == Mode::ReadWriteOrRead && refusesWriting(errno)) {
        writeRefusalError = errno;
        fd = openRegularFile(filePath, O_RDONLY, action);
    }
    if (fd < 0)
        throwFileError(action, filePath, errno);
    if (const int error = lockWithin(fd, busyWait); error != 0) {
        ::close(fd);
        throwFileError(action, filePath, error);
    }
    if (mode == Mode::Create && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        throwFileError(action, filePath, error);
    }
    created = mode == Mode::Create;
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : filePath(std::move(other.filePath)), fd(std::exchange(other.fd, -1)),
      writeRefusalError(other.writeRefusalError), created(other.created) {}

ExclusiveFile::~ExclusiveFile() {
    if (fd >= 0)
        ::close(fd);
}

std::vector<std::uint8_t> ExclusiveFile::read(std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes(maxBytes);
    ssize_t count;
    do {
        count = ::pread(fd, bytes.data(), maxBytes, 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throwFileError("прочитать", filePath, errno);
    bytes.resize(static_cast<std::size_t>(count));
    return bytes;
}

std::optional<std::string> ExclusiveFile::writeRefusal() const {
    if (writeRefusalError == 0)
        return std::nullopt;
    return FileError("записать", filePath, systemErrorText(writeRefusalError)).what();
}

void ExclusiveFile::write(std::span<const std::uint8_t> bytes) {
    if (const std::optional<std::string> refusal = writeRefusal())
        throw StoreError(*refusal);
    writeWhole(fd, bytes, filePath);
    if (std::exchange(created, false))
        syncFolder(folderOf(filePath));
}

ReplacementFile::ReplacementFile(std::filesystem::path target) : targetPath(std::move(target)) {
    struct stat replaced {};
    const bool keepsPermissions =
        ::lstat(targetPath.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameAttempts; ++attempt) {
        temporaryPath = targetPath;
        temporaryPath += std::string(kTemporaryMarker) + randomSuffix();
        // O_EXCL creates a new entry or fails; it never opens what a link points to.
        fd =
            ::open(temporaryPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            temporaryPath.clear();
            throwFileError("записать", targetPath, errno);
        }
    }
    if (fd < 0) {
        temporaryPath.clear();
        throwFileError("записать", targetPath, EEXIST);
    }
    if (keepsPermissions)
        ::fchmod(fd, replaced.st_mode & 07777);
}

ReplacementFile::~ReplacementFile() {
    if (fd >= 0)
        ::close(fd);
    if (!temporaryPath.empty())
        ::unlink(temporaryPath.c_str());
}

void ReplacementFile::write(std::span<const std::uint8_t> bytes) {
    writeWhole(fd, bytes, targetPath);
}

void ReplacementFile::commit() {
    if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
        throwFileError("записать", targetPath, errno);
    temporaryPath.clear();
    syncFolder(folderOf(targetPath));
}

std::optional<std::vector<std::uint8_t>> readReplacedFile(const std::filesystem::path& path,
                                                          std::size_t maxBytes) {
    std::optional<VersionedBytes> read = readReplacedFileVersion(path, maxBytes);
    if (!read)
        return std::nullopt;
    return std::move(read->bytes);
}

std::optional<VersionedBytes> readReplacedFileVersion(const std::filesystem::path& path,
                                                      std::size_t maxBytes) {
    const int fd = openRegularFile(path, O_RDONLY, "открыть");
    if (fd < 0 && errno == ENOENT)
        return std::nullopt;
    if (fd < 0)
        throwFileError("открыть", path, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        closeKeepingErrno(fd);
        throwFileError("прочитать", path, errno);
    }
    std::vector<std::uint8_t> bytes(initialReadRoom(status, maxBytes));
    std::size_t count = 0;
    while (count < maxBytes) {
        if (count == bytes.size())
            bytes.resize(std::min(maxBytes, bytes.size() * 2));
        const ssize_t got = ::read(fd, bytes.data() + count, bytes.size() - count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            closeKeepingErrno(fd);
            throwFileError("прочитать", path, errno);
        }
        if (got == 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(count);
    return VersionedBytes{std::move(bytes), versionOf(status)};
}

FolderLock::FolderLock(const std::filesystem::path& folder,
                       const std::filesystem::path& changedFile) {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwFileError("записать", changedFile, errno);
    const auto deadline = std::chrono::steady_clock::now() + kFolderLockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throwFileError("записать", changedFile, error);
        }
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

FolderLock::~FolderLock() {
    ::close(fd);
}

void syncFolder(const std::filesystem::path& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    ::fsync(dirFd);
    ::close(dirFd);
}

std::optional<FileVersion> fileVersion(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0)
        return versionOf(status);
    if (errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    throwFileError("открыть", path, errno);
}

bool fileExists(const std::filesystem::path& path) {
    struct stat status {};
    // Only "not there" counts as missing: a folder that cannot be searched hides nothing.
    return ::lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool removeFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0) {
        syncFolder(folderOf(path));
        return true;
    }
    if (errno == ENOENT)
        return false;
    throwFileError("удалить", path, errno);
}

bool setAside(const std::filesystem::path& path, const std::filesystem::path& aside) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return false;
    // A folder is never deleted, so it is not set aside either.
    if (S_ISDIR(status.st_mode))
        throwFileError("удалить", path, EISDIR);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        throwFileError("удалить", path, errno);
    syncFolder(folderOf(path));
    return true;
}

// A temporary file that cannot be removed is left for the next time: it holds nothing of value.
void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::vector<std::string>& targetNames) {
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    bool removed = false;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view target = targetOfTemporary(entry->d_name);
        if (target.empty() ||
            std::find(targetNames.begin(), targetNames.end(), target) == targetNames.end())
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            removed = ::unlinkat(::dirfd(listing), entry->d_name, 0) == 0 || removed;
    }
    ::closedir(listing);
    if (removed)
        syncFolder(folder);
}
