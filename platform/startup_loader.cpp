#include "startup_loader.h"

#include "font_configuration.h"

#include <QDBusConnection>
#include <QThread>
#include <X11/Xlib.h>
#include <clocale>
#include <cstdlib>

namespace {

void loadFontConfiguration(bool fontconfigsOwnLoading) {
    if (FcConfig* config = fontconfigsOwnLoading ? nullptr : loadSystemFontConfiguration()) {
        FcConfigSetCurrent(config);
        FcConfigDestroy(config);
    }
    FcInit();
}

// Only where an X display is named: elsewhere Qt draws through another platform.
bool usesX11() {
    return std::getenv("DISPLAY") != nullptr;
}

} // namespace

// The environment is read here, before the thread starts, as it is not for threads. FcInit alone
// reads FC_DEBUG: a developer who sets it gets fontconfig's own loading and its report of it.
StartupLoader::StartupLoader() {
    const bool fontconfigsOwnLoading = std::getenv("FC_DEBUG") != nullptr;
    const bool describeLocale = usesX11();
    if (describeLocale) {
        // QApplication sets the same locale from the environment. Set first, the X library
        // describes the one that the windows are named in, and QApplication's setting it again
        // keeps the names that the thread reads. The X library's threads are enabled before any
        // other call to it, as Qt's X11 platform enables them too.
        std::setlocale(LC_ALL, "");
        XInitThreads();
    }
    // Qt makes the first thread that asks for its thread data its main thread, and the bus
    // connection below asks too: the main thread asks first.
    QThread::currentThread();
    loading = std::thread([fontconfigsOwnLoading, describeLocale] {
        if (describeLocale)
            XSupportsLocale();
        loadFontConfiguration(fontconfigsOwnLoading);
        QDBusConnection::sessionBus();
    });
}

StartupLoader::~StartupLoader() {
    wait();
}

void StartupLoader::wait() {
    if (loading.joinable())
        loading.join();
}
