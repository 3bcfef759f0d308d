/*
 * Compares two iCalendar texts by reducing each to a canonical list of lines and comparing the
 * lists. Lines are unfolded first, then each component is rebuilt recursively with its contents
 * sorted, so folding, line ends and order inside a component make no difference.
 */
#include "calendar_data.h"

#include <QList>
#include <algorithm>

namespace {

// The content lines unfolded, without line ends or empty lines.
QList<QByteArray> unfoldedLines(const QByteArray& text) {
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Folding adds one blank, so just one is dropped: "SUMMARY:Lun" followed by " ch" becomes
        // "SUMMARY:Lunch".
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.last().append(line.mid(1));
        else if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// From lines[at], a BEGIN line, to its END: the component's own properties sorted, then its
// subcomponents sorted; at is left past the END.
QList<QByteArray> canonicalComponent(const QList<QByteArray>& lines, qsizetype& at) {
    QList<QByteArray> properties;
    QList<QList<QByteArray>> subcomponents;
    const QByteArray begin = lines[at++];
    while (at < lines.size() && !lines[at].startsWith("END:")) {
        if (lines[at].startsWith("BEGIN:"))
            subcomponents.append(canonicalComponent(lines, at));
        else
            properties.append(lines[at++]);
    }
    std::sort(properties.begin(), properties.end());
    // The subcomponents are already canonical here, so two alarms in swapped order end up the
    // same.
    std::sort(subcomponents.begin(), subcomponents.end());
    QList<QByteArray> component{begin};
    component += properties;
    for (const auto& subcomponent : subcomponents)
        component += subcomponent;
    // Text that breaks off before its END yields a component without one, which differs from the
    // complete component.
    if (at < lines.size())
        component.append(lines[at++]);
    return component;
}

QList<QByteArray> canonicalLines(const QByteArray& text) {
    const QList<QByteArray> lines = unfoldedLines(text);
    QList<QByteArray> canonical;
    // Lines and components outside a BEGIN keep their order, so here order does count.
    for (qsizetype at = 0; at < lines.size();) {
        if (lines[at].startsWith("BEGIN:"))
            canonical += canonicalComponent(lines, at);
        else
            canonical.append(lines[at++]);
    }
    return canonical;
}

} // namespace

bool sameCalendarData(const QByteArray& first, const QByteArray& second) {
    return canonicalLines(first) == canonicalLines(second);
}
