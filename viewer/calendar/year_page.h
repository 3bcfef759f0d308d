#pragma once

#include "landscape_page.h"
#include "year_view.h"

#include <QRectF>
#include <QString>
#include <store/colors.h>

class QPainter;

// The year page, on the viewer's landscape page.
inline constexpr double kYearPageWidth = kLandscapePageWidth;
inline constexpr double kYearPageHeight = kLandscapePageHeight;
// Today's cell is framed this wide, inside its edge: about two pixels on the screen at the year
// window's first size.
inline constexpr double kTodayFrameUnits = 2.5;

// The page's heading and the year window's caption: "<name> — <year>".
QString yearTitle(const QString& name, int year);

// On screen and in the picture the page lies on the windows' background; on paper (the print
// and the PDF) it is white, so that only the cells take ink.
enum class YearPageLook { Screen, Paper };

// What fills the target, around and under the page; cells without a mode show it.
TColor pageBackground(YearPageLook look);

// Draws the page as large as fits into the target (in the painter's units), centred, keeping its
// proportions, on the look's background that fills the whole target. Only vector text and
// shapes, so that a PDF of it keeps real text. A day marked as today is framed.
void drawYearPage(QPainter& painter, const QRectF& target, const QString& name,
                  const YearView& view, YearPageLook look);

// Where the page lies in a target.
QRectF yearPagePlace(const QRectF& target);
// The cell of a day, in page units.
QRectF dayCellRect(const YearView& view, int month, int day);
// The room of a legend line (0 = mode 1), swatch and text, in page units; lines run across
// three columns, or more when the lines of holidays and absences make more than nine.
QRectF legendLineRect(int line, int columns = 3);
// The whole name of a mode whose legend line under the point (in page units) shows it cut, with
// that line's room; an empty text where no name is cut.
struct YearLegendToolTip {
    QString text;
    QRectF area;
};
YearLegendToolTip yearLegendToolTipAt(const YearView& view, QPointF point);
// What pointing at the page names: the holiday of a day's cell, else as yearLegendToolTipAt.
YearLegendToolTip yearPageToolTipAt(const YearView& view, QPointF point);
// What a day's cell is filled with: its absence's colour, its mode's, or the background for no
// mode.
TColor cellColor(const YearView& view, const DayMode& day);
// Day numbers in the text colour, or in white where that reads better (dark mode colours).
TColor dayNumberColor(TColor cell);
