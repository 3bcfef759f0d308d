#pragma once

#include "view.h"

#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <platform/canvas.h>
#include <platform/qt_text.h>
#include <store/absence.h>
#include <store/dates.h>
#include <store/texts.h>
#include <vector>

inline constexpr int kPictureWidth = 649;
inline constexpr int kPictureHeight = 193;
// Today's frame is this wide: along the cell's top and bottom rows, and beside it in the gap.
inline constexpr int kTodayFramePixels = 2;

// The legend lines that explain the marks of a changed day and of a holiday; they follow the
// lines of the modes and of the absences shown.
inline const QString kChangedDayLegend = QStringLiteral("— изменённый день");
inline const QString kHolidayLegend = QStringLiteral("— ") + toQString(kHolidayLegendName);
// The note of holidays known only from the law: small, in the gap between the title and the
// legend, where nothing else is drawn but the end of a long title.
inline constexpr int kLawNotePoints = 8;

// Where a drawing put its clickable things, in the picture's logical pixels.
struct DayCell {
    QRect area{};
    TDateTime date = 0;
    QString holiday{}; // the name of a non-working holiday, for pointing at it
};
struct LegendLine {
    QRect area{};                     // swatch and text
    int mode = 1;                     // 1 to modecount; 0 on an absence's line
    std::optional<Absence> absence{}; // of an absence's line
    QString toolTip{};                // the whole name, when the line shows it cut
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
