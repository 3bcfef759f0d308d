/*
 * Finds what lies under a point by searching the rectangles that the drawing left in the layout,
 * days before legend lines. Clicks and tooltips look up legend lines through the same function,
 * and a point that meets nothing gives a default result.
 */
#include "picture_hit.h"

#include <algorithm>

PictureHit hitTest(const PictureLayout& layout, QPoint point) {
    const auto day = std::ranges::find_if(
        layout.days, [point](const DayCell& cell) { return cell.area.contains(point); });
    if (day != layout.days.end())
        return {.kind = PictureHit::Kind::Day, .date = day->date};
    if (const LegendLine* line = legendLineAt(layout, point)) {
        if (line->absence)
            return {.kind = PictureHit::Kind::AbsenceLine, .absence = line->absence};
        return {.kind = PictureHit::Kind::LegendLine, .mode = line->mode};
    }
    if (layout.title.contains(point))
        return {.kind = PictureHit::Kind::Title};
    return {};
}

const LegendLine* legendLineAt(const PictureLayout& layout, QPoint point) {
    const auto line = std::ranges::find_if(
        layout.legend, [point](const LegendLine& legend) { return legend.area.contains(point); });
    // The pointer leads into the layout's own legend, so it holds only while that layout lives
    // unchanged.
    return line == layout.legend.end() ? nullptr : &*line;
}

PictureToolTip pictureToolTipAt(const PictureLayout& layout, QPoint point) {
    const auto day = std::ranges::find_if(
        layout.days, [point](const DayCell& cell) { return cell.area.contains(point); });
    // A day ends the search even without a holiday, and then names nothing.
    if (day != layout.days.end())
        return day->holiday.isEmpty() ? PictureToolTip{} : PictureToolTip{day->holiday, day->area};
    if (const LegendLine* line = legendLineAt(layout, point); line && !line->toolTip.isEmpty())
        return {line->toolTip, line->area};
    return {};
}
