#pragma once

#include <QString>
#include <platform/print_preview.h>
#include <viewer/calendar/year_view.h>

class QIODevice;
class QPagedPaintDevice;

// The year page on paper and in files: one A4 page on its side, drawn by drawYearPage, white in
// the print and the PDF, as on screen in the picture.

inline constexpr int kYearPictureDpi = 300;

// "<name> <year>.<suffix>", with the characters that file names do not allow replaced.
QString suggestedFileName(const QString& name, int year, const QString& suffix);

// A4 on its side, margins as the printer allows; paintPages draws with printYearPage.
PrintJob yearPrintJob(const QString& title, std::function<void(QPagedPaintDevice&)> paintPages);
// Throws PlatformError when the printer cannot be started.
void printYearPage(QPagedPaintDevice& pages, const QString& name, const YearView& view);

void writeYearPdf(QIODevice& device, const QString& name, const YearView& view);
// Whole or not at all (saveWhole); throws PlatformError naming the file.
void saveYearPdf(const QString& path, const QString& name, const YearView& view);
void saveYearPng(const QString& path, const QString& name, const YearView& view);
