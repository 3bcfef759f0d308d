#include "saved_file.h"

#include "platform_error.h"
#include "qt_text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <store/file_access.h>
#include <store/system_errors.h>
#include <unistd.h>

namespace {

// The system's own reason follows on a line of its own, as it may not be in Russian.
QString cannotSaveMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить файл «%1». Проверьте, что папка существует и в "
                          "неё можно писать и что на диске есть место.\n(%2)")
        .arg(QDir::toNativeSeparators(path), reason);
}

[[noreturn]] void throwCannotSave(const QString& path, const QString& reason) {
    throw PlatformError(toUtf8(cannotSaveMessage(path, reason)));
}

// The error number of the first write or flush that fails; 0 once every byte is on disk.
int writeToDisk(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written,
                                      static_cast<std::size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        written += count;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

// QSaveFile takes a short write at its last flush for success: the bytes go to its temporary file
// through checked write(2)s and fsync, and it only renames.
void saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throwCannotSave(path, file.errorString());
    if (const int error = writeToDisk(file.handle(), bytes); error != 0)
        throwCannotSave(path, toQString(systemErrorText(error)));
    if (!file.commit())
        throwCannotSave(path, file.errorString());
    syncFolder(toPath(QFileInfo(path).absolutePath()));
}

// The writers ignore what a device refuses, so they write into memory and the file is saved whole.
void saveWhole(const QString& path, const std::function<void(QIODevice&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    saveWhole(path, bytes);
}
