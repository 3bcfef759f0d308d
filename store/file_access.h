#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// The store's access to its folder. A store file is held with no sharing for one whole-file read
// or write: open(2) with flock(LOCK_EX | LOCK_NB), so that a second open, in this or another
// process, fails at once. Every change of the folder is flushed to disk before it counts as done.
class ExclusiveFile {
public:
    enum class Mode {
        Read,      // an existing file, for reading
        ReadWrite, // an existing file, for reading and writing
        Create,    // a new file; an existing one is emptied
    };
    // Throws StoreError naming the file when it cannot be opened or locked. A file that another
    // program holds is tried again, with short sleeps, until busyWait has passed.
    ExclusiveFile(std::filesystem::path path, Mode mode,
                  std::chrono::milliseconds busyWait = std::chrono::milliseconds::zero());
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Up to maxBytes from the start, in one read; fewer when the file is shorter.
    std::vector<std::uint8_t> read(std::size_t maxBytes);
    // Writes the bytes at the start in one call and flushes them to disk; bytes past them stay.
    void writeAtStart(std::span<const std::uint8_t> bytes);

    const std::filesystem::path& path() const { return filePath; }

private:
    std::filesystem::path filePath;
    int fd = -1;
};

// Whether a file (or anything else) of that name is there, following links as the opens do.
bool fileExists(const std::filesystem::path& path);
// Deletes a file, never a folder, and flushes the folder; false when nothing was deleted.
bool removeDurably(const std::filesystem::path& path);
