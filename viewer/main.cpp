/*
 * Starts the program with its splash window, makes the main window once the splash has painted and
 * hands it to the splash through setMainWindow.
 */
#include "main_window.h"
#include "splash_window.h"

#include <QCoreApplication>
#include <QDir>
#include <platform/first_paint.h>
#include <platform/program_start.h>
#include <platform/shell.h>
#include <store/settings.h>

namespace {

const QString kApplicationTitle = QStringLiteral("Pelvarix. Сменоград");

} // namespace

int main(int argc, char* argv[]) {
    // The shell and the settings are captured by reference in callbacks that run later, so they
    // are declared here, where they outlive the whole run of runWindowProgram.
    DesktopShell shell;
    const SettingsFile settings(Settings::filePathFromEnvironment());
    return runWindowProgram(
        argc, argv, kApplicationTitle,
        [&shell, &settings](ProgramWindows& windows, Dialogs& dialogs) {
            auto& splash = windows.add<SplashWindow>(dialogs, shell);
            // The main window is seen only after "далее", seconds later: it is made once the
            // splash has painted.
            afterFirstPaint(splash, [&windows, &dialogs, &shell, &settings, &splash] {
                splash.setMainWindow(windows.add<MainWindow>(dialogs, shell, systemToday, settings,
                                                             QDir::current(), programDirectory()));
            });
        });
}
