#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <platform/print_preview.h>
#include <viewer/calendar/year_view.h>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// The year page on paper and in files: one A4 page on its side, drawn by drawYearPage, white in
// the print and the PDF, as on screen in the picture.

inline constexpr int kYearPictureDpi = 300;
// The save dialogs' choice of a PDF, for every page the viewer saves.
inline const QString kPdfFilter = QStringLiteral("Документ PDF (*.pdf)");
inline const QString kPdfSuffix = QStringLiteral("pdf");

// "<name> <year>.<suffix>", with the characters that file names do not allow replaced.
QString suggestedFileName(const QString& name, int year, const QString& suffix);

// A4 on its side, margins as the printer allows; paintPages draws with printYearPage.
PrintJob yearPrintJob(const QString& title, std::function<void(QPagedPaintDevice&)> paintPages);
// Starts the painter on the printer's pages; throws PlatformError naming the document when the
// printer cannot be started.
void beginPrinting(QPainter& painter, QPagedPaintDevice& pages, const QString& title);
// A PDF of one A4 page on its side, titled, that draw fills (the target is the whole page).
void writePagePdf(QIODevice& device, const QString& title,
                  const std::function<void(QPainter&, const QRectF& target)>& draw);
// Throws PlatformError when the printer cannot be started.
void printYearPage(QPagedPaintDevice& pages, const QString& name, const YearView& view);

void writeYearPdf(QIODevice& device, const QString& name, const YearView& view);
// Whole or not at all (saveWhole); throws PlatformError naming the file.
void saveYearPdf(const QString& path, const QString& name, const YearView& view);
void saveYearPng(const QString& path, const QString& name, const YearView& view);
