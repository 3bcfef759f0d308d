#include "picture_box.h"

#include <QPainter>
#include <platform/qt_color.h>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QImage& image) {
    drawing.reset();
    bitmap = image;
    updateOpacity();
    update();
}

void PictureBox::setBlank(const QColor& color) {
    if (!drawing) {
        QImage blank(size(), QImage::Format_RGB32);
        blank.fill(color);
        setPicture(blank);
        return;
    }
    // Through the canvas, so that it stays at the screen's ratio and forgets what it drew.
    const TColor brush = drawing->brushColor();
    const TColor pen = drawing->penColor();
    drawing->setBrushColor(fromQColor(color));
    drawing->setPenColor(fromQColor(color));
    const QSize whole = bitmap.deviceIndependentSize().toSize();
    drawing->Rectangle(0, 0, whole.width(), whole.height());
    drawing->setBrushColor(brush);
    drawing->setPenColor(pen);
    update();
}

Canvas& PictureBox::canvas() {
    if (!drawing) {
        drawing = std::make_unique<Canvas>(bitmap);
        drawing->setDevicePixelRatio(devicePixelRatioF());
    }
    return *drawing;
}

// On a screen of another ratio the picture is drawn anew for it; a picture that was never drawn
// on (a slide) is scaled smoothly.
void PictureBox::paintEvent(QPaintEvent*) {
    if (bitmap.isNull())
        return;
    if (drawing)
        drawing->setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, bitmap);
}

void PictureBox::resizeEvent(QResizeEvent*) {
    updateOpacity();
}

// A bitmap without transparency that covers the control hides whatever lies under it, so the
// parent is not painted again beneath each new picture: most of a month step's repaint.
void PictureBox::updateOpacity() {
    const QSize shown = bitmap.deviceIndependentSize().toSize();
    setAttribute(Qt::WA_OpaquePaintEvent, !bitmap.hasAlphaChannel() && shown.width() >= width() &&
                                              shown.height() >= height());
}
