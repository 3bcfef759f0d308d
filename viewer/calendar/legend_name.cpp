/*
 * Cuts a legend name to the room it has, handing back the whole text as a tooltip only when it was
 * cut, and shows or hides such a tooltip.
 */
#include "legend_name.h"

#include <QHelpEvent>
#include <QToolTip>

LegendName fitLegendName(const QString& name, const QFontMetricsF& metrics, qreal room) {
    if (metrics.horizontalAdvance(name) <= room)
        return {name, {}};
    return {metrics.elidedText(name, Qt::ElideRight, room), name};
}

void showLegendToolTip(const QHelpEvent& event, QWidget& widget, const QString& toolTip,
                       const QRect& area) {
    if (toolTip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), toolTip, &widget, area);
}
