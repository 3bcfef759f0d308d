#pragma once

#include <QImage>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <platform/canvas.h>
#include <stdexcept>
#include <store/colors.h>
#include <store/month_model.h>
#include <string_view>
#include <support/pixels.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <viewer/calendar/calendar_drawing.h>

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

inline TColor colourAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return makeColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// The top of the month blocks under a title drawn in the canvas's first face.
inline int blocksTop() {
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas canvas(scratch);
    canvas.setFontSize(15);
    return canvas.TextHeight(QStringLiteral("x")) + 10;
}

inline const DayCell& cellOf(const PictureLayout& layout, TDateTime date) {
    const auto found = std::ranges::find_if(
        layout.days, [date](const DayCell& cell) { return cell.date == date; });
    if (found == layout.days.end())
        throw std::logic_error("no cell of the date");
    return *found;
}

struct Drawn {
    QImage picture;
    PictureLayout layout;
};

// The view drawn as the first picture of a canvas of its own, at the device pixel ratio.
inline Drawn drawFirst(const ris& view, int ratio = 1) {
    Drawn drawn{QImage(ratio * kPictureWidth, ratio * kPictureHeight, QImage::Format_RGB32), {}};
    drawn.picture.fill(Qt::black);
    drawn.picture.setDevicePixelRatio(ratio);
    Canvas canvas(drawn.picture);
    drawn.layout = DrawView(canvas, view);
    return drawn;
}

// Makes the days of the month non-working holidays of the name, as a production calendar gives
// them; the name is to outlive the month.
inline void markHolidays(MonthModel& month, std::initializer_list<int> days,
                         std::string_view name) {
    for (const int day : days)
        month.days[static_cast<std::size_t>(day - 1)].calendar = {DayKind::Holiday, name};
}
