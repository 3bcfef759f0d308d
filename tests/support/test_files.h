#pragma once

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QString>
#include <cstdint>
#include <span>

// Fails the test when the file cannot be read.
QByteArray readFileBytes(const QString& path);
// Empty when the file is missing.
QByteArray readFileBytesIfAny(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// Every file of a directory with its bytes, to show that nothing was written.
QMap<QString, QByteArray> snapshot(const QDir& dir);

// Bytes of the store's records and fields, for comparing with file contents.
inline QByteArray toByteArray(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}
