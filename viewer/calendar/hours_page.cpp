/*
 * Draws a year's hours as one landscape page: a few lines of text, the table of months and sums,
 * and below it bars comparing each month's hours with its norm. drawHoursPage works down a
 * rectangle of free room in page units; each part takes its height off the top and the bars get
 * what is left. The bars can also be drawn by themselves into an area through drawHoursBars. The
 * scale, the bars and the month labels are placed from one frame, worked out by barsFrame from the
 * area, the figures and the text size, so they agree as long as the same three are passed.
 */
#include "hours_page.h"

#include "landscape_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <platform/fonts.h>
#include <platform/palette.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/texts.h>

namespace {

const QString kHoursKey = QStringLiteral("часы");
const QString kNormKey = QStringLiteral("норма");

// Scale steps of the bars' hours, the smallest that keeps the lines few.
constexpr std::array<double, 9> kScaleSteps = {10, 20, 25, 50, 100, 200, 250, 500, 1000};
// Counts the steps above zero; the line at zero comes on top of them.
constexpr int kMostScaleLines = 6;
constexpr int kMonthLetters = 3;
// The two bars take 0.68 of the month's width, which leaves 0.16 free on either side.
constexpr double kBarShare = 0.34; // of a month's width, each of its two bars
constexpr TColor kScaleLineColor = makeColor(215, 215, 215);

// The page's layout, in the landscape page's units.
constexpr double kPageWidth = kLandscapePageWidth;
constexpr double kPageHeight = kLandscapePageHeight;
constexpr double kMargin = 40;
constexpr int kTitlePixels = 28;
constexpr int kLinePixels = 16;
// The largest size of the table's text; tableFonts goes below it for a wide table.
constexpr int kTablePixels = 14;
constexpr int kBarsPixels = 14;
constexpr double kGap = 10;
constexpr double kCellPadding = 8;
// A heading wider than this wraps onto a second line.
constexpr double kWidestHeading = 110;
constexpr double kRowLines = 1.6;

// Sizes are in pixels of the painter's own units, so the text grows and shrinks with the page's
// scale. Hinting is off because it would fit glyphs to one pixel size, and widths measured here
// would then hold less well at another scale.
QFont pageFont(int pixels, bool bold = false) {
    QFont font(proportionalFamily());
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// For a highest value of 184, a step of 25 would need 7.36 steps, so 50 is taken with 3.68. Beyond
// 6000 no listed step is enough and a multiple of 1000 is used: 7500 gives 7500 / 6 / 1000 = 1.25,
// rounded up to a step of 2000.
double scaleStep(double highest) {
    for (const double step : kScaleSteps)
        if (highest / step <= kMostScaleLines)
            return step;
    return std::ceil(highest / kMostScaleLines / kScaleSteps.back()) * kScaleSteps.back();
}

// Looks at the norm as well as the hours, since both are drawn on the same scale. A year without
// hours gives 0, which barsFrame has to allow for.
double highestOf(const YearFigures& year) {
    double highest = 0;
    for (const PeriodFigures& month : year.months)
        highest = std::max({highest, month.hours, month.normHours});
    return highest;
}

// The bars' part of the area: room for the key above, the scale's numbers on the left and the
// months below.
struct BarsFrame {
    QRectF plot;
    double step = 0;
    double top = 0; // the hours at the plot's top
};

BarsFrame barsFrame(const QRectF& area, const YearFigures& year, int textPixels) {
    const QFontMetricsF metrics(pageFont(textPixels));
    const double line = metrics.height();
    BarsFrame frame;
    // The lower limits here and in the next line keep the scale usable for an empty year: the step
    // is 10 and the top 10, never 0, which matters because heightOf divides by the top.
    frame.step = scaleStep(std::max(highestOf(year), kScaleSteps.front()));
    // Rounded up to a whole number of steps, so the highest line is at the plot's top edge: 184
    // with a step of 50 gives 200.
    frame.top = std::ceil(std::max(highestOf(year), 1.0) / frame.step) * frame.step;
    // The top is the largest number on the scale, so its width is used as the room for all of
    // them.
    const double numbers = metrics.horizontalAdvance(hoursNumber(frame.top)) + line / 2;
    frame.plot = area.adjusted(numbers, line * 2, -line / 2, -line * 1.5);
    return frame;
}

// Clamped to the plot, so negative hours give a bar of no height instead of one hanging below the
// zero line.
double heightOf(const BarsFrame& frame, double hours) {
    return frame.plot.height() * std::clamp(hours / frame.top, 0.0, 1.0);
}

void drawScale(QPainter& painter, const BarsFrame& frame, const QFontMetricsF& metrics) {
    // The steps are whole numbers, so adding them up in a double stays exact and the last line, at
    // the top, is not lost to rounding.
    for (double hours = 0; hours <= frame.top; hours += frame.step) {
        const double y = frame.plot.bottom() - heightOf(frame, hours);
        painter.setPen(toQColor(hours == 0 ? kTextColor : kScaleLineColor));
        painter.drawLine(QPointF(frame.plot.left(), y), QPointF(frame.plot.right(), y));
        painter.setPen(toQColor(kTextColor));
        const QString number = hoursNumber(hours);
        // Text is placed by its baseline; half the ascent less half the descent below the line
        // centres the number on it.
        painter.drawText(
            QPointF(frame.plot.left() - metrics.horizontalAdvance(number) - metrics.height() / 4,
                    y + metrics.ascent() / 2 - metrics.descent() / 2),
            number);
    }
}

// Measures with metrics but writes in the painter's current font, as drawScale does, so the caller
// must have set the font that metrics belongs to.
void drawKey(QPainter& painter, const QRectF& area, const QFontMetricsF& metrics) {
    const double side = metrics.ascent();
    double x = area.left() + metrics.height() * 3;
    for (const auto& [colour, text] :
         {std::pair{kHoursBarColor, kHoursKey}, std::pair{kNormBarColor, kNormKey}}) {
        painter.fillRect(QRectF(x, area.top() + metrics.descent(), side, side), toQColor(colour));
        x += side + side / 2;
        painter.setPen(toQColor(kTextColor));
        painter.drawText(QPointF(x, area.top() + metrics.ascent()), text);
        x += metrics.horizontalAdvance(text) + side * 2;
    }
}

// Column widths of the table's texts in its font, headings wrapped beyond kWidestHeading.
std::vector<double> columnWidths(const QStringList& headings, const std::vector<QStringList>& rows,
                                 const QFontMetricsF& metrics, const QFontMetricsF& bold) {
    std::vector<double> widths;
    for (qsizetype column = 0; column < headings.size(); ++column) {
        // A long heading asks for no more than kWidestHeading because it can wrap. Cells cannot,
        // so they count in full, and in bold, as the sum rows are drawn that way. Each row must
        // have a cell for every heading.
        double widest = std::min(metrics.horizontalAdvance(headings[column]), kWidestHeading);
        for (const QStringList& row : rows)
            widest = std::max(widest, bold.horizontalAdvance(row[column]));
        widths.push_back(widest + 2 * kCellPadding);
    }
    return widths;
}

struct TableFonts {
    QFont text;
    QFont bold;
};

// The table's font, made smaller when the columns would not fit the width.
TableFonts tableFonts(const QStringList& headings, const std::vector<QStringList>& rows,
                      double width) {
    TableFonts fonts{pageFont(kTablePixels), pageFont(kTablePixels, true)};
    const std::vector<double> widths =
        columnWidths(headings, rows, QFontMetricsF(fonts.text), QFontMetricsF(fonts.bold));
    const double needed = std::accumulate(widths.begin(), widths.end(), 0.0);
    if (needed > width) {
        // Shrinks in proportion: columns needing 1400 in a width of 1000 turn 14 pixels into 10.
        // The cast drops any fraction, so the size is not rounded up, and the limit of 1 is there
        // because a font's pixel size must be above zero.
        const int pixels = std::max(1, static_cast<int>(kTablePixels * width / needed));
        fonts = {pageFont(pixels), pageFont(pixels, true)};
    }
    return fonts;
}

// The flags given replace the default, so a heading passed with TextWordWrap is free to break into
// lines, while other cells stay on one.
void drawCellText(QPainter& painter, const QRectF& cell, const QString& text, bool number,
                  int flags = Qt::TextSingleLine) {
    painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0),
                     flags | Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft), text);
}

// The table from the area's top, a line under the headings and above each sum; its height.
double drawTable(QPainter& painter, const QRectF& area, const HoursTable& table) {
    const QStringList headings = hoursHeadings(table);
    std::vector<QStringList> rows;
    for (const HoursRow& row : table.rows)
        rows.push_back(hoursCells(table, row));
    const TableFonts fonts = tableFonts(headings, rows, area.width());
    const QFontMetricsF metrics(fonts.text);
    // Measured again, because tableFonts may have chosen a smaller size than the one it measured
    // with.
    std::vector<double> widths = columnWidths(headings, rows, metrics, QFontMetricsF(fonts.bold));
    const double rowHeight = metrics.height() * kRowLines;
    // Two lines of text plus the same 0.6 of a line that a row has to spare, 2.6 lines in all, so
    // that a wrapped heading has room.
    const double headingHeight = metrics.height() * 2 + rowHeight - metrics.height();
    painter.setPen(toQColor(kTextColor));
    painter.setFont(fonts.text);
    double x = area.left();
    for (qsizetype column = 0; column < headings.size(); ++column) {
        const double width = widths[static_cast<std::size_t>(column)];
        drawCellText(painter, QRectF(x, area.top(), width, headingHeight), headings[column],
                     isNumberColumn(table, static_cast<int>(column)), Qt::TextWordWrap);
        x += width;
    }
    // The lines end with the last column and not at the area's edge, which may be further right.
    const double right = x;
    double y = area.top() + headingHeight;
    painter.drawLine(QPointF(area.left(), y), QPointF(right, y));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Whatever is not a month counts as a sum, so a new kind of row would be drawn bold with a
        // line above it.
        const bool sum = table.rows[r].kind != HoursRow::Kind::Month;
        painter.setFont(sum ? fonts.bold : fonts.text);
        if (sum)
            painter.drawLine(QPointF(area.left(), y), QPointF(right, y));
        x = area.left();
        for (qsizetype column = 0; column < rows[r].size(); ++column) {
            const double width = widths[static_cast<std::size_t>(column)];
            drawCellText(painter, QRectF(x, y, width, rowHeight), rows[r][column],
                         isNumberColumn(table, static_cast<int>(column)));
            x += width;
        }
        y += rowHeight;
    }
    // The caller moves its free room down by this height to place what follows.
    return y - area.top();
}

// Takes the used height and a gap off the top of room, so successive calls stack downwards. An
// empty text uses no space, and one too long loses its middle, which keeps its beginning and end
// readable.
void drawLine(QPainter& painter, QRectF& room, const QFont& font, const QString& text) {
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(toQColor(kTextColor));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideMiddle, room.width()));
    room.setTop(room.top() + metrics.height() + kGap);
}

} // namespace

std::array<MonthBars, 12> hoursBarRects(const QRectF& area, const YearFigures& year,
                                        int textPixels) {
    const BarsFrame frame = barsFrame(area, year, textPixels);
    const double monthWidth = frame.plot.width() / 12;
    const double barWidth = monthWidth * kBarShare;
    std::array<MonthBars, 12> bars{};
    for (std::size_t month = 0; month < 12; ++month) {
        // The two bars meet at the middle of the month. In a plot 600 wide a month has 50 and a
        // bar 17, so January's hours run from 8 to 25 and its norm from 25 to 42.
        const double middle = frame.plot.left() + monthWidth * (static_cast<double>(month) + 0.5);
        const auto bar = [&](double left, double hours) {
            const double height = heightOf(frame, hours);
            return QRectF(left, frame.plot.bottom() - height, barWidth, height);
        };
        bars[month] = {.hours = bar(middle - barWidth, year.months[month].hours),
                       .norm = bar(middle, year.months[month].normHours)};
    }
    return bars;
}

void drawHoursBars(QPainter& painter, const QRectF& area, const YearFigures& year, int textPixels) {
    painter.save();
    painter.fillRect(area, toQColor(kWhite));
    const QFont font = pageFont(textPixels);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const BarsFrame frame = barsFrame(area, year, textPixels);
    drawKey(painter, area, metrics);
    // The scale goes before the bars, so that the bars cover its lines and not the other way
    // round.
    drawScale(painter, frame, metrics);
    const std::array<MonthBars, 12> bars = hoursBarRects(area, year, textPixels);
    const double monthWidth = frame.plot.width() / 12;
    for (std::size_t month = 0; month < 12; ++month) {
        painter.fillRect(bars[month].hours, toQColor(kHoursBarColor));
        painter.fillRect(bars[month].norm, toQColor(kNormBarColor));
        painter.setPen(toQColor(kTextColor));
        const QRectF label(frame.plot.left() + monthWidth * static_cast<double>(month),
                           frame.plot.bottom(), monthWidth, area.bottom() - frame.plot.bottom());
        painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                         toQString(kMonthNames[month]).left(kMonthLetters));
    }
    painter.restore();
}

void drawHoursPage(QPainter& painter, const QRectF& target, const HoursPage& page) {
    painter.save();
    painter.fillRect(target, toQColor(kWhite));
    // The smaller ratio lets the whole page fit without distortion; the other direction has space
    // left over, shared equally by centring and already painted white.
    const double scale = std::min(target.width() / kPageWidth, target.height() / kPageHeight);
    QRectF place(0, 0, kPageWidth * scale, kPageHeight * scale);
    place.moveCenter(target.center());
    // Moved first and scaled second, because place is in the target's units; the other way round
    // the offset would be scaled too.
    painter.translate(place.topLeft());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QRectF room(kMargin, kMargin, kPageWidth - 2 * kMargin, kPageHeight - 2 * kMargin);
    drawLine(painter, room, pageFont(kTitlePixels, true), page.title);
    drawLine(painter, room, pageFont(kLinePixels), page.settings);
    drawLine(painter, room, pageFont(kLinePixels), page.note);
    // The table's height depends on its rows and font and is known only once it is drawn, so the
    // bars must come after it; more rows leave them less height.
    room.setTop(room.top() + drawTable(painter, room, page.table) + kGap * 2);
    drawHoursBars(painter, room, page.table.year, kBarsPixels);
    painter.restore();
}
