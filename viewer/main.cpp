#include "banner.h"
#include "controls.h"
#include "unit1.h"

#include <QApplication>
#include <QDir>
#include <optional>
#include <platform/app_title.h>
#include <platform/dialogs.h>
#include <platform/first_paint.h>
#include <platform/font_configuration.h>
#include <platform/shell.h>
#include <platform/translations.h>
#include <platform/window_look.h>
#include <smenograd/version.h>

namespace {

const QString kApplicationTitle = QStringLiteral("Pelvarix. Сменоград");

} // namespace

int main(int argc, char* argv[]) {
    FontConfigurationLoader fontConfiguration;
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(kSmenogradVersion));
    SetApplicationTitle(kApplicationTitle);
    InstallRussianTranslations(app);
    // The splash window ends the program, also while it is hidden after the hand-over.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before the first text is measured.
    fontConfiguration.wait();

    QtDialogs dialogs;
    DesktopShell shell;
    TForm2 Form2(dialogs, shell);
    QObject::connect(&Form2, &TForm2::closed, &app, &QCoreApplication::quit);
    // The main window is seen only after "далее", seconds later, and the eight sizes of the icon
    // take some milliseconds to load: both follow the splash's first painting.
    std::optional<TForm1> Form1;
    AfterFirstPaint(Form2, [&] {
        Form1.emplace(dialogs, shell, systemToday, QDir::current(), ProgramDirectory());
        Form2.setMainWindow(*Form1);
    });
    AfterFirstPaint(Form2, [] { QApplication::setWindowIcon(ProgramIcon()); });
    // Last, so that it reports before the rest is done.
    InstallStartupProbe(Form2);
    ShowCentred(Form2);
    return app.exec();
}
