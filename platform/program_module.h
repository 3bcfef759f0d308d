#pragma once

#include <QDir>
#include <QObject>
#include <QString>

// The instance of the module at the path, or null when there is none; a loaded module stays
// loaded until the program ends, whatever becomes of its loader.
QObject* moduleInstance(const QString& path);
// Throws PlatformError with the failure, its %1 the module's path.
[[noreturn]] void throwModuleFailure(const QString& failure, const QString& path);

// The module named fileName in the folder (the programs' own, never the current one), loaded once
// and kept; the failure is thrown when it is missing or does not offer the interface.
template <typename Interface>
Interface& programModule(const QString& folder, const QString& fileName, const QString& failure) {
    const QString path = QDir(folder).filePath(fileName);
    if (auto* module = qobject_cast<Interface*>(moduleInstance(path)))
        return *module;
    throwModuleFailure(failure, path);
}
