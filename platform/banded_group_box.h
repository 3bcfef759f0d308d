#pragma once

#include <QGroupBox>

// A group box that the style paints in bands of rows. The toolkit hands every fill of 96 spans
// or more to a pool of threads, which it starts at the first such fill: the stretched edges of
// one tall box's frame start six of them before the window is first seen, for work of
// microseconds. A band's fills stay on the painting thread, and every pixel is painted once, as
// it is by a plain box.
class BandedGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rows of a band, in whole logical pixels; 0 where the box is painted whole.
    int bandHeight(const QRegion& painted) const;
};
