#include "unit_add_rasp.h"

#include <platform/program_start.h>
#include <platform/qt_text.h>
#include <store/texts.h>

int main(int argc, char* argv[]) {
    return RunWindowProgram(argc, argv, toQString(kProgramName), [](Dialogs& dialogs) {
        return std::make_unique<TForm_add_rasp>(dialogs, systemToday, QDir::current());
    });
}
