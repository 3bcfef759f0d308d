// What scripts/measure-startup.sh measures the viewer against: the least a Qt Widgets program
// does to show a window, an empty one of the splash window's size.
#include <QApplication>
#include <QWidget>
#include <platform/first_paint.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(399, 317);
    installStartupProbe(window);
    window.show();
    return app.exec();
}
