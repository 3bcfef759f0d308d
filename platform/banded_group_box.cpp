#include "banded_group_box.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <cmath>

namespace {

// Rows of the screen: the controls inside a box split a row into up to three spans.
constexpr int kBandDeviceRows = 24;

} // namespace

void BandedGroupBox::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const int bandHeight = static_cast<int>(kBandDeviceRows / ratio);
    // At a fractional ratio a band's edge could fall inside a row of the screen, which two bands
    // would then both paint.
    if (ratio != std::round(ratio) || bandHeight < 1) {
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
    for (QRect band(0, 0, width(), bandHeight); band.top() < height();
         band.translate(0, bandHeight)) {
        if (!event->region().intersects(band))
            continue;
        QStyleOptionGroupBox option = whole;
        // The title is laid out only where it is seen.
        if (!band.intersects(title))
            option.subControls &= ~titleParts;
        painter.setClipRect(band);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
}
