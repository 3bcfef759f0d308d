#pragma once

#include "qt_color.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <initializer_list>

// Names and positions a control already made, so that tests and forms find it by its name.
template <typename Control> Control* Placed(Control* control, const char* name, QRect place) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

template <typename Control> Control* Place(QWidget* parent, const char* name, QRect place) {
    return Placed(new Control(parent), name, place);
}

template <typename Control>
Control* Place(QWidget* parent, const char* name, QRect place, const QString& text) {
    auto* control = Place<Control>(parent, name, place);
    control->setText(text);
    return control;
}

// Sets only the given roles, so that the others stay inherited from the parent.
void SetColour(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, TColor colour);

// Fixed border with system menu, close and minimize boxes, no maximize box; the frame only
// when the widget stands alone, so that a window can still be embedded.
void MakeFixedWindow(QWidget& window, QSize clientSize);

// The editor's and the import window's font, 11 pixels high.
QFont FormFont();
