#pragma once

#include <QFontMetricsF>
#include <QRect>
#include <QString>

class QHelpEvent;
class QWidget;

// A mode's name in the room a legend line gives it: whole when it fits, otherwise cut at the end
// with "…", so that no name is cut off unseen. A cut name's whole text is its line's tooltip.
struct LegendName {
    QString shown;
    QString toolTip; // empty when the name is shown whole
};

LegendName fitLegendName(const QString& name, const QFontMetricsF& metrics, qreal room);

// Answers a widget's tooltip event: the tooltip while the pointer stays in the area, or none
// when the text is empty.
void showLegendToolTip(const QHelpEvent& event, QWidget& widget, const QString& toolTip,
                       const QRect& area);
