/*
 * Opens the editor window on the store in the current directory, going straight to a stored
 * schedule if the command line asks for one.
 */
#include "editor_window.h"

#include <QCoreApplication>
#include <platform/program_start.h>
#include <platform/qt_text.h>
#include <platform/shell.h>
#include <store/settings.h>
#include <store/texts.h>

int main(int argc, char* argv[]) {
    const SettingsFile settings(Settings::filePathFromEnvironment());
    return runWindowProgram(
        argc, argv, toQString(kProgramName),
        [&settings](ProgramWindows& windows, Dialogs& dialogs) {
            EditorWindow& window =
                windows.add<EditorWindow>(dialogs, systemToday, settings, QDir::current());
            // A value that is no number arrives as 0, which still passes this test, so editSlot
            // tells the failure.
            if (const auto slot = editedSlotArgument(QCoreApplication::arguments()))
                window.editSlot(*slot);
        });
}
