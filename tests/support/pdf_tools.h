#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The standard output of a tool that must succeed; a failure fails the test.
QString runTool(const QString& program, const QStringList& arguments);
// The PDF's first page as an image at 150 dpi (pdftoppm), made in the folder.
QImage pdfPage(const QString& pdf, const QString& folder);
// The PDF's text (pdftotext).
QString pdfText(const QString& pdf);
