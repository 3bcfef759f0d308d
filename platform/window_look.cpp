#include "window_look.h"

void SetColour(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, TColor colour) {
    QPalette palette = widget.palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, ToQColor(colour));
    widget.setPalette(palette);
}

void MakeFixedWindow(QWidget& window, QSize clientSize) {
    if (window.isWindow())
        window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint);
    window.setFixedSize(clientSize);
}

QFont FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}
