/*
 * Draws the small icons into pixmaps of one shared size, which keeps coloured and empty ones
 * aligned.
 */
#include "swatch_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSwatchSize = 12;

} // namespace

QIcon swatchIcon(const QColor& colour) {
    QPixmap swatch(kSwatchSize, kSwatchSize);
    swatch.fill(colour);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // A one-pixel outline covers one pixel more than the given width, so 11 reaches pixels 0 to
    // 11.
    painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
    return QIcon(swatch);
}

QIcon noSwatchIcon() {
    QPixmap blank(kSwatchSize, kSwatchSize);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}
