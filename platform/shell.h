#pragma once

#include <QString>
#include <QStringList>

// Starting companion programs and opening the web site.
class Shell {
public:
    virtual ~Shell() = default;
    // Starts the program at this absolute path with the arguments, detached, without waiting.
    virtual void startDetached(const QString& programPath, const QStringList& arguments) = 0;
    virtual void openUrl(const QString& url) = 0;
};

class DesktopShell : public Shell {
public:
    void startDetached(const QString& programPath, const QStringList& arguments) override;
    void openUrl(const QString& url) override;
};

// The editor's option that names the slot of the stored schedule to change: "--slot 3".
inline const QString kEditSlotOption = QStringLiteral("--slot");

// The platform's file name of a companion program: "novoplan" here, "novoplan.exe" on Windows.
QString companionFileName(const QString& baseName);
// Companions are looked up beside the running program, never through PATH.
QString companionPath(const QString& directory, const QString& baseName);
QString programDirectory();
