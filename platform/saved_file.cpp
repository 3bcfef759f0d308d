#include "saved_file.h"

#include "platform_error.h"
#include "qt_text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdint>
#include <store/file_access.h>

namespace {

// The system's own reason follows on a line of its own, as it may not be in Russian.
QString cannotSaveMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить файл «%1». Проверьте, что папка существует и в "
                          "неё можно писать и что на диске есть место.\n(%2)")
        .arg(QDir::toNativeSeparators(path), reason);
}

const QString kFallbackFileName = QStringLiteral("raspisanie");

// A link names the file the user meant: that file is replaced, as an editor would.
QString replacedPath(const QString& path) {
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
    return target.isEmpty() ? path : target;
}

} // namespace

// The store's replacement file writes every byte, flushes it and renames it over the target;
// Qt's save file took a short write at its last flush for success.
void saveWhole(const QString& path, const QByteArray& bytes) {
    try {
        ReplacementFile file(toPath(replacedPath(path)));
        file.write({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size())});
        file.commit();
    } catch (const FileError& error) {
        throw PlatformError(toUtf8(cannotSaveMessage(path, toQString(error.reason()))));
    }
}

// The writers ignore what a device refuses, so they write into memory and the file is saved whole.
void saveWhole(const QString& path, const std::function<void(QIODevice&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    saveWhole(path, bytes);
}

QString fileBaseNameOf(const QString& name) {
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]"));
    static const QRegularExpression leadingDots(QStringLiteral("^[.\\s]+"));
    QString base = QString(name).replace(unsafe, QStringLiteral("_")).trimmed();
    base.remove(leadingDots);
    return base.isEmpty() ? kFallbackFileName : base;
}
