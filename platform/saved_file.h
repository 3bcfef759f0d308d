#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Writes a file whole or not at all: into a temporary file beside it, every byte written, flushed
// to disk and renamed over the target, and the folder flushed. Throws PlatformError naming the
// file when it cannot be written; nothing of the attempt is left then, and an older file of that
// name stays as it was.
void saveWhole(const QString& path, const QByteArray& bytes);
// The bytes that write puts into the device, saved as above.
void saveWhole(const QString& path, const std::function<void(QIODevice&)>& write);

// A schedule's name as the base of a file name that any file system takes: no path separators,
// no characters that a file dialog or another system refuses, no control characters, no leading
// dot that would hide it; a fixed name for a name with nothing left.
QString fileBaseNameOf(const QString& name);
