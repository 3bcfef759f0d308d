/*
 * Runs a window program whose window is an ImportWindow, built with the dialogs, the current
 * directory and the program's directory.
 */
#include "import_window.h"

#include <platform/program_start.h>
#include <platform/qt_text.h>
#include <platform/shell.h>
#include <store/texts.h>

int main(int argc, char* argv[]) {
    return runWindowProgram(
        argc, argv, toQString(kProgramName), [](ProgramWindows& windows, Dialogs& dialogs) {
            windows.add<ImportWindow>(dialogs, systemToday, QDir::current(), programDirectory());
        });
}
