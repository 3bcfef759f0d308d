#include "program_start.h"

#include "app_title.h"
#include "dialogs.h"
#include "translations.h"
#include "window_look.h"

#include <QApplication>
#include <smenograd/version.h>

int RunWindowProgram(int argc, char* argv[], const QString& title,
                     const MakeProgramWindow& makeWindow) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(kSmenogradVersion));
    InstallRussianTranslations(app);
    SetApplicationTitle(title);
    QApplication::setWindowIcon(ProgramIcon());
    QtDialogs dialogs;
    const std::unique_ptr<QWidget> window = makeWindow(dialogs);
    window->show();
    return app.exec();
}
