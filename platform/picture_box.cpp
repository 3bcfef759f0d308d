#include "picture_box.h"

#include <QPainter>

PictureBox::PictureBox(QSize bitmapSize, QWidget* parent)
    : QWidget(parent), bitmap(bitmapSize, QImage::Format_RGB32) {
    bitmap.fill(Qt::white);
    setFixedSize(bitmapSize);
    drawing.setDevicePixelRatio(devicePixelRatioF());
}

// On a screen of another ratio the picture is drawn anew for it.
void PictureBox::paintEvent(QPaintEvent*) {
    drawing.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap);
}
