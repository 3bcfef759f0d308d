/*
 * Opens, locks, reads, replaces and removes files, and turns failures into errors that name the
 * file. ExclusiveFile works on a file in place under a flock. ReplacementFile fills a temporary
 * file beside its target and renames it over the target on commit, so that readReplacedFile finds
 * either the old content or the new without a lock. FolderLock lets writers of one folder take
 * turns. FileDescriptor closes what they open and keeps errno while doing so, which the error
 * reports depend on.
 */
#include "file_access.h"

#include "system_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// A temporary name is the target's name, this marker and the random characters, as in
// plan.tmp-a1B2c3. ReplacementFile builds it and targetOfTemporary takes it apart, so a change to
// its form has to reach both.
constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::string_view kTemporaryAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryRandomLength = 6;
constexpr int kTemporaryNameAttempts = 100;
// Short against the waits, so that a waiter takes a freed lock soon after its holder lets go.
constexpr std::chrono::milliseconds kLockRetryPause{2};
constexpr const char* kOpenAction = "открыть";
constexpr const char* kCreateAction = "создать";
constexpr const char* kDeleteAction = "удалить";

// ReadWriteOrRead first asks for writing as well; the ExclusiveFile constructor falls back to
// reading.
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

// Errors after which opening the same file just for reading may still succeed: missing permission
// or a file system mounted read-only.
bool refusesWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The file's size and one byte more, so that a file longer than maxBytes is told; the buffer
// grows should the file be longer than its size said. Zeroing the whole limit (a quarter of a
// megabyte for a changes file) cost every short smena run more than reading the file.
std::size_t initialReadRoom(const FileDescriptor& file, std::size_t maxBytes) {
    struct stat status {};
    // A size that cannot be had is no error here: the buffer takes the whole limit instead.
    if (::fstat(file.get(), &status) != 0 || status.st_size < 0)
        return maxBytes;
    return std::min(maxBytes, static_cast<std::size_t>(status.st_size) + 1);
}

std::chrono::nanoseconds sinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// Device and inode tell a file renamed into place from the one it replaced, even at equal size.
// The change time moves even when a program sets the modification time back.
FileVersion versionOf(const struct stat& status) {
    return {.device = static_cast<std::uint64_t>(status.st_dev),
            .inode = static_cast<std::uint64_t>(status.st_ino),
            .size = static_cast<std::int64_t>(status.st_size),
            .modified = sinceEpoch(status.st_mtim),
            .changed = sinceEpoch(status.st_ctim)};
}

// Writes from offset 0 and never shortens the file: older bytes past the new ones stay.
void writeWhole(const FileDescriptor& file, std::span<const std::uint8_t> bytes,
                const std::filesystem::path& path) {
    ssize_t count;
    do {
        count = ::pwrite(file.get(), bytes.data(), bytes.size(), 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throwFileError(kWriteAction, path, errno);
    // A regular file takes fewer bytes than asked only when its disk is full.
    if (static_cast<std::size_t>(count) != bytes.size())
        throwFileError(kWriteAction, path, ENOSPC);
    // Flushed before returning, so that a replacement's content is on disk before commit gives it
    // the target's name.
    if (::fsync(file.get()) != 0)
        throwFileError(kWriteAction, path, errno);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    // A bare file name has an empty parent path, which cannot be opened; "." stands for the
    // current folder.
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
    // Counted from the end, so that a target whose own name contains the marker is still found.
    // plan.tmp-a1B2c3 has 15 characters, and 15 − 6 − 5 = 4 leaves plan.
    const std::size_t markerAt = name.size() - kTemporaryRandomLength - kTemporaryMarker.size();
    const std::string_view suffix = name.substr(markerAt + kTemporaryMarker.size());
    const bool random = std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return kTemporaryAlphabet.find(c) != std::string_view::npos;
    });
    if (!random || name.substr(markerAt, kTemporaryMarker.size()) != kTemporaryMarker)
        return {};
    return name.substr(0, markerAt);
}

FileDescriptor openFolder(const std::filesystem::path& folder) {
    return FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A new, renamed or removed directory entry is on disk only once its folder is flushed.
void syncFolder(const std::filesystem::path& folder) {
    // A folder that cannot be opened or flushed is passed over, as its entry has already changed
    // by this time.
    const FileDescriptor opened = openFolder(folder);
    if (opened.isOpen())
        ::fsync(opened.get());
}

} // namespace

// The message shows the file name without its folder; the reason is also kept by itself.
FileError::FileError(const std::string& action, const std::filesystem::path& path,
                     std::string reason)
    : StoreError("Не удаётся " + action + " файл \"" + path.filename().string() + "\": " + reason +
                 "."),
      why(std::move(reason)) {}

void throwFileError(const std::string& action, const std::filesystem::path& path, int error) {
    throw FileError(action, path, systemErrorText(error));
}

FileDescriptor::~FileDescriptor() {
    if (fd < 0)
        return;
    // Closing may change errno, yet callers read it after a descriptor has gone out of scope, as
    // when openRegularFile gives up after a failed fstat.
    const int error = errno;
    ::close(fd);
    errno = error;
}

// The source is left with −1, so its destructor closes nothing.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

// The descriptor held before closes with the one taken over; a move to itself keeps it.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    FileDescriptor taken(std::move(other));
    std::swap(fd, taken.fd);
    return *this;
}

// No link is followed (unless allowed) and no pipe is waited on: the open itself must not write,
// create, hang or reach outside, and only then is the file checked to be a regular one.
FileDescriptor openRegularFile(const std::filesystem::path& path, int flags,
                               const std::string& action, Links links) {
    // O_NOFOLLOW refuses a link only as the last part of the path; folders on the way may still be
    // links.
    const int linkFlag = links == Links::Refused ? O_NOFOLLOW : 0;
    FileDescriptor file(
        ::open(path.c_str(), flags | linkFlag | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    // Returned closed, with errno set, since callers treat some errors as normal: a missing file,
    // or one that may only be read.
    if (!file.isOpen())
        return file;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return FileDescriptor();
    // Thrown, unlike the failures above, because no errno describes it to the caller.
    if (!S_ISREG(status.st_mode))
        throw FileError(action, path, notRegularFileText(status.st_mode));
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

// Returns 0 once the lock is held, otherwise the errno of the last try. A limit of zero tries
// exactly once.
int lockWithin(const FileDescriptor& file, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const auto left = deadline - std::chrono::steady_clock::now();
        if ((error != EWOULDBLOCK && error != EINTR) || left <= left.zero())
            return error;
        // Never sleeps past the deadline by intent, so the last try comes right at the end of the
        // wait.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kLockRetryPause, left));
    }
    return 0;
}

std::vector<std::uint8_t> readWhole(const FileDescriptor& file, std::size_t maxBytes,
                                    const std::filesystem::path& path, const std::string& action) {
    std::vector<std::uint8_t> bytes(initialReadRoom(file, maxBytes));
    std::size_t count = 0;
    // A file of 120 bytes gets a buffer of 121: the first read fills 120, the second finds the end
    // in the spare byte, and the buffer need not grow.
    while (count < maxBytes) {
        // The buffer holds at least one byte whenever this loop runs, so doubling it always makes
        // room.
        if (count == bytes.size())
            bytes.resize(std::min(maxBytes, bytes.size() * 2));
        // Reads at its own offset and leaves the descriptor's position alone, so a second read
        // starts at the beginning again.
        const ssize_t got = ::pread(file.get(), bytes.data() + count, bytes.size() - count,
                                    static_cast<off_t>(count));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwFileError(action, path, errno);
        if (got == 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    // A file longer than maxBytes comes back cut to that length, without an error.
    bytes.resize(count);
    return bytes;
}

ExclusiveFile::ExclusiveFile(std::filesystem::path path, Mode mode,
                             std::chrono::milliseconds busyWait)
    : filePath(std::move(path)) {
    const std::string action = mode == Mode::Create ? kCreateAction : kOpenAction;
    file = openRegularFile(filePath, openFlags(mode), action);
    // errno still comes from the failed open. The file is opened again for reading, and the error
    // is kept so that writeRefusal can give the reason later.
    if (!file.isOpen() && mode == Mode::ReadWriteOrRead && refusesWriting(errno)) {
        writeRefusalError = errno;
        file = openRegularFile(filePath, O_RDONLY, action);
    }
    if (!file.isOpen())
        throwFileError(action, filePath, errno);
    // If this or a later step throws, the file member is destroyed, which closes the descriptor
    // and frees the lock.
    if (const int error = lockWithin(file, busyWait); error != 0)
        throwFileError(action, filePath, error);
    if (mode == Mode::Create && ::ftruncate(file.get(), 0) != 0)
        throwFileError(action, filePath, errno);
    created = mode == Mode::Create;
}

std::vector<std::uint8_t> ExclusiveFile::read(std::size_t maxBytes) {
    return readWhole(file, maxBytes, filePath);
}

// Builds the message a write would fail with but does not throw it, so that a caller can ask
// before writing.
std::optional<std::string> ExclusiveFile::writeRefusal() const {
    if (writeRefusalError == 0)
        return std::nullopt;
    return FileError(kWriteAction, filePath, systemErrorText(writeRefusalError)).what();
}

void ExclusiveFile::write(std::span<const std::uint8_t> bytes) {
    // Asked first, because writing to a descriptor opened for reading would fail with EBADF and
    // hide the real reason.
    if (const std::optional<std::string> refusal = writeRefusal())
        throw StoreError(*refusal);
    writeWhole(file, bytes, filePath);
    // Only the first successful write after Create flushes the folder; later ones add no directory
    // entry.
    if (std::exchange(created, false))
        syncFolder(folderOf(filePath));
}

ReplacementFile::ReplacementFile(std::filesystem::path target) : targetPath(std::move(target)) {
    // lstat looks at the entry itself, so permissions are taken over only from a regular file, not
    // through a link.
    struct stat replaced {};
    const bool keepsPermissions =
        ::lstat(targetPath.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    // EEXIST means the name is taken and another suffix is tried; other errors end the search at
    // once. The temporary file lies in the target's folder because rename cannot cross file
    // systems.
    for (int attempt = 0; !file.isOpen() && attempt < kTemporaryNameAttempts; ++attempt) {
        temporaryPath = targetPath;
        temporaryPath += std::string(kTemporaryMarker) + randomSuffix();
        // O_EXCL creates a new entry or fails; it never opens what a link points to.
        file = FileDescriptor(::open(temporaryPath.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.isOpen() && errno != EEXIST) {
            temporaryPath.clear();
            throwFileError(kWriteAction, targetPath, errno);
        }
    }
    if (!file.isOpen()) {
        temporaryPath.clear();
        throwFileError(kWriteAction, targetPath, EEXIST);
    }
    // The mode given to open is narrowed by the umask; fchmod sets the old permissions exactly.
    if (keepsPermissions)
        ::fchmod(file.get(), replaced.st_mode & 07777);
}

// A path still set means that commit did not succeed, so the temporary file goes and the target
// stays as it was.
ReplacementFile::~ReplacementFile() {
    if (!temporaryPath.empty())
        ::unlink(temporaryPath.c_str());
}

void ReplacementFile::write(std::span<const std::uint8_t> bytes) {
    writeWhole(file, bytes, targetPath);
}

// Call it after write: whatever the temporary file holds by then, even nothing, becomes the
// target.
void ReplacementFile::commit() {
    // rename swaps the entry in one step. If it fails, the path stays set and the destructor
    // removes the temporary file.
    if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
        throwFileError(kWriteAction, targetPath, errno);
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
    const FileDescriptor file = openRegularFile(path, O_RDONLY, kOpenAction);
    // Only ENOENT means there is no file; one that cannot be opened throws, so it is not mistaken
    // for missing.
    if (!file.isOpen() && errno == ENOENT)
        return std::nullopt;
    if (!file.isOpen())
        throwFileError(kOpenAction, path, errno);
    // The version is taken before the read, so that a write meanwhile shows at the next look.
    struct stat status {};
    // Asked of the open descriptor, so version and bytes belong to the same file even if the path
    // is replaced meanwhile.
    if (::fstat(file.get(), &status) != 0)
        throwFileError(kReadAction, path, errno);
    std::vector<std::uint8_t> bytes = readWhole(file, maxBytes, path);
    return VersionedBytes{std::move(bytes), versionOf(status)};
}

// Locks the folder because a file's lock stays with its inode, which a rename replaces. The lock
// is advisory and holds back only those who take it too. Errors name changedFile, the file about
// to be written.
FolderLock::FolderLock(const std::filesystem::path& folder,
                       const std::filesystem::path& changedFile)
    : heldFolder(openFolder(folder)) {
    if (!heldFolder.isOpen())
        throwFileError(kWriteAction, changedFile, errno);
    if (const int error = lockWithin(heldFolder, kFolderLockWait); error != 0)
        throwFileError(kWriteAction, changedFile, error);
}

std::optional<FileVersion> fileVersion(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0)
        return versionOf(status);
    // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    throwFileError("открыть", path, errno);
}

// Makes one level only, so the parent has to exist. A folder already there counts as success.
void makeFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0755) == 0) {
        syncFolder(folderOf(folder));
        return;
    }
    const int error = errno;
    struct stat status {};
    if (error != EEXIST || ::lstat(folder.c_str(), &status) != 0)
        throwFileError(kWriteAction, folder, error);
    // lstat does not follow links, so a link to a folder is refused here as well.
    if (!S_ISDIR(status.st_mode))
        throwFileError(kWriteAction, folder, ENOTDIR);
}

bool fileExists(const std::filesystem::path& path) {
    struct stat status {};
    // Only "not there" counts as missing: a folder that cannot be searched hides nothing.
    return ::lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// False means the file was already gone. For a link, the link itself is removed and not what it
// points to.
bool removeFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0) {
        syncFolder(folderOf(path));
        return true;
    }
    if (errno == ENOENT)
        return false;
    throwFileError(kDeleteAction, path, errno);
}

bool setAside(const std::filesystem::path& path, const std::filesystem::path& aside) {
    struct stat status {};
    // After any other lstat error status stays zeroed, the folder test below is false, and rename
    // reports the failure.
    if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return false;
    // A folder is never deleted, so it is not set aside either.
    if (S_ISDIR(status.st_mode))
        throwFileError(kDeleteAction, path, EISDIR);
    // A file already at aside is replaced.
    if (::rename(path.c_str(), aside.c_str()) != 0)
        throwFileError(kDeleteAction, path, errno);
    syncFolder(folderOf(path));
    return true;
}

// A temporary file that cannot be removed is left for the next time: it holds nothing of value.
void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::vector<std::string>& targetNames) {
    // An open temporary file looks the same as a leftover, so no ReplacementFile for these targets
    // may be in use during this call.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing)
        return;
    bool removed = false;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view target = targetOfTemporary(entry->d_name);
        if (target.empty() ||
            std::find(targetNames.begin(), targetNames.end(), target) == targetNames.end())
            continue;
        struct stat status {};
        // Both calls go through the open listing, so they act on the folder being read even if its
        // path changes. Links and folders with such a name stay. The unlink stands before "||
        // removed", as the other order would skip every removal after the first.
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            removed = ::unlinkat(::dirfd(listing.get()), entry->d_name, 0) == 0 || removed;
    }
    // One flush covers all the removals.
    if (removed)
        syncFolder(folder);
}
