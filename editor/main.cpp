#include "unit_add_rasp.h"

#include <platform/program_start.h>
#include <store/texts.h>

int main(int argc, char* argv[]) {
    return RunWindowProgram(argc, argv, kProgramName, [](Dialogs& dialogs) {
        return std::make_unique<TForm_add_rasp>(dialogs, SystemToday, QDir::current());
    });
}
