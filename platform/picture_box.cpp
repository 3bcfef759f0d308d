#include "picture_box.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QImage& image) {
    drawing.reset();
    bitmap = image;
    drawing = std::make_unique<Canvas>(bitmap);
    drawing->setDevicePixelRatio(devicePixelRatioF());
}

void PictureBox::setBlank(const QColor& color) {
    QImage blank(size(), QImage::Format_RGB32);
    blank.fill(color);
    setPicture(blank);
}

// On a screen of another ratio the picture is drawn anew for it; a picture that was never drawn
// on (a slide) is scaled smoothly.
void PictureBox::paintEvent(QPaintEvent*) {
    if (!drawing)
        return;
    drawing->setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, bitmap);
}
