/*
 * Runs a callback once, one event-loop turn after a window's first paint event. An event filter on
 * the window spots the paint, takes itself off and queues a zero timer, which calls the action and
 * then deletes the filter. The startup probe takes the same path to print the process's resource
 * figures and quit.
 */
#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <utility>

namespace {

// The paint event comes before the painted window is sent to the screen; the next turn of the
// event loop comes after it.
class FirstPaintWatcher : public QObject {
public:
    // The window owns the watcher as its child, so a window destroyed before it paints takes the
    // pending action with it.
    FirstPaintWatcher(QWidget& window, std::function<void()> action)
        : QObject(&window), pending(std::move(action)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // With the watcher as context, the timer does not fire once the watcher is gone.
            QTimer::singleShot(0, this, [this] {
                pending();
                deleteLater();
            });
        }
        // False passes the event on, so the window still paints itself.
        return false;
    }

private:
    std::function<void()> pending;
};

// For example, 2 s and 500 µs give 2'000'500.
long long microseconds(const timeval& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000 + time.tv_usec;
}

void reportShown() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "shown %lld %ld %lld %ld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
        usage.ru_maxrss, microseconds(usage.ru_utime) + microseconds(usage.ru_stime),
        usage.ru_minflt + usage.ru_majflt);
    std::fflush(stdout);
}

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> action) {
    new FirstPaintWatcher(window, std::move(action));
}

void installStartupProbe(QWidget& window) {
    if (qEnvironmentVariableIsSet("SMENOGRAD_STARTUP_PROBE"))
        afterFirstPaint(window, [] {
            reportShown();
            QCoreApplication::quit();
        });
}
