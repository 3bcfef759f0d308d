#pragma once

#include <QImage>
#include <QWidget>

// A picture control: shows a bitmap of a fixed size that its owner draws on.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QSize bitmapSize, QWidget* parent);

    // Callers draw on it and then call update() to show the change.
    QImage& image() { return bitmap; }
    const QImage& image() const { return bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap;
};
