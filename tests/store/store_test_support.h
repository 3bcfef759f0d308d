/*
 * Gathers the headers that the store's tests share and adds a check for rewritten files:
 * backdate() sets a file's time to kLongAgo, and writtenSinceBackdated() later looks for any other
 * time.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <platform/qt_text.h>
#include <span>
#include <string>
#include <string_view>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <support/test_files.h>

using ::testing::HasSubstr;

// Dates a file back, so that a later write shows in its modification time.
inline const QDateTime kLongAgo(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
inline void backdate(const QString& path) {
    QFile file(path);
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file.
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(kLongAgo, QFileDevice::FileModificationTime))
        ADD_FAILURE() << "cannot backdate " << path.toStdString();
}
inline bool writtenSinceBackdated(const QString& path) {
    return QFileInfo(path).lastModified() != kLongAgo;
}

// The span borrows the array's memory, so the array must outlive it unchanged.
inline std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}
