#pragma once

#include <QColor>
#include <store/colors.h>

inline QColor ToQColor(TColor color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

inline TColor FromQColor(const QColor& color) {
    return makeColor(color.red(), color.green(), color.blue());
}
