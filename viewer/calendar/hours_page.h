#pragma once

#include "hours_table.h"

#include <QRectF>
#include <QString>
#include <array>
#include <store/colors.h>
#include <store/hours.h>

class QPainter;

// The colours of the bars: dark hours beside a light norm, which tell apart in grey print too.
inline constexpr TColor kHoursBarColor = makeColor(40, 110, 60);
inline constexpr TColor kNormBarColor = makeColor(180, 186, 160);

// Each month's hours beside its norm, as bars over a scale of hours, with the key above them, on
// white, filling the area (in the painter's units); texts are textPixels high.
void drawHoursBars(QPainter& painter, const QRectF& area, const YearFigures& year, int textPixels);
// Where drawHoursBars puts a month's two bars, January first.
struct MonthBars {
    QRectF hours;
    QRectF norm;
};
std::array<MonthBars, 12> hoursBarRects(const QRectF& area, const YearFigures& year,
                                        int textPixels);

// What the printed page shows: the heading, a line of the schedule's settings, the calendar's
// note when there is one, the table and the bars.
struct HoursPage {
    QString title;
    QString settings;
    QString note;
    HoursTable table;
};

// The page in units of its own, an A4 sheet on its side as the year page, drawn as large as fits
// into the target and centred, on white; only vector text and shapes.
void drawHoursPage(QPainter& painter, const QRectF& target, const HoursPage& page);
