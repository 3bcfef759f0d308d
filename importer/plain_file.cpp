/*
 * Reads a bounded part of a file, turning each failure into an ExportImportError that carries the
 * path.
 */
#include "plain_file.h"

#include "export_import_error.h"

#include <QFile>
#include <QFileInfo>
#include <platform/qt_text.h>

namespace {

const QString kCannotRead = QStringLiteral("Не удалось прочитать файл \"%1\".");

} // namespace

QByteArray readPlainFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ExportImportError(toUtf8(kCannotRead.arg(path)));
    // The extra byte lets a caller tell an oversized file from one of exactly limit bytes.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        throw ExportImportError(toUtf8(kCannotRead.arg(path)));
    return bytes;
}
