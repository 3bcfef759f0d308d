#include "import_window.h"

#include <platform/program_start.h>
#include <platform/qt_text.h>
#include <store/texts.h>

int main(int argc, char* argv[]) {
    return RunWindowProgram(argc, argv, toQString(kProgramName), [](Dialogs& dialogs) {
        return std::make_unique<ImportWindow>(dialogs, systemToday, QDir::current());
    });
}
