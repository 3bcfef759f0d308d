#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

// One text of a named control: the room the style leaves it inside the control and the room
// the text needs in the control's font.
struct ShownText {
    QString control;
    QString text;
    QSize room;
    QSize needed;

    bool fits() const { return needed.width() <= room.width() && needed.height() <= room.height(); }
};

// Every text of the window's named controls: labels (word-wrapped ones over their lines),
// buttons, group titles, edit fields, spin boxes and date fields, and the items of drop-down lists.
std::vector<ShownText> shownTexts(const QWidget& window);

// Fails the test for every text that does not fit its control, and for every expected control
// that shows no text at all.
void expectTextsFit(const QWidget& window, const QStringList& expectedControls);

// Fails the test for every disabled named control whose text colours are not the toolkit's
// disabled ones; returns how many disabled controls it looked at.
int expectDisabledLook(const QWidget& window);

// A control's given place in its window.
struct ControlPlace {
    const char* name;
    QRect place;
};

// Fails the test for every control missing or away from its given place; a label may grow from
// its place where its text needs more room.
void expectControlPlaces(const QWidget& window, const std::vector<ControlPlace>& places);

// The controls named, in the order Tab reaches them from the first of them.
QStringList tabOrderOf(const QWidget& window, const QStringList& controls);
