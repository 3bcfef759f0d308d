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

    // A new bitmap. The canvas starts afresh on it.
    void setPicture(const QImage& image);
    // The whole picture in one colour, of the control's size. A canvas already drawn with keeps
    // its state (face, colours, pen), as it does between drawings.
    void setBlank(const QColor& color);

    const QImage& picture() const { return bitmap; }
    // Made at the first drawing: a canvas loads the embedded faces, which a picture that is only
    // shown never needs.
    Canvas& canvas();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateOpacity();

    QImage bitmap;
    std::unique_ptr<Canvas> drawing;
};
