/*
 * Draws a table of rows against days, with a name column on the left, four figures on the right
 * and an extra row for the days in freeTogether, on a widget or on a landscape page. chartGeometry
 * turns a ChartView, an area and a text size into measurements, and every drawing step and hit
 * test takes its rectangles from that one ChartGeometry, so pointer positions and pixels agree.
 * ChartShapes keeps shaped texts and mark images between drawings; its use() has to be called with
 * fonts of the geometry's text size before drawChart. For paper, chartPageLayout first finds the
 * text size that fits, then drawChartPage paints with that layout through the same drawChart.
 */
#include "chart_page.h"

#include "calendar_drawing.h"
#include "hours_table.h"
#include "landscape_page.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <platform/fonts.h>
#include <platform/palette.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/free_days.h>
#include <store/hours_text.h>
#include <vector>

namespace {

const QString kNormLine = QStringLiteral("Норма часов: %1");
const QString kHolidaysLine = QStringLiteral("Праздники: %1");
const QString kLegendLine = QStringLiteral("Обозначения: %1");
const QString kNoteSeparator = QStringLiteral("; ");
// The typographic minus, not the hyphen that a number formatter would normally put; signedText
// joins it to a positive number.
const QString kMinusSign = QStringLiteral("−");
const QString kFreeTogetherRow = toQString(kFreeTogetherRowName);

constexpr TColor kGridColor = makeColor(150, 150, 140);
constexpr TColor kWeekendTextColor = makeColor(170, 30, 20);
// This and the Ems values below are multiplied by the text size in pixels, so the whole chart
// scales with its text: at 13 pixels a row is 22.1, rounded to 22.
constexpr double kRowLines = 1.7;
constexpr double kNameEms = 11;
constexpr double kFigureEms = 4.8;
constexpr double kNarrowestDayEms = 1.8;
constexpr double kPadding = 4;
constexpr double kTodayFrame = 2;
constexpr double kCursorFrame = 2;
constexpr double kMarkShare = 0.35; // of a cell's height, the changed-day mark's side
// Has to equal the length of the array from figureTexts, and kFigureHeadings needs at least as
// many entries: both are indexed up to it without a check.
constexpr int kFigureCount = 4;

// The page's layout, in the landscape page's units.
constexpr double kPageWidth = kLandscapePageWidth;
constexpr double kPageHeight = kLandscapePageHeight;
constexpr double kMargin = 40;
// Pixel sizes here are page units; the painter's scale in drawChartPage turns them into device
// sizes.
constexpr int kTitlePixels = 26;
constexpr int kLinePixels = 15;
// The largest chart text on paper, and the rows that fit at it.
constexpr int kPaperTextPixels = 13;
constexpr int kPaperFullRows = 30;
constexpr double kGap = 10;

QString signedText(double value) {
    // Rounded to hundredths before the sign is chosen, so that a tiny remainder shows no sign:
    // -0.004 becomes zero and falls through to the plain 0, while -0.006 becomes -0.01 and gets
    // the minus.
    const double rounded = std::round(value * 100) / 100;
    if (rounded > 0)
        return u'+' + hoursNumber(rounded);
    if (rounded < 0)
        return kMinusSign + hoursNumber(-rounded);
    return hoursNumber(0);
}

// The painter must already have the font named by the argument. The argument only picks the cached
// shape; with another font on the painter, Qt would lay the text out again and the size used for
// centring would be wrong.
void drawCentred(QPainter& painter, ChartShapes& texts, ChartShapes::Font font, const QString& text,
                 const QRectF& cell) {
    if (text.isEmpty())
        return;
    const QStaticText& shaped = texts.of(font, text);
    const QSizeF size = shaped.size();
    painter.drawStaticText(
        QPointF(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2),
        shaped);
}

// Centred in height only. Nothing here limits the width, so the caller clips; the painter's font
// must match the argument, as in drawCentred.
void drawLeft(QPainter& painter, ChartShapes& texts, ChartShapes::Font font, const QString& text,
              const QRectF& cell) {
    const QStaticText& shaped = texts.of(font, text);
    painter.drawStaticText(
        QPointF(cell.left() + kPadding, cell.center().y() - shaped.size().height() / 2), shaped);
}

// Fills the upper right half of the square, with the right angle in the cell's corner. It leaves
// the painter without a pen, so a caller that draws text or lines next must set one.
void drawTriangle(QPainter& painter, const QRectF& square, TColor ink) {
    const QPolygonF mark({square.topRight(), square.topLeft(), square.bottomRight()});
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(ink));
    painter.drawPolygon(mark);
    painter.setBrush(Qt::NoBrush);
}

// The holiday is tested first to get its own colour; any other day that is not a working day gets
// the weekend colour.
TColor headingColour(const ChartDay& day) {
    if (day.kind == DayKind::Holiday)
        return kChartHolidayColor;
    return isWorkingDay(day.kind) ? kWhite : kChartWeekendColor;
}

// Row -1 stands for the heading in ChartGeometry. The backgrounds go first, then the day numbers
// in the upper half and the weekdays in the lower half, with the figures' headings centred over
// both halves.
void drawHeading(QPainter& painter, const ChartGeometry& g, const ChartView& view,
                 ChartShapes& texts) {
    for (int d = 0; d < g.dayCount; ++d)
        painter.fillRect(g.cell(-1, d),
                         toQColor(headingColour(view.days[static_cast<std::size_t>(d)])));
    // Each font once over its run of texts: setting a font is not free.
    const auto half = [&g](int d, bool lower) {
        const QRectF cell = g.cell(-1, d);
        return QRectF(cell.left(), cell.top() + (lower ? cell.height() / 2 : 0), cell.width(),
                      cell.height() / 2);
    };
    const auto pen = [&painter](const ChartDay& day) {
        painter.setPen(toQColor(isWorkingDay(day.kind) ? kTextColor : kWeekendTextColor));
    };
    painter.setFont(texts.font(ChartShapes::Font::Bold));
    for (int d = 0; d < g.dayCount; ++d) {
        const ChartDay& day = view.days[static_cast<std::size_t>(d)];
        pen(day);
        drawCentred(painter, texts, ChartShapes::Font::Bold, QString::number(day.day),
                    half(d, false));
    }
    painter.setPen(toQColor(kTextColor));
    for (int f = 0; f < kFigureCount; ++f)
        drawCentred(painter, texts, ChartShapes::Font::Bold,
                    kFigureHeadings[static_cast<std::size_t>(f)], g.figureCell(-1, f));
    painter.setFont(texts.font(ChartShapes::Font::Plain));
    for (int d = 0; d < g.dayCount; ++d) {
        const ChartDay& day = view.days[static_cast<std::size_t>(d)];
        pen(day);
        // The column indexes the weekday names from Monday as 0, so it must stay within 0 to 6.
        drawCentred(painter, texts, ChartShapes::Font::Plain,
                    kWeekdayHeads[static_cast<std::size_t>(day.column)], half(d, true));
    }
}

// On the screen a copy of the mark drawn once; on paper a shape, sharp at any size.
void drawChangeMark(QPainter& painter, const QRectF& cell, TColor ink, ChartLook look,
                    ChartShapes& shapes) {
    // Cut to whole pixels, which also makes it a stable key for the image cache: a row 22 high
    // gives 7.7, so a side of 7.
    const auto side = static_cast<int>(cell.height() * kMarkShare);
    const QRectF corner(cell.right() - side, cell.top(), side, side);
    if (look == ChartLook::Paper)
        drawTriangle(painter, corner, ink);
    else
        painter.drawImage(corner.topLeft(),
                          shapes.changeMark(ink, side, painter.device()->devicePixelRatio()));
}

// The plain font is the painter's.
void drawRow(QPainter& painter, const ChartGeometry& g, const ChartRow& row, int r, ChartLook look,
             ChartShapes& texts) {
    // Within a cell the order matters: the background covers what was there, the mark lies on it,
    // and the text comes last so the mark never hides it. The pen is set after the mark because
    // drawing the triangle removes it.
    for (int d = 0; d < g.dayCount; ++d) {
        const ChartCell& cell = row.cells[static_cast<std::size_t>(d)];
        const QRectF area = g.cell(r, d);
        painter.fillRect(area, toQColor(cell.colour));
        if (cell.mode.changed)
            drawChangeMark(painter, area, cell.ink, look, texts);
        painter.setPen(toQColor(cell.ink));
        drawCentred(painter, texts, ChartShapes::Font::Plain, cell.text, area);
    }
    painter.setPen(toQColor(kTextColor));
    const std::array<QString, 4> figures = figureTexts(row);
    for (int f = 0; f < kFigureCount; ++f)
        drawCentred(painter, texts, ChartShapes::Font::Plain, figures[static_cast<std::size_t>(f)],
                    g.figureCell(r, f));
}

void drawNames(QPainter& painter, const ChartGeometry& g, const ChartView& view,
               ChartShapes& texts) {
    // The saved state brings back the clip, the pen and the font, so the drawing that follows is
    // not cut to the name column.
    painter.save();
    // A long name is cut at its column, not shaped anew to fit.
    painter.setClipRect(
        QRectF(g.area.left(), g.area.top(), g.nameWidth - kPadding, g.size().height()));
    painter.setPen(toQColor(kTextColor));
    painter.setFont(texts.font(ChartShapes::Font::Plain));
    for (int r = 0; r < g.rowCount; ++r)
        drawLeft(painter, texts, ChartShapes::Font::Plain,
                 view.rows[static_cast<std::size_t>(r)].name, g.nameCell(r));
    painter.setFont(texts.font(ChartShapes::Font::Bold));
    // The row after the last one of the view, at index rowCount, belongs to the days free
    // together; it has a name and day cells but no figures.
    drawLeft(painter, texts, ChartShapes::Font::Bold, kFreeTogetherRow, g.nameCell(g.rowCount));
    painter.restore();
}

void drawFreeRow(QPainter& painter, const ChartGeometry& g, const ChartView& view) {
    for (int d = 0; d < g.dayCount; ++d)
        if (view.freeTogether.size() > static_cast<std::size_t>(d) &&
            view.freeTogether[static_cast<std::size_t>(d)])
            painter.fillRect(g.cell(g.rowCount, d), toQColor(kChartFreeColor));
}

// White under the names, the figures and the row "вместе свободны": the cells paint the rest, and
// filling the whole chart first would cost as much again.
void fillUncovered(QPainter& painter, const ChartGeometry& g) {
    const QSizeF size = g.size();
    const QColor white = toQColor(kWhite);
    painter.fillRect(QRectF(g.area.topLeft(), QSizeF(g.nameWidth, size.height())), white);
    const QRectF figures = g.figureCell(-1, 0);
    // From the heading's first figure down to the chart's far corner, so it also covers the blank
    // place beside the last row, under the figures.
    painter.fillRect(QRectF(figures.topLeft(),
                            QPointF(g.area.left() + size.width(), g.area.top() + size.height())),
                     white);
    const QRectF free = g.cell(g.rowCount, 0);
    painter.fillRect(QRectF(free.topLeft(), QSizeF(g.dayCount * g.dayWidth, g.rowHeight)), white);
}

void drawGrid(QPainter& painter, const ChartGeometry& g) {
    const QSizeF size = g.size();
    const double left = g.area.left();
    const double top = g.area.top();
    // The right edge of the last day is also the left edge of the figures; the loop over days
    // draws that line, so the loop over figures starts at 1.
    const double daysRight = left + g.nameWidth + g.dayCount * g.dayWidth;
    std::vector<QLineF> lines;
    lines.reserve(static_cast<std::size_t>(g.dayCount + g.rowCount + kFigureCount + 6));
    for (int r = 0; r <= g.rowCount + 1; ++r) {
        const double y = top + g.headingHeight + r * g.rowHeight;
        lines.emplace_back(left, y, left + size.width(), y);
    }
    const double bottom = top + size.height();
    for (int d = 0; d <= g.dayCount; ++d) {
        const double x = left + g.nameWidth + d * g.dayWidth;
        lines.emplace_back(x, top, x, bottom);
    }
    for (int f = 1; f <= kFigureCount; ++f) {
        const double x = daysRight + f * g.figureWidth;
        // Ends one row early, since the last row has no figures to divide.
        lines.emplace_back(x, top, x, bottom - g.rowHeight);
    }
    lines.emplace_back(left, top, left + size.width(), top);
    lines.emplace_back(left, top, left, bottom);
    // A pen of width 0 is cosmetic in Qt: it stays one device pixel wide under the page's scale
    // too.
    painter.setPen(QPen(toQColor(kGridColor), 0));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void drawFrame(QPainter& painter, const QRectF& area, TColor colour, double width) {
    painter.setPen(QPen(toQColor(colour), width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so the rectangle shrinks by half its width: a frame of 2
    // moves in by 1 and stays inside the area, leaving the neighbouring cells untouched.
    painter.drawRect(area.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

void drawToday(QPainter& painter, const ChartGeometry& g, const ChartView& view) {
    for (int d = 0; d < g.dayCount; ++d)
        if (view.days[static_cast<std::size_t>(d)].today) {
            const QRectF heading = g.cell(-1, d);
            // Uniting the heading with the cell of the last row frames the day's whole column.
            drawFrame(painter, heading.united(g.cell(g.rowCount, d)), kChartTodayColor,
                      kTodayFrame);
        }
}

// Keeps the room's full width rather than the width used, so that drawChartPage, drawing with the
// same flags, breaks the lines where they were measured. An empty text gets no height.
QRectF textArea(const QRectF& room, const QFont& font, const QString& text) {
    if (text.isEmpty())
        return {room.topLeft(), QSizeF(room.width(), 0)};
    const QRectF used =
        QFontMetricsF(font).boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, text);
    return {room.topLeft(), QSizeF(room.width(), used.height())};
}

// The area of the text at the room's top; the room then starts under it.
QRectF takeText(QRectF& room, const QFont& font, const QString& text) {
    const QRectF area = textArea(room, font, text);
    // An absent text leaves the room as it was, without an empty gap.
    if (!text.isEmpty())
        room.setTop(area.bottom() + kGap);
    return area;
}

QString joined(const QString& format, const std::vector<QString>& items) {
    QStringList list;
    for (const QString& item : items)
        list << item;
    // With no items the result is empty, not a label followed by nothing; notesText relies on this
    // to leave the line out.
    return list.isEmpty() ? QString() : format.arg(list.join(kNoteSeparator));
}

QString notesText(const ChartView& view) {
    QStringList notes;
    for (const QString& note :
         {joined(kLegendLine, view.legend), joined(kHolidaysLine, holidayLines(view))})
        if (!note.isEmpty())
            notes << note;
    return notes.join(u'\n');
}

QFont pageFont(int pixels, bool bold) {
    QFont font(proportionalFamily());
    // Set in pixels, not points, so the size does not depend on the resolution of the device.
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Measured as laid out on any device, the page's and the layout's.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

ChartFonts chartFonts(int textPixels) {
    return {pageFont(textPixels, false), pageFont(textPixels, true)};
}

// Must run before texts or marks are asked for, and again when the text size changes. Equal fonts
// keep the cache, so calling it before each drawing is cheap; other fonts empty it, because the
// shapes were laid out for the old ones and the marks' side follows the row height. References
// given out earlier end with that.
void ChartShapes::use(const ChartFonts& fonts) {
    if (fonts.plain == current.plain && fonts.bold == current.bold)
        return;
    current = fonts;
    for (auto& kept : texts)
        kept.clear();
    marks.clear();
}

// Finds the image by ink, side and pixel ratio, or draws and keeps it. The reference points into
// marks, so it must not be held across a call of use().
const QImage& ChartShapes::changeMark(TColor ink, int side, qreal ratio) {
    for (const Mark& mark : marks)
        if (mark.ink == ink && mark.side == side && mark.ratio == ratio)
            return mark.image;
    // The image has device pixels but is drawn in logical ones: a side of 7 at ratio 2 gives 14 by
    // 14 pixels that still cover 7 by 7.
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawTriangle(painter, QRectF(0, 0, side, side), ink);
    }
    marks.push_back({ink, side, ratio, std::move(image)});
    return marks.back().image;
}

// Shapes each text once per font, with the text as the key, so repeated cell texts cost a lookup.
// Use the reference before asking for another text: an insertion into the hash can move its
// entries.
const QStaticText& ChartShapes::of(Font which, const QString& text) {
    QHash<QString, QStaticText>& kept = texts[which == Font::Bold ? 1 : 0];
    auto found = kept.find(text);
    if (found == kept.end()) {
        QStaticText shaped(text);
        // Names and cell texts are taken literally; by default Qt would guess, and text that looks
        // like markup would be drawn as rich text.
        shaped.setTextFormat(Qt::PlainText);
        shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        // Laid out now for this font, so that size() is right before anything is painted.
        shaped.prepare(QTransform(), font(which));
        found = kept.insert(text, shaped);
    }
    return *found;
}

// Rows run from -1, the heading, through the view's rows to rowCount, the days free together. The
// day is not checked: dayCount gives the place just right of the last day, which figureCell uses
// as its start.
QRectF ChartGeometry::cell(int row, int day) const {
    const double top = row < 0 ? area.top() : area.top() + headingHeight + row * rowHeight;
    return {area.left() + nameWidth + day * dayWidth, top, dayWidth,
            row < 0 ? headingHeight : rowHeight};
}

QRectF ChartGeometry::nameCell(int row) const {
    return {area.left(), area.top() + headingHeight + row * rowHeight, nameWidth, rowHeight};
}

QRectF ChartGeometry::figureCell(int row, int figure) const {
    const QRectF first = cell(row, dayCount);
    return {first.left() + figure * figureWidth, first.top(), figureWidth, first.height()};
}

QSizeF ChartGeometry::size() const {
    // One row more than the view has, for the days free together. The area's own size plays no
    // part, so the chart can be larger than the area it was given.
    return {nameWidth + dayCount * dayWidth + kFigureCount * figureWidth,
            headingHeight + (rowCount + 1) * rowHeight};
}

// Takes a point in the same coordinates as the area. The names, the heading and the figures give
// nothing, while the last row, index rowCount, counts as a spot.
std::optional<ChartSpot> ChartGeometry::spotAt(QPointF point) const {
    const QPointF inside = point - area.topLeft() - QPointF(nameWidth, headingHeight);
    // Tested before the division, because the cast cuts towards zero: a point half a cell left of
    // the days would otherwise become day 0.
    if (inside.x() < 0 || inside.y() < 0)
        return std::nullopt;
    const auto day = static_cast<int>(inside.x() / dayWidth);
    const auto row = static_cast<int>(inside.y() / rowHeight);
    if (day >= dayCount || row > rowCount)
        return std::nullopt;
    return ChartSpot{row, day};
}

std::optional<int> ChartGeometry::headingDayAt(QPointF point) const {
    const QPointF inside = point - area.topLeft() - QPointF(nameWidth, 0);
    if (inside.x() < 0 || inside.y() < 0 || inside.y() >= headingHeight)
        return std::nullopt;
    const auto day = static_cast<int>(inside.x() / dayWidth);
    return day < dayCount ? std::optional<int>(day) : std::nullopt;
}

// At 13 pixels the rows are 22 high, the heading 44, the names 143 wide and each figure 62. An
// area 1500 wide then leaves 1109 for the days; 31 of them get 35 each and the remaining 24 stay
// unused at the right.
ChartGeometry chartGeometry(const ChartView& view, const QRectF& area, int textPixels) {
    ChartGeometry g{.area = area,
                    .textPixels = textPixels,
                    .dayCount = static_cast<int>(view.days.size()),
                    .rowCount = static_cast<int>(view.rows.size())};
    g.rowHeight = std::round(textPixels * kRowLines);
    g.headingHeight = 2 * g.rowHeight;
    g.nameWidth = std::round(textPixels * kNameEms);
    g.figureWidth = std::round(textPixels * kFigureEms);
    const double left = area.width() - g.nameWidth - kFigureCount * g.figureWidth;
    // Days never get narrower than the minimum, even if the chart then overflows the area; callers
    // compare size() with their room. A view without days takes the minimum too, which avoids
    // dividing by zero.
    g.dayWidth = std::max(textPixels * kNarrowestDayEms,
                          g.dayCount > 0 ? std::floor(left / g.dayCount) : 0.0);
    return g;
}

QSizeF chartMinimumSize(const ChartView& view, int textPixels) {
    // An empty area leaves less than nothing for the days, so they fall to their narrowest width.
    return chartGeometry(view, QRectF(), textPixels).size();
}

// The geometry must come from this same view, since its counts index the view's days and rows.
// Backgrounds go first, the grid after all fills so that they do not cover it, and the frames
// last, with the cursor above today's. Paper gets neither frame.
void drawChart(QPainter& painter, const ChartGeometry& geometry, const ChartView& view,
               ChartLook look, ChartShapes& texts, std::optional<ChartSpot> cursor) {
    fillUncovered(painter, geometry);
    drawHeading(painter, geometry, view, texts);
    painter.setFont(texts.font(ChartShapes::Font::Plain));
    for (int r = 0; r < geometry.rowCount; ++r)
        drawRow(painter, geometry, view.rows[static_cast<std::size_t>(r)], r, look, texts);
    drawFreeRow(painter, geometry, view);
    drawNames(painter, geometry, view, texts);
    drawGrid(painter, geometry);
    if (look == ChartLook::Paper)
        return;
    drawToday(painter, geometry, view);
    if (cursor)
        drawFrame(painter, geometry.cell(cursor->row, cursor->day), kChartCursorColor,
                  kCursorFrame);
}

ChartPageLayout chartPageLayout(const QRectF& target, const QString& title, const ChartView& view) {
    ChartPageLayout layout;
    // The smaller ratio lets the whole page fit the target with its proportions kept; the spare
    // space is split evenly on both sides. All areas below are in unscaled page units, and only
    // drawChartPage applies origin and scale.
    layout.scale = std::min(target.width() / kPageWidth, target.height() / kPageHeight);
    QRectF place(0, 0, kPageWidth * layout.scale, kPageHeight * layout.scale);
    place.moveCenter(target.center());
    layout.origin = place.topLeft();

    QRectF room(kMargin, kMargin, kPageWidth - 2 * kMargin, kPageHeight - 2 * kMargin);
    layout.title = takeText(room, pageFont(kTitlePixels, true), title);
    layout.norm = takeText(room, pageFont(kLinePixels, false),
                           kNormLine.arg(toQString(hoursText(view.normHours))));
    layout.notes = notesText(view);
    // Measured before the chart is sized, to reserve its height; the notes get their real place
    // only once the chart's height is known.
    const double notesHeight =
        layout.notes.isEmpty()
            ? 0
            : textArea(room, pageFont(kLinePixels, false), layout.notes).height() + kGap;
    // A shorter chart is counted as 30 rows, so few people do not make the text larger than a full
    // page would have.
    const int rows = std::max(static_cast<int>(view.rows.size()), kPaperFullRows);
    // The heading takes two rows and "вместе свободны" one.
    const double fitRows = (room.height() - notesHeight) / kRowLines / (rows + 3);
    // With 700 units left and 30 rows, 700 / 1.7 / 33 is 12.4, so the text is 12 pixels. The lower
    // bound of 1 keeps the size usable when the notes leave no height at all.
    int textPixels = std::clamp(static_cast<int>(fitRows), 1, kPaperTextPixels);
    layout.chart = chartGeometry(view, room, textPixels);
    // The height gave the first size; the width may need a smaller one. With 31 days, 13 pixels
    // need at least 1116.4 units and 12 need 1033.6, so a room of 1100 ends at 12. At 1 pixel the
    // loop stops whether or not the chart fits.
    while (textPixels > 1 && layout.chart.size().width() > room.width())
        layout.chart = chartGeometry(view, room, --textPixels);
    room.setTop(room.top() + layout.chart.size().height() + kGap);
    layout.notesArea = textArea(room, pageFont(kLinePixels, false), layout.notes);
    return layout;
}

void drawChartPage(QPainter& painter, const QRectF& target, const QString& title,
                   const ChartView& view) {
    const ChartPageLayout layout = chartPageLayout(target, title, view);
    painter.save();
    // Filled before the painter is moved and scaled, because the target is in the caller's
    // coordinates; this also whitens the strips outside the centred page.
    painter.fillRect(target, toQColor(kWhite));
    painter.translate(layout.origin);
    painter.scale(layout.scale, layout.scale);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto text = [&painter](const QRectF& area, const QFont& font, const QString& line) {
        // Fonts and flags must match those in chartPageLayout, or the text would wrap differently
        // from its measured area.
        painter.setFont(font);
        painter.setPen(toQColor(kBlack));
        painter.drawText(area, Qt::AlignLeft | Qt::TextWordWrap, line);
    };
    text(layout.title, pageFont(kTitlePixels, true), title);
    text(layout.norm, pageFont(kLinePixels, false),
         kNormLine.arg(toQString(hoursText(view.normHours))));
    ChartShapes texts;
    // The text size comes from the finished layout, after any shrinking, so the shapes match the
    // cells.
    texts.use(chartFonts(layout.chart.textPixels));
    drawChart(painter, layout.chart, view, ChartLook::Paper, texts);
    text(layout.notesArea, pageFont(kLinePixels, false), layout.notes);
    painter.restore();
}

// The order has to follow kFigureHeadings, as drawRow places these texts under them by index. Only
// the balance carries a sign.
std::array<QString, 4> figureTexts(const ChartRow& row) {
    return {QString::number(row.workDays), hoursNumber(row.figures.hours),
            hoursNumber(row.figures.normHours), signedText(row.figures.balanceHours())};
}
