/*
 * Toggles the font's underline as the pointer moves over and leaves the label, and turns a left
 * release inside it into a signal.
 */
#include "link_label.h"

#include <QMouseEvent>

namespace {
const QColor kLinkColor(0, 0, 128);
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    // Without tracking, move events arrive only while a button is held, and plain hovering would
    // leave the underline on.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, kLinkColor);
    setPalette(navy);
    setUnderlined(true);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The pressed widget also receives a release made outside it, so the position is checked.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    setUnderlined(false);
    QLabel::mouseMoveEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    setUnderlined(true);
    QLabel::leaveEvent(event);
}

void LinkLabel::setUnderlined(bool underlined) {
    QFont underlinedFont = font();
    underlinedFont.setUnderline(underlined);
    setFont(underlinedFont);
}
