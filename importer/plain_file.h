#pragma once

#include <QByteArray>
#include <QString>

// A file that the user chose to read in: only a plain file, since opening a pipe would wait for a
// writer that may never come, and no more than limit + 1 bytes of it, since it may grow while it
// is read. Throws ExportImportError naming the file when it cannot be read.
QByteArray readPlainFile(const QString& path, qint64 limit);
