#include "saved_file.h"

#include "platform_error.h"
#include "qt_text.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The system's own reason follows on a line of its own, as it may not be in Russian.
QString cannotSaveMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить файл «%1». Проверьте, что папка существует и в "
                          "неё можно писать и что на диске есть место.\n(%2)")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

void saveWhole(const QString& path, const std::function<void(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformError(toUtf8(cannotSaveMessage(path, file.errorString())));
    write(file);
    if (!file.commit())
        throw PlatformError(toUtf8(cannotSaveMessage(path, file.errorString())));
}
