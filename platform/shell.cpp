/*
 * Starts other programs and opens addresses through Qt, reporting no failure to the caller, and
 * builds the paths of companion programs.
 */
#include "shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

void DesktopShell::startDetached(const QString& programPath, const QStringList& arguments) {
    // The result is not examined: a program that fails to start shows nothing here.
    QProcess::startDetached(programPath, arguments);
}

void DesktopShell::openUrl(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

QString companionFileName(const QString& baseName) {
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

QString companionPath(const QString& directory, const QString& baseName) {
    // The directory "/opt/app" and "novoplan" give "/opt/app/novoplan", with ".exe" added on
    // Windows.
    return QDir(directory).filePath(companionFileName(baseName));
}

QString programDirectory() {
    // Needs the application object to exist already.
    return QCoreApplication::applicationDirPath();
}
