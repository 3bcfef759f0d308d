#pragma once

#include <QImage>
#include <QString>
#include <platform/canvas.h>
#include <store/colors.h>
#include <support/pixels.h>
#include <support/print_qstring.h>
#include <support/schedules.h>

// Measures of the fixed-pitch face, taken on a canvas of their own as the drawing takes them.
struct Measures {
    int cw;
    int th;
    int lh;
    int w7;
};

inline Measures fixedMeasures() {
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas canvas(scratch);
    canvas.setFixedPitch(true);
    canvas.setFontSize(11);
    const int th = canvas.TextHeight(QStringLiteral("2"));
    return {canvas.TextWidth(QStringLiteral("2")), th, th + 2,
            canvas.TextWidth(QStringLiteral("пн2вт2ср2чт2пт2сб2вс"))};
}
