#pragma once

#include <QString>
#include <viewer/calendar/chart_view.h>

class QIODevice;
class QPagedPaintDevice;

// The shift chart on paper and in files: one A4 page on its side, drawn by drawChartPage, white.

// Throws PlatformError when the printer cannot be started.
void printChartPage(QPagedPaintDevice& pages, const QString& title, const ChartView& view);
void writeChartPdf(QIODevice& device, const QString& title, const ChartView& view);
// Whole or not at all (saveWhole); throws PlatformError naming the file.
void saveChartPdf(const QString& path, const QString& title, const ChartView& view);
