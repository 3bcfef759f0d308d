/*
 * Reads or writes a file from its start while holding an exclusive flock on it. The constructor
 * opens, locks and, for Create, empties the file, in that order; the destructor closes the
 * descriptor and so frees the lock. Failures to open, lock, read or write are thrown as StoreError
 * with the bare file name and a reason, while a failed flush of the directory is passed over.
 */
#include "exclusive_file.h"

#include "store_error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString reasonOf(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("файл не найден");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа");
    // What flock with LOCK_NB reports when another open of the file holds the lock.
    case EWOULDBLOCK:
        return QStringLiteral("файл занят другой программой");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The arg call with three values fills all places in one pass, so a file name that contains %3
// stays as it is.
[[noreturn]] void fail(const QString& action, const QString& path, int error) {
    throw StoreError(QStringLiteral("Не удаётся %1 файл \"%2\": %3.")
                         .arg(action, QFileInfo(path).fileName(), reasonOf(error)));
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
void syncDirectoryOf(const QString& path) {
    // The absolute path gives a bare file name a directory too, the current one.
    const int dirFd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    ::fsync(dirFd);
    ::close(dirFd);
}

} // namespace

ExclusiveFile::ExclusiveFile(const QString& filePath, Mode mode) : path(filePath) {
    const QString action =
        mode == Mode::Create ? QStringLiteral("создать") : QStringLiteral("открыть");
    // O_CLOEXEC keeps a started program from inheriting the descriptor, and the lock with it. The
    // 0644 counts only when the file is created.
    fd = ::open(QFile::encodeName(path).constData(), openFlags(mode) | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(action, path, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno. The close is done by hand because the
        // destructor does not run when the constructor throws.
        const int error = errno;
        ::close(fd);
        fail(action, path, error);
    }
    if (mode == Mode::Create && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        fail(action, path, error);
    }
}

ExclusiveFile::~ExclusiveFile() {
    ::close(fd);
}

QByteArray ExclusiveFile::read(qint64 maxBytes) {
    // maxBytes has to fit in an int; the buffer takes the whole limit and is then cut to what was
    // read.
    QByteArray bytes(static_cast<int>(maxBytes), '\0');
    ssize_t count;
    do {
        count = ::pread(fd, bytes.data(), static_cast<size_t>(maxBytes), 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        fail(QStringLiteral("прочитать"), path, errno);
    bytes.truncate(static_cast<int>(count));
    return bytes;
}

void ExclusiveFile::writeAtStart(const QByteArray& bytes) {
    ssize_t count;
    do {
        count = ::pwrite(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        fail(QStringLiteral("записать"), path, errno);
    // A short write is reported as a full disk.
    if (count != bytes.size())
        fail(QStringLiteral("записать"), path, ENOSPC);
    if (::fsync(fd) != 0)
        fail(QStringLiteral("записать"), path, errno);
    syncDirectoryOf(path);
}
