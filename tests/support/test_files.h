#pragma once

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QString>

// Fails the test when the file cannot be read.
QByteArray ReadFileBytes(const QString& path);
// Empty when the file is missing.
QByteArray ReadFileBytesIfAny(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);

// Every file of a directory with its bytes, to show that nothing was written.
QMap<QString, QByteArray> Snapshot(const QDir& dir);
