#pragma once

#include "banded_group_box.h"

#include <QPixmap>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

// A group box that keeps its picture, the frame and title on the window's background, and
// paints from it. The controls inside are not opaque (a button's rounded corners show what lies
// beneath), so every repaint of one paints the box beneath it again, and the style lays out the
// title each time however small the part; a copy of the kept picture gives the same pixels.
class KeptGroupBox : public BandedGroupBox {
    Q_OBJECT
public:
    using BandedGroupBox::BandedGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Everything the style draws the box from, so that a picture of another look is never used.
    struct Look {
        QRect rect;
        qreal ratio = 0;
        const QStyle* style = nullptr;
        QStyle::State state;
        QString title;
        Qt::Alignment alignment;
        QStyleOptionFrame::FrameFeatures features;
        QStyle::SubControls subControls;
        QStyle::SubControls activeSubControls;
        QRgb textColor = 0;
        qint64 palette = 0;
        QString font;

        friend bool operator==(const Look&, const Look&) = default;
    };

    Look currentLook() const;
    void keepPicture();

    Look keptLook;
    QPixmap kept;
};
