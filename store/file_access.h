#pragma once

#include "file_version.h"
#include "store_error.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The store's access to its folders. Nothing is ever opened through a symbolic link, and only
// regular files are read or written: a link, a folder, a pipe or a device in a store file's place
// is refused with a message that names the file, before anything is read or written. Every change
// of a folder is flushed to disk before it counts as done. Failures throw StoreError.

// A failure of a file. Its message names the file; its reason alone serves messages that say
// more about what the file is for.
class FileError : public StoreError {
public:
    FileError(const std::string& action, const std::filesystem::path& path, std::string reason);
    const std::string& reason() const { return why; }

private:
    std::string why;
};

// What a FileError says could not be done to a file ("Не удаётся <action> файл ...").
inline constexpr const char* kReadAction = "прочитать";
inline constexpr const char* kWriteAction = "записать";

// The one owner of an open file descriptor: it is closed when its owner goes, and errno stays as
// it was, so that a failure is told by the error that caused it. -1 owns nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) noexcept : fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }

private:
    int fd;
};

// Whether a store file may be reached through a symbolic link: only the settings file may be.
enum class Links { Refused, Followed };

// Opens the file (created with mode 0644 where the flags ask for it) without waiting on a pipe or
// taking a terminal; what is there is checked to be a regular file before anything reads or
// writes it, and anything else throws a FileError naming it. A failed open gives a closed
// descriptor, with errno telling why.
FileDescriptor openRegularFile(const std::filesystem::path& path, int flags,
                               const std::string& action, Links links = Links::Refused);

// flock(LOCK_EX) on the open file; while another holder keeps it, tried again after short pauses
// until the limit has passed (a zero limit tries once). 0, or the error of the last try:
// EWOULDBLOCK when the file stayed held.
int lockWithin(const FileDescriptor& file, std::chrono::milliseconds limit);

// The bytes of an open regular file from its start, up to maxBytes: one more than the largest
// sound size tells a longer file. Throws FileError(action) when the read fails.
std::vector<std::uint8_t> readWhole(const FileDescriptor& file, std::size_t maxBytes,
                                    const std::filesystem::path& path,
                                    const std::string& action = kReadAction);

// A file open for writing whole; every write of a store file passes through one.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    // Writes the bytes in one call and flushes them to disk.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // The file's own name, by which messages name it.
    virtual const std::filesystem::path& path() const = 0;
};

// A store file held with no sharing for one whole-file read or write: open(2) with
// flock(LOCK_EX | LOCK_NB), so that a second open, in this or another process, fails at once.
class ExclusiveFile : public WritableFile {
public:
    enum class Mode {
        Read,      // an existing file, for reading
        ReadWrite, // an existing file, for reading and writing
        // An existing file, for reading and writing where that is allowed and else for reading;
        // a write then fails with the reason.
        ReadWriteOrRead,
        Create, // a new file; an existing one is emptied
    };
    // Throws StoreError naming the file when it cannot be opened or locked. A file that another
    // program holds is waited for as lockWithin waits, up to busyWait.
    ExclusiveFile(std::filesystem::path path, Mode mode,
                  std::chrono::milliseconds busyWait = std::chrono::milliseconds::zero());
    ~ExclusiveFile() override = default;
    ExclusiveFile(ExclusiveFile&& other) noexcept = default;
    ExclusiveFile& operator=(ExclusiveFile&&) = delete;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Up to maxBytes from the start; fewer when the file is shorter.
    std::vector<std::uint8_t> read(std::size_t maxBytes);
    // Writes the bytes at the start in one call and flushes them; bytes past them stay.
    void write(std::span<const std::uint8_t> bytes) override;
    // Why the file cannot be written, when it was opened for reading only.
    std::optional<std::string> writeRefusal() const;

    const std::filesystem::path& path() const override { return filePath; }

private:
    std::filesystem::path filePath;
    FileDescriptor file;
    int writeRefusalError = 0; // what kept a ReadWriteOrRead open from writing
    bool created = false;      // a new entry of its folder, on disk once the folder is flushed
};

// The new content of a file, written under a temporary name in the file's folder
// ("<name>.tmp-XXXXXX") and put in place of the file by commit(), a rename: the name shows the
// old file or the new one whole, never a part. Unless committed, the temporary file is removed
// when this goes. A new file takes the permissions of the file it replaces.
class ReplacementFile : public WritableFile {
public:
    explicit ReplacementFile(std::filesystem::path target);
    ~ReplacementFile() override;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(std::span<const std::uint8_t> bytes) override;
    // Renames the written file over the target (a link there is replaced, never followed) and
    // flushes the folder.
    void commit();

    const std::filesystem::path& path() const override { return targetPath; }

private:
    std::filesystem::path targetPath;
    std::filesystem::path temporaryPath;
    FileDescriptor file;
};

// The bytes of a regular file, up to maxBytes from the start, read without a lock: for files that
// are only ever replaced whole by a rename (ReplacementFile), so that a reader sees the old file
// or the new one. nullopt when there is no such file.
std::optional<std::vector<std::uint8_t>> readReplacedFile(const std::filesystem::path& path,
                                                          std::size_t maxBytes);

// The version of the entry at the path, a link not followed; nullopt when there is none.
std::optional<FileVersion> fileVersion(const std::filesystem::path& path);

// A file's bytes and the version they were read at: that of the open file before its read.
struct VersionedBytes {
    std::vector<std::uint8_t> bytes;
    FileVersion version;
};
// As readReplacedFile, with the version.
std::optional<VersionedBytes> readReplacedFileVersion(const std::filesystem::path& path,
                                                      std::size_t maxBytes);

// A folder's change lock: flock(2) on the folder itself, which a rename of a file in it leaves the
// same file and which the kernel releases when its holder dies. A holder waits up to
// kFolderLockWait for another to finish; then the file it was to change is told as busy.
class FolderLock {
public:
    static constexpr std::chrono::milliseconds kFolderLockWait{1000};
    // changedFile: the file that the holder changes, by which a failure is told.
    FolderLock(const std::filesystem::path& folder, const std::filesystem::path& changedFile);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FileDescriptor heldFolder;
};

// Makes the folder when there is none (mode 0755) and flushes its parent; a link or a file in its
// place is refused.
void makeFolder(const std::filesystem::path& folder);
// Whether an entry of that name is in its folder, whatever it is; a link is not followed.
bool fileExists(const std::filesystem::path& path);
// Deletes the directory entry (a link itself, never what it points to; never a folder) and
// flushes the folder. False when there was nothing to delete; throws when it stays.
bool removeFile(const std::filesystem::path& path);
// Renames the entry (a link itself, never a folder) to aside, replacing what is there, and flushes
// the folder: the first step of a deletion, which fails as removeFile would where the file may not
// be removed. False when there was nothing to rename.
bool setAside(const std::filesystem::path& path, const std::filesystem::path& aside);
// Removes from the folder the temporary files that a ReplacementFile of one of the named files
// left when its process was killed. Only while no other process can be writing one: under the
// lock that their writers hold.
void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::vector<std::string>& targetNames);

// FileError "Не удаётся <action> файл "<name>": <reason>." for a system error number.
[[noreturn]] void throwFileError(const std::string& action, const std::filesystem::path& path,
                                 int error);
