#pragma once

#include "qt_color.h"

#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <initializer_list>

class QLabel;

// Names a control already made, for one that a layout places.
template <typename Control> Control* named(Control* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

// Names and positions a control already made, so that tests and forms find it by its name.
template <typename Control> Control* placed(Control* control, const char* name, QRect place) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

template <typename Control> Control* placeNew(QWidget* parent, const char* name, QRect place) {
    return placed(new Control(parent), name, place);
}

template <typename Control>
Control* placeNew(QWidget* parent, const char* name, QRect place, const QString& text) {
    auto* control = placeNew<Control>(parent, name, place);
    control->setText(text);
    return control;
}

// Sets only the given roles, so that the others stay inherited from the parent.
void setColour(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, TColor colour);
// The text colour of enabled controls only: a disabled one keeps the toolkit's grey text, which
// tells the user that it cannot be used.
void setTextColour(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles,
                   TColor colour);

// Fixed border with system menu, close and minimize boxes, no maximize box, in the windows'
// face; the frame only when the widget stands alone, so that a window can still be embedded.
void makeFixedWindow(QWidget& window, QSize clientSize);
// Moves a window that is about to show to the middle of the screen.
void centreOnScreen(QWidget& window);
// A window that people resize: no smaller than 640 by 480, and at the preferred size where the
// screen has room for it (nine tenths of the screen at most).
void sizeResizableWindow(QWidget& window, QSize preferred);

// The windows' background colour behind texts in the text colour.
void paintAsWindow(QWidget& window);
// A group box, and every control inside it that does not say otherwise, in the text colour.
void paintAsGroup(QWidget& group);
// Edit fields, drop-down lists, memos and lists: the field colour behind the text colour.
void paintAsField(QWidget& field);

// The program's icon at every size of the icon theme, for the windows of all three programs.
QIcon programIcon();
// The face of every window of the three programs, 8 points (11 pixels) high.
QFont windowFont();
// Grows a label to its text where its given box is too small, as labels that size themselves
// do: to the right and downwards, but never over another control beside or below it.
void growToText(QLabel& label);
// Every label of the window, once its controls are placed and its font is set.
void growLabelsToText(QWidget& window);
