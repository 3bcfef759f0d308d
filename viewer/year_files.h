#pragma once

#include <QString>
#include <viewer/calendar/year_view.h>

class QIODevice;
class QPrinter;

// The year page on paper and in files: one A4 page on its side, drawn by DrawYearPage.

inline constexpr int kYearPictureDpi = 300;

// "<name> <year>.<suffix>", with the characters that file names do not allow replaced.
QString SuggestedFileName(const QString& name, int year, const QString& suffix);

// A4 on its side, margins as the printer allows.
void SetUpYearPrinter(QPrinter& printer, const QString& title);
// Throws PlatformError when the printer cannot be started.
void PrintYearPage(QPrinter& printer, const QString& name, const YearView& view);

void WriteYearPdf(QIODevice& device, const QString& name, const YearView& view);
// Whole or not at all (SaveWhole); throws PlatformError naming the file.
void SaveYearPdf(const QString& path, const QString& name, const YearView& view);
void SaveYearPng(const QString& path, const QString& name, const YearView& view);
