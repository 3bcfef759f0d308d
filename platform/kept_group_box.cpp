#include "kept_group_box.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <cmath>

void KeptGroupBox::paintEvent(QPaintEvent* event) {
    if (!kept.isNull() && keptLook == currentLook()) {
        QPainter(this).drawPixmap(0, 0, kept);
        return;
    }
    BandedGroupBox::paintEvent(event);
    // Drawn on a picture of its own at a fractional ratio, the box could fall on other pixels.
    const qreal ratio = devicePixelRatioF();
    if (ratio != std::round(ratio))
        return;
    // Not from within a paint: the box paints itself for the picture.
    QMetaObject::invokeMethod(this, &KeptGroupBox::keepPicture, Qt::QueuedConnection);
}

KeptGroupBox::Look KeptGroupBox::currentLook() const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return {.rect = option.rect,
            .ratio = devicePixelRatioF(),
            .style = style(),
            .state = option.state,
            .title = option.text,
            .alignment = option.textAlignment,
            .features = option.features,
            .subControls = option.subControls,
            .activeSubControls = option.activeSubControls,
            .textColor = option.textColor.rgba(),
            .palette = option.palette.cacheKey(),
            .font = font().key()};
}

void KeptGroupBox::keepPicture() {
    const Look look = currentLook();
    if (look == keptLook && !kept.isNull())
        return;
    QPixmap picture(size() * look.ratio);
    picture.setDevicePixelRatio(look.ratio);
    render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    kept = picture;
    keptLook = look;
}
