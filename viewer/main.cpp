#include "banner.h"
#include "controls.h"
#include "unit1.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <platform/app_title.h>
#include <platform/dialogs.h>
#include <platform/shell.h>
#include <platform/translations.h>
#include <platform/window_look.h>
#include <smenograd/version.h>

namespace {

const QString kApplicationTitle = QStringLiteral("Pelvarix. Сменоград");

// For the start-up measurement: with SMENOGRAD_STARTUP_PROBE set, the program prints the wall
// clock in microseconds once its first window has painted, and quits.
class StartupProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf(
                    "shown %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

// The eight sizes of the program's icon take some milliseconds to load and to hand to the window
// system: they follow the splash window's first painting instead of delaying it.
class IconAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(ProgramIcon()); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(kSmenogradVersion));
    SetApplicationTitle(kApplicationTitle);
    InstallRussianTranslations(app);
    // The splash window ends the program, also while it is hidden after the hand-over.
    QApplication::setQuitOnLastWindowClosed(false);

    QtDialogs dialogs;
    DesktopShell shell;
    TForm2 Form2(dialogs, shell);
    TForm1 Form1(dialogs, shell, systemToday, QDir::current(), ProgramDirectory());
    Form2.setMainWindow(Form1);
    QObject::connect(&Form2, &TForm2::closed, &app, &QCoreApplication::quit);

    Form2.installEventFilter(new IconAfterFirstPaint(&app));
    if (qEnvironmentVariableIsSet("SMENOGRAD_STARTUP_PROBE"))
        Form2.installEventFilter(new StartupProbe(&app));
    ShowCentred(Form2);
    return app.exec();
}
