/*
 * Puts the shift chart on one page of a printer or a PDF; each way only prepares a painter and a
 * target rectangle and leaves the drawing to drawChartPage.
 */
#include "chart_files.h"

#include "year_files.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <platform/saved_file.h>
#include <viewer/calendar/chart_page.h>

void printChartPage(QPagedPaintDevice& pages, const QString& title, const ChartView& view) {
    QPainter painter;
    // Comes before the drawing, which needs a painter already active on the device.
    beginPrinting(painter, pages, title);
    // The device's size is the part of the page within the margins.
    drawChartPage(painter, QRectF(0, 0, pages.width(), pages.height()), title, view);
}

void writeChartPdf(QIODevice& device, const QString& title, const ChartView& view) {
    writePagePdf(device, title, [&](QPainter& painter, const QRectF& target) {
        drawChartPage(painter, target, title, view);
    });
}

void saveChartPdf(const QString& path, const QString& title, const ChartView& view) {
    saveWhole(path, [&](QIODevice& device) { writeChartPdf(device, title, view); });
}
