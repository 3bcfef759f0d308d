#pragma once

#include <QImage>
#include <QWidget>
#include <platform/canvas.h>

// A picture control: shows a bitmap of a fixed logical size that its owner draws on through its
// canvas, at the screen's device pixel ratio.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QSize bitmapSize, QWidget* parent);

    // Callers draw on it and then call update() to show the change.
    Canvas& canvas() { return drawing; }
    const QImage& image() const { return bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap;
    Canvas drawing{bitmap};
};
