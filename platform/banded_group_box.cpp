#include "banded_group_box.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

namespace {

// The most spans of one fill that the toolkit paints on the painting thread.
constexpr int kSpansOnPaintingThread = 95;

// A row of a fill has a span for each piece of the painted region that it crosses; the pieces
// of one row have the same top and bottom.
int mostPiecesInARow(const QRegion& region) {
    int most = 1;
    int inRow = 0;
    QRect previous;
    for (const QRect& piece : region) {
        const bool sameRow = piece.top() == previous.top() && piece.bottom() == previous.bottom();
        inRow = sameRow ? inRow + 1 : 1;
        most = std::max(most, inRow);
        previous = piece;
    }
    return most;
}

} // namespace

// Only the toolkit's own style is known to keep to the clip of each band: a style that sets a
// clip of its own would paint the whole box in every band.
int BandedGroupBox::bandHeight(const QRegion& painted) const {
    const qreal ratio = devicePixelRatioF();
    // At a fractional ratio a band's edge could fall inside a row of the screen, which two bands
    // would then both paint.
    if (style()->name() != QLatin1String("fusion") || ratio != std::round(ratio))
        return 0;
    const int deviceRows = kSpansOnPaintingThread / mostPiecesInARow(painted);
    return static_cast<int>(deviceRows / ratio);
}

void BandedGroupBox::paintEvent(QPaintEvent* event) {
    const int rows = bandHeight(event->region());
    if (rows < 1) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionGroupBox whole;
    initStyleOption(&whole);
    const QStyle::SubControls titleParts = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox;
    const QRect title =
        style()->subControlRect(QStyle::CC_GroupBox, &whole, QStyle::SC_GroupBoxLabel, this) |
        style()->subControlRect(QStyle::CC_GroupBox, &whole, QStyle::SC_GroupBoxCheckBox, this);
    for (QRect band(0, 0, width(), rows); band.top() < height(); band.translate(0, rows)) {
        if (!event->region().intersects(band))
            continue;
        QStyleOptionGroupBox option = whole;
        // The title is drawn only in the bands that it crosses.
        if (!band.intersects(title))
            option.subControls &= ~titleParts;
        painter.setClipRect(band);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
}
