#pragma once

#include "view.h"

#include <QRect>
#include <QString>
#include <array>
#include <platform/canvas.h>
#include <store/dates.h>
#include <vector>

inline constexpr int kPictureWidth = 649;
inline constexpr int kPictureHeight = 193;
// Today's frame is this wide: along the cell's top and bottom rows, and beside it in the gap.
inline constexpr int kTodayFramePixels = 2;

// The legend line that explains the mark of a changed day; it follows the modes' lines.
inline const QString kChangedDayLegend = QStringLiteral("— изменённый день");

// Where a drawing put its clickable things, in the picture's logical pixels.
struct DayCell {
    QRect area{};
    TDateTime date = 0;
};
struct LegendLine {
    QRect area{};      // swatch and text
    int mode = 1;      // 1 to modecount
    QString toolTip{}; // the whole name, when the line shows it cut
};
struct PictureLayout {
    QRect title{}; // the part of the title inside the picture
    std::vector<DayCell> days{};
    std::vector<LegendLine> legend{};
};

PictureLayout DrawView(Canvas& canvas, const ris& view);
std::vector<DayCell> DrawMonth(Canvas& canvas, int x, int y, const monthblock& block);
std::vector<LegendLine> DrawLegend(Canvas& canvas, int x, int y, const ris& view);

// The weekday row of a month block, Monday first; the year page uses it too.
inline const std::array<QString, 7> kWeekdayHeads = {
    QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"), QStringLiteral("чт"),
    QStringLiteral("пт"), QStringLiteral("сб"), QStringLiteral("вс")};
