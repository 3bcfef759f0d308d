/*
 * Converts colours between the store's TColor and QColor by their red, green and blue; a QColor's
 * alpha is dropped.
 */
#pragma once

#include <QColor>
#include <store/colors.h>

inline QColor toQColor(TColor color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

inline TColor fromQColor(const QColor& color) {
    return makeColor(color.red(), color.green(), color.blue());
}
