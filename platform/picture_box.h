#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <platform/canvas.h>

// A picture control: shows its bitmap at the top-left corner, drawn at the screen's device pixel
// ratio. Its owner draws on the bitmap through the canvas, whose state lasts from one drawing to
// the next, and calls update() to show the change.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // A new bitmap: a given picture, or one of the control's size in one colour. Either comes
    // with a new canvas, which is there from then on.
    void setPicture(const QImage& image);
    void setBlank(const QColor& color);

    const QImage& picture() const { return bitmap; }
    Canvas& canvas() { return *drawing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap;
    std::unique_ptr<Canvas> drawing;
};
