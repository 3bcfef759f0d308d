/*
 * Turns a table of hours into CSV bytes, and a page of hours into print or PDF. The CSV path
 * builds each line from escaped fields and the whole file in memory before saving it. Printing and
 * PDF share one drawing routine, so both show the same page, and only the painter and the target
 * rectangle differ.
 */
#include "hours_files.h"

#include "year_files.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <platform/saved_file.h>

namespace {

constexpr char kSeparator = ';';
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// Lets a spreadsheet recognise the bytes as UTF-8.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// A text that a spreadsheet would take for a formula is kept as text.
bool readsAsFormula(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formulaStarts.contains(text.front());
}

// The apostrophe goes in before the quoting, so that it ends up inside the quotes: the text =A;"B"
// becomes "'=A;""B""". A number column skips the apostrophe, so -8 stays a number there, while as
// text it would become '-8.
QByteArray csvField(const QString& text, bool number) {
    QString field = !number && readsAsFormula(text) ? u'\'' + text : text;
    if (field.contains(QLatin1Char(kSeparator)) || field.contains(u'"') || field.contains(u'\n') ||
        field.contains(u'\r'))
        field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return field.toUtf8();
}

// The headings are all text; a row's numbers are the table's own, never a formula.
QByteArray csvLine(const HoursTable& table, const QStringList& fields, bool headings) {
    QByteArray line;
    for (qsizetype column = 0; column < fields.size(); ++column) {
        if (column > 0)
            line += kSeparator;
        line +=
            csvField(fields[column], !headings && isNumberColumn(table, static_cast<int>(column)));
    }
    return line + kLineEnd;
}

} // namespace

QByteArray hoursCsv(const HoursTable& table) {
    QByteArray bytes = kByteOrderMark;
    bytes += csvLine(table, hoursHeadings(table), true);
    for (const HoursRow& row : table.rows)
        bytes += csvLine(table, hoursCells(table, row), false);
    return bytes;
}

void saveHoursCsv(const QString& path, const HoursTable& table) {
    saveWhole(path, hoursCsv(table));
}

void printHoursPage(QPagedPaintDevice& pages, const HoursPage& page) {
    QPainter painter;
    // Must come before the drawing: the painter is created without a device.
    beginPrinting(painter, pages, page.title);
    // The device's size is the part of the page within the margins.
    drawHoursPage(painter, QRectF(0, 0, pages.width(), pages.height()), page);
}

void writeHoursPdf(QIODevice& device, const HoursPage& page) {
    writePagePdf(device, page.title, [&page](QPainter& painter, const QRectF& target) {
        drawHoursPage(painter, target, page);
    });
}

void saveHoursPdf(const QString& path, const HoursPage& page) {
    saveWhole(path, [&page](QIODevice& device) { writeHoursPdf(device, page); });
}
