/*
 * Puts a year view on an A4 landscape page and sends it to a printer, a PDF file or a PNG file.
 * The three ways share drawYearPage and differ in the device, the target rectangle and the look.
 * The saving functions give saveWhole a callback that writes the bytes to the device it is handed.
 * A print that cannot begin and a picture that cannot be written throw PlatformError.
 */
#include "year_files.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <platform/platform_error.h>
#include <platform/qt_text.h>
#include <platform/saved_file.h>
#include <store/texts.h>
#include <viewer/calendar/year_page.h>

namespace {

const QString kFileNameFormat = QStringLiteral("%1 %2.%3");
const QString kUnnamed = QStringLiteral("расписание");
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMetre = 1000 / kMillimetresPerInch;

QString cannotPrintMessage(const QString& title) {
    return QStringLiteral("Не удалось начать печать «%1»: принтер недоступен.").arg(title);
}

// Characters that Windows or any desktop refuses in a file name, and control characters.
QString fileNameSafe(const QString& name) {
    static const QRegularExpression forbidden(QStringLiteral(R"([\\/:*?"<>|\x00-\x1F\x7F])"));
    QString safe = name;
    // The replacing comes before the trimming: "a/b. " becomes "a_b. " and then "a_b". A name such
    // as "..." is trimmed to nothing and gives kUnnamed.
    safe.replace(forbidden, QStringLiteral("_"));
    // Windows refuses a name ending in a blank or a dot; a leading dot would hide the file.
    while (safe.endsWith(u' ') || safe.endsWith(u'.'))
        safe.chop(1);
    while (safe.startsWith(u'.') || safe.startsWith(u' '))
        safe.remove(0, 1);
    return safe.isEmpty() ? kUnnamed : safe;
}

QPageLayout yearPageLayout() {
    // Without margins the PDF writer's width and height cover the whole sheet. saveYearPng takes
    // its size from the same layout, so both files have the same proportions.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
}

} // namespace

QString suggestedFileName(const QString& name, int year, const QString& suffix) {
    return kFileNameFormat.arg(fileNameSafe(name)).arg(year).arg(suffix);
}

PrintJob yearPrintJob(const QString& title, std::function<void(QPagedPaintDevice&)> paintPages) {
    return {.documentName = title,
            .pageSize = QPageSize(QPageSize::A4),
            .orientation = QPageLayout::Landscape,
            .paintPages = std::move(paintPages)};
}

void beginPrinting(QPainter& painter, QPagedPaintDevice& pages, const QString& title) {
    // begin reports failure only by its result. The painter belongs to the caller, so it stays
    // active after the return.
    if (!painter.begin(&pages))
        throw PlatformError(toUtf8(cannotPrintMessage(title)));
}

void writePagePdf(QIODevice& device, const QString& title,
                  const std::function<void(QPainter&, const QRectF&)>& draw) {
    QPdfWriter writer(&device);
    writer.setPageLayout(yearPageLayout());
    writer.setTitle(title);
    writer.setCreator(toQString(kProgramName));
    // The layout has to be set before this, as the painter opens the first page. It is destroyed
    // before writer, which ends the document.
    QPainter painter(&writer);
    draw(painter, QRectF(0, 0, writer.width(), writer.height()));
}

void printYearPage(QPagedPaintDevice& pages, const QString& name, const YearView& view) {
    QPainter painter;
    beginPrinting(painter, pages, yearTitle(name, view.year));
    // The device's size is the part of the page within the margins.
    drawYearPage(painter, QRectF(0, 0, pages.width(), pages.height()), name, view,
                 YearPageLook::Paper);
}

void writeYearPdf(QIODevice& device, const QString& name, const YearView& view) {
    writePagePdf(device, yearTitle(name, view.year), [&](QPainter& painter, const QRectF& target) {
        drawYearPage(painter, target, name, view, YearPageLook::Paper);
    });
}

void saveYearPdf(const QString& path, const QString& name, const YearView& view) {
    saveWhole(path, [&](QIODevice& device) { writeYearPdf(device, name, view); });
}

void saveYearPng(const QString& path, const QString& name, const YearView& view) {
    // Millimetres are the page size's exact unit; inches are rounded to hundredths.
    const QSizeF millimetres = yearPageLayout().fullRect(QPageLayout::Millimeter).size();
    // A4 landscape is 297 by 210 mm; at 300 dpi, for example, that makes 3508 by 2480 pixels.
    QImage picture((millimetres / kMillimetresPerInch * kYearPictureDpi).toSize(),
                   QImage::Format_RGB32);
    // QImage keeps its resolution per metre: 300 dpi would be 11811 dots.
    const int dotsPerMetre = qRound(kYearPictureDpi * kInchesPerMetre);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    {
        // The inner block ends the painter before the picture is saved.
        QPainter painter(&picture);
        drawYearPage(painter, QRectF(picture.rect()), name, view, YearPageLook::Screen);
    }
    saveWhole(path, [&](QIODevice& device) {
        // A device has no file extension to tell the format, so the format is named.
        if (!picture.save(&device, "PNG"))
            throw PlatformError(
                toUtf8(QStringLiteral("Не удалось записать картинку в файл «%1».").arg(path)));
    });
}
