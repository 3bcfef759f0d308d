/*
 * Keeps the drawing in an image and copies it out at each repaint.
 */
#include "picture_box.h"

#include <QPainter>

PictureBox::PictureBox(QSize bitmapSize, QWidget* parent)
    : QWidget(parent), bitmap(bitmapSize, QImage::Format_RGB32) {
    // QImage leaves new pixels uninitialised.
    bitmap.fill(Qt::white);
    setFixedSize(bitmapSize);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap);
}
