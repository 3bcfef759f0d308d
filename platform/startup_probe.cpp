/*
 * Waits as an event filter for the window's first paint, then prints the time and peak memory from
 * the event loop and quits.
 */
#include "startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

void reportShown() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "shown %lld %ld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
        usage.ru_maxrss);
    // Output to a pipe or file is buffered, so it is pushed out at once.
    std::fflush(stdout);
}

// The paint event comes before the painted window reaches the screen; the next turn of the
// event loop comes after it.
class StartupProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so that a second one before the timer fires does not
            // report again.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                reportShown();
                QCoreApplication::quit();
            });
        }
        // The event is passed on, so the window still paints.
        return false;
    }
};

} // namespace

void InstallStartupProbe(QWidget& window) {
    if (qEnvironmentVariableIsSet("SMENOGRAD_STARTUP_PROBE"))
        window.installEventFilter(new StartupProbe(&window));
}
