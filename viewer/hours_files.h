#pragma once

#include <QByteArray>
#include <QString>
#include <viewer/calendar/hours_page.h>
#include <viewer/calendar/hours_table.h>

class QIODevice;
class QPagedPaintDevice;

// The hours of a year in files and on paper: a CSV table for a spreadsheet, and the page of
// drawHoursPage printed or saved as PDF, one A4 sheet on its side, white.

// UTF-8 with a byte order mark, so that a spreadsheet set to Russian reads it as UTF-8; fields
// separated by ";", decimals with ",", lines ending in CRLF; the headings first, then every row
// of the table, its sums included, as the window shows them.
QByteArray hoursCsv(const HoursTable& table);
// Whole or not at all (saveWhole); throws PlatformError naming the file.
void saveHoursCsv(const QString& path, const HoursTable& table);

// Throws PlatformError when the printer cannot be started.
void printHoursPage(QPagedPaintDevice& pages, const HoursPage& page);
void writeHoursPdf(QIODevice& device, const HoursPage& page);
void saveHoursPdf(const QString& path, const HoursPage& page);
