#include "main_window.h"
#include "splash_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <platform/program_start.h>
#include <platform/shell.h>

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

} // namespace

int main(int argc, char* argv[]) {
    DesktopShell shell;
    return runWindowProgram(
        argc, argv, kApplicationTitle, [&shell](ProgramWindows& windows, Dialogs& dialogs) {
            auto& splash = windows.add<SplashWindow>(dialogs, shell);
            splash.setMainWindow(windows.add<MainWindow>(dialogs, shell, systemToday,
                                                         QDir::current(), ProgramDirectory()));
            if (qEnvironmentVariableIsSet("SMENOGRAD_STARTUP_PROBE"))
                splash.installEventFilter(new StartupProbe(&splash));
        });
}
