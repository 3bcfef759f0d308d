#pragma once

#include <QColor>
#include <QIcon>

// A small square of the colour, outlined, that stands before a mode's name in menus and lists.
QIcon swatchIcon(const QColor& colour);
// As wide as a swatch and empty, so that a list's lines without a colour keep their text in line.
QIcon noSwatchIcon();
