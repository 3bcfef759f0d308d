#include "shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

void DesktopShell::startDetached(const QString& programPath) {
    // The result is not examined: a program that fails to start shows nothing here.
    QProcess::startDetached(programPath, {});
}

void DesktopShell::openUrl(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

QString CompanionFileName(const QString& baseName) {
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

QString CompanionPath(const QString& directory, const QString& baseName) {
    return QDir(directory).filePath(CompanionFileName(baseName));
}

QString ProgramDirectory() {
    return QCoreApplication::applicationDirPath();
}
