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
