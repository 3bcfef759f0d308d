// What scripts/measure-startup.sh measures the viewer against: the least a Qt Widgets program
// does to show a window, an empty one of the splash window's size. With "--text" the window also
// shows one line in the toolkit's default face, where the splash shows its first: the share of
// the time that any window with text pays before it is seen.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>
#include <platform/first_paint.h>

int main(int argc, char* argv[]) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(399, 317);
    if (withText)
        (new QLabel(QStringLiteral("Строка текста"), &window))->move(253, 84);
    installStartupProbe(window);
    window.show();
    return app.exec();
}
