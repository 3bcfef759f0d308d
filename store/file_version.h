#pragma once

#include <chrono>
#include <cstdint>

// What tells one content of a file from the next without reading it: a file put in place by a
// rename is another inode, one written in place has another size or times. A second write within
// one step of the file system's clock may keep them all, so equal versions prove equal content
// only once the file's last change lies further back than such a step.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::chrono::nanoseconds modified{0};
    std::chrono::nanoseconds changed{0}; // of the inode: set by the system, never by a writer

    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};
