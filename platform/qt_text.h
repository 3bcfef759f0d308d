/*
 * Converts strings, string lists and paths by copying, so no result points into the argument it
 * was made from.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Where the store's UTF-8 texts and paths meet Qt's: the one place that converts between them.
inline QString toQString(std::string_view text) {
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toUtf8(const QString& text) {
    return text.toStdString();
}

inline QStringList toQStringList(std::span<const std::string_view> texts) {
    QStringList list;
    // The size is known beforehand, so the list allocates its room once.
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string_view text : texts)
        list << toQString(text);
    return list;
}

inline std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

inline QString fromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}
