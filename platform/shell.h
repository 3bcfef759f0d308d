#pragma once

#include <QString>

// Starting companion programs and opening the web site.
class Shell {
public:
    virtual ~Shell() = default;
    // Starts the program at this absolute path, detached, without waiting and without arguments.
    virtual void startDetached(const QString& programPath) = 0;
    virtual void openUrl(const QString& url) = 0;
};

class DesktopShell : public Shell {
public:
    void startDetached(const QString& programPath) override;
    void openUrl(const QString& url) override;
};

// The platform's file name of a companion program: "novoplan" here, "novoplan.exe" on Windows.
QString companionFileName(const QString& baseName);
// Companions are looked up beside the running program, never through PATH.
QString companionPath(const QString& directory, const QString& baseName);
QString programDirectory();
