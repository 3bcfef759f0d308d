#include "import_window.h"

#include <platform/program_start.h>
#include <store/texts.h>

int main(int argc, char* argv[]) {
    return RunWindowProgram(argc, argv, kProgramName, [](Dialogs& dialogs) {
        return std::make_unique<ImportWindow>(dialogs, SystemToday, QDir::current());
    });
}
