#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

// A folder on a filesystem of its own of a few kilobytes, for writes that meet a full disk. A
// second process mounts it in a mount namespace of its own (small_filesystem_main.cpp), and this
// process reaches it through that process's root; it goes when this does.
class SmallFilesystem {
public:
    explicit SmallFilesystem(int kilobytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    // False, with the reason, where this machine lets no test mount.
    bool isMounted() const { return failure.isEmpty(); }
    const QString& whyNotMounted() const { return failure; }

    QString path() const { return mountedPath; }
    QString filePath(const QString& name) const;
    qint64 freeBytes() const;
    // Takes all the free space but the given bytes with a file of its own, "заполнение".
    void leaveFree(qint64 bytes);

private:
    QTemporaryDir mountPoint;
    QProcess holder;
    QString mountedPath;
    QString failure;
};

// The size of the small filesystem the full-disk tables use, and its block.
inline constexpr int kSmallDiskKilobytes = 64;
inline constexpr qint64 kSmallDiskBlock = 4096;

// A file of fileBytes written where freeBytes are left free: it fits whole, or it does not.
struct FullDiskCase {
    const char* label;
    qint64 freeBytes;
    qint64 fileBytes;
    bool fits;
};

inline void PrintTo(const FullDiskCase& row, std::ostream* out) {
    *out << row.label;
}

// From under a block on a full disk to many times the free space.
std::vector<FullDiskCase> fullDiskCases();
