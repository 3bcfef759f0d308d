#include "banner.h"
#include "controls.h"
#include "unit1.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <optional>
#include <platform/app_title.h>
#include <platform/dialogs.h>
#include <platform/first_paint.h>
#include <platform/font_configuration.h>
#include <platform/shell.h>
#include <platform/translations.h>

namespace {

const QString kApplicationTitle = QStringLiteral("Pelvarix. Сменоград");

// Read as the PNG that it is, without asking every image plugin whether it knows the file,
// which would load them all.
QIcon ProgramIcon() {
    QImageReader reader(QStringLiteral(":/pictures/smenograd.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

} // namespace

int main(int argc, char* argv[]) {
    FontConfigurationLoader fontConfiguration;
    QApplication app(argc, argv);
    SetApplicationTitle(kApplicationTitle);
    InstallRussianTranslations(app);
    QApplication::setWindowIcon(ProgramIcon());
    // The splash window ends the program, also while it is hidden after the hand-over.
    QApplication::setQuitOnLastWindowClosed(false);

    // Before the first text is measured.
    fontConfiguration.wait();

    QtDialogs dialogs;
    DesktopShell shell;
    TForm2 Form2(dialogs, shell);
    QObject::connect(&Form2, &TForm2::closed, &app, &QCoreApplication::quit);
    // The main window is seen only after "далее", seconds later: it is built once the splash
    // has painted.
    std::optional<TForm1> Form1;
    AfterFirstPaint(Form2, [&] {
        Form1.emplace(dialogs, shell, SystemToday, QDir::current(), ProgramDirectory());
        Form2.setMainWindow(*Form1);
    });

    // Last, so that it reports before the main window is built.
    InstallStartupProbe(Form2);
    ShowCentred(Form2);
    return app.exec();
}
