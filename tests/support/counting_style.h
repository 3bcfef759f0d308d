#pragma once

#include <QProxyStyle>

// The application's style, counting the group boxes it draws.
class CountingStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_GroupBox)
            ++groupBoxes;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    mutable int groupBoxes = 0;
};
