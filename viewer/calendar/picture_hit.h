#pragma once

#include "calendar_drawing.h"

#include <QPoint>
#include <optional>
#include <store/absence.h>

// What a point of the calendar picture shows that a click can act on.
struct PictureHit {
    enum class Kind { Nothing, Day, Title, LegendLine, AbsenceLine };
    Kind kind = Kind::Nothing;
    TDateTime date = 0;               // of a Day
    int mode = 0;                     // of a LegendLine: 1 to modecount
    std::optional<Absence> absence{}; // of an AbsenceLine, a legend line of an absence

    friend bool operator==(const PictureHit&, const PictureHit&) = default;
};

// The thing under a point in the picture's logical pixels, by where the drawing put it.
PictureHit hitTest(const PictureLayout& layout, QPoint point);
// The legend line under the point, if any.
const LegendLine* legendLineAt(const PictureLayout& layout, QPoint point);

// What pointing at the picture names, and the room in which it holds: a holiday's name on its day,
// the whole name of a mode or an absence on its legend line that shows it cut. An empty text where
// nothing is named.
struct PictureToolTip {
    QString text;
    QRect area;

    friend bool operator==(const PictureToolTip&, const PictureToolTip&) = default;
};
PictureToolTip pictureToolTipAt(const PictureLayout& layout, QPoint point);
