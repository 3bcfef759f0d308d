/*
 * Gives windows and controls a shared look: palette colours, an 11-pixel font, fixed or resizable
 * frames, the icon and label sizes. The paintAs functions build on setColour, which covers every
 * palette group, and setTextColour, which leaves the disabled group alone. makeFixedWindow sets
 * the font that label measurements depend on, so growLabelsToText belongs after it.
 */
#include "window_look.h"

#include "fonts.h"
#include "palette.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace {

// 8 points on a 96-dpi screen.
constexpr int kWindowFontPixels = 11;
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QList<QWidget*> controlsBeside(QWidget& control) {
    // Direct children of the parent only, since their geometries share the control's coordinates.
    // The control must have a parent.
    QList<QWidget*> others =
        control.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    others.removeAll(&control);
    return others;
}

// The text's own size: a word-wrapped label keeps its width and takes the height of its lines.
QSize textSize(const QLabel& label) {
    if (label.wordWrap())
        return {label.width(), label.heightForWidth(label.width())};
    return label.sizeHint();
}

} // namespace

void setColour(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, TColor colour) {
    QPalette palette = widget.palette();
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, toQColor(colour));
    widget.setPalette(palette);
}

void setTextColour(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles,
                   TColor colour) {
    QPalette palette = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : roles)
            palette.setColor(group, role, toQColor(colour));
    widget.setPalette(palette);
}

void makeFixedWindow(QWidget& window, QSize clientSize) {
    // Only a top-level widget gets the flags: Qt::Window would turn an embedded one into a window
    // of its own.
    if (window.isWindow())
        window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint);
    window.setFixedSize(clientSize);
    window.setFont(windowFont());
}

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

void paintAsWindow(QWidget& window) {
    setColour(window, {QPalette::Window}, kBackgroundColor);
    setTextColour(window, {QPalette::WindowText}, kTextColor);
    // Without this a child widget would not paint its Window colour and the parent would show
    // through.
    window.setAutoFillBackground(true);
}

void paintAsGroup(QWidget& group) {
    setTextColour(group, {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, kTextColor);
}

void paintAsField(QWidget& field) {
    setColour(field, {QPalette::Base, QPalette::Button}, kFieldColor);
    setTextColour(field, {QPalette::Text, QPalette::ButtonText}, kTextColor);
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/smenograd.png").arg(size),
                     QSize(size, size));
    return icon;
}

QFont windowFont() {
    QFont font(windowFamily());
    font.setPixelSize(kWindowFontPixels);
    // Whole-pixel advances on every desktop, so that a text measured here fits there too.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Controls that overlap the label from the start (a label over a picture) are part of the
// design and do not stop it.
void growToText(QLabel& label) {
    const QRect given = label.geometry();
    // expandedTo takes the larger of each dimension, so a label never shrinks: 50 by 20 with a
    // text of 80 by 13 becomes 80 by 20.
    QRect grown(given.topLeft(), given.size().expandedTo(textSize(label)));
    if (grown == given || !label.parentWidget())
        return;
    const QList<QWidget*> others = controlsBeside(label);
    for (const QWidget* other : others) {
        const QRect place = other->geometry();
        // Only a control wholly to the right that the growth would newly cover limits it. A label
        // from x 10, 50 wide, ends at 59; wanting 100 it would reach 109, but a neighbour starting
        // at 80 stops it at 79.
        if (place.left() > given.right() && !place.intersects(given) && place.intersects(grown))
            grown.setRight(std::max(given.right(), place.left() - 1));
    }
    // Height comes second and tests the already narrowed box, so a control avoided by the width no
    // longer limits the height.
    for (const QWidget* other : others) {
        const QRect place = other->geometry();
        if (place.top() > given.bottom() && !place.intersects(given) && place.intersects(grown))
            grown.setBottom(std::max(given.bottom(), place.top() - 1));
    }
    label.setGeometry(grown);
}

void growLabelsToText(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>())
        growToText(*label);
}

void sizeResizableWindow(QWidget& window, QSize preferred) {
    constexpr QSize smallest(640, 480);
    constexpr double largestScreenShare = 0.9;
    window.setMinimumSize(smallest);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() * largestScreenShare : preferred;
    // The minimum is applied last and wins over the screen share: with 800 by 500 available, a
    // preferred 1200 by 900 is cut to 720 by 450, then raised to 720 by 480.
    window.resize(preferred.boundedTo(room).expandedTo(smallest));
}
