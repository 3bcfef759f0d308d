#pragma once

#include <QString>
#include <functional>

class QIODevice;

// Writes a file whole or not at all: into a temporary file beside it, flushed and renamed over
// the target only when every byte is written. Throws PlatformError naming the file when it
// cannot be written; nothing of the attempt is left then.
void saveWhole(const QString& path, const std::function<void(QIODevice&)>& write);
