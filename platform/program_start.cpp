#include "program_start.h"

#include "app_title.h"
#include "dialogs.h"
#include "first_paint.h"
#include "startup_loader.h"
#include "style_pictures.h"
#include "translations.h"
#include "window_look.h"

#include <QApplication>
#include <QEvent>
#include <smenograd/version.h>

namespace {

class EndProgramOnClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        return false;
    }
};

// A line edit lays out its text in the application's face as it is made, before it takes its
// window's: while the windows are made, the application's face is the windows' own, which they
// load anyway, so that the system's face is not loaded for that layout alone.
class WindowFaceWhileMaking {
public:
    WindowFaceWhileMaking() : applicationFont(QApplication::font()) {
        QApplication::setFont(windowFont());
    }
    ~WindowFaceWhileMaking() { QApplication::setFont(applicationFont); }
    WindowFaceWhileMaking(const WindowFaceWhileMaking&) = delete;
    WindowFaceWhileMaking& operator=(const WindowFaceWhileMaking&) = delete;

private:
    QFont applicationFont;
};

} // namespace

void endProgramWithWindow(QWidget& window) {
    QApplication::setQuitOnLastWindowClosed(false);
    window.installEventFilter(new EndProgramOnClose(&window));
}

void readTimeZoneOnce() {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

int runWindowProgram(int argc, char* argv[], const QString& title,
                     const MakeProgramWindows& makeWindows) {
    readTimeZoneOnce();
    StartupLoader startupLoader;
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(kSmenogradVersion));
    installRussianTranslations(app);
    setApplicationTitle(title);
    // Before the first text is measured.
    startupLoader.wait();
    keepStylePictures();
    QtDialogs dialogs;
    ProgramWindows windows;
    {
        const WindowFaceWhileMaking windowFace;
        makeWindows(windows, dialogs);
    }
    QWidget& first = windows.first();
    endProgramWithWindow(first);
    // The eight sizes of the icon take some milliseconds to load and to hand to the window system:
    // they follow the first window's first painting instead of delaying it.
    afterFirstPaint(first, [] { QApplication::setWindowIcon(programIcon()); });
    // Last, so that it reports before the rest is done.
    installStartupProbe(first);
    first.show();
    return app.exec();
}
