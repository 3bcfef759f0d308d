/*
 * Draws a year as twelve months and a legend on a page with units of its own, and tells what lies
 * under a point of that page. drawYearPage fits the page into its target by one shift and scale of
 * the painter, so the helpers below it work in page units, and the tooltip lookups expect their
 * points in those units too. Drawing and lookup take their rectangles from the same functions, so
 * a change of layout moves both. The legend's lines are worked out afresh from the view for each
 * drawing and each lookup in it.
 */
#include "year_page.h"

#include "calendar_drawing.h"
#include "legend_name.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <optional>
#include <platform/fonts.h>
#include <platform/palette.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/day_changes.h>
#include <store/hours_text.h>
#include <store/production_calendar.h>
#include <store/texts.h>
#include <vector>

namespace {

const QString kTitleFormat = QStringLiteral("%1 — %2");
const QString kCountFormat = QStringLiteral(" — %1 дн.");
const QString kCountWithHoursFormat = QStringLiteral(" — %1 дн., %2");
const QString kChangedDaysText = QStringLiteral("изменённые дни");
const QString kHolidaysText = toQString(kHolidayLegendName);
const QString kLawNote = toQString(kLawHolidaysNote);

// The page's layout, in page units.
constexpr double kMargin = 32;
constexpr int kTitlePixels = 34;
constexpr double kTitleHeight = 48;
constexpr double kMonthsTop = kMargin + kTitleHeight + 8;
constexpr int kLegendColumns = 3;
constexpr int kLegendRows = 3; // seven modes, "без режима" and the changed days
constexpr double kLegendRowHeight = 28;
constexpr double kLegendTextGap = 10;
// The legend is placed from the bottom: its top lies 3 * 28 + 32 = 116 units above the page's
// lower edge, and the months share what is left above it.
constexpr double kLegendTop = kYearPageHeight - kMargin - kLegendRows * kLegendRowHeight;
constexpr double kMonthGapX = 36;
constexpr double kMonthGapY = 14;
// Four months stand side by side, with three gaps between them.
constexpr double kMonthWidth = (kYearPageWidth - 2 * kMargin - 3 * kMonthGapX) / 4;
// Three rows of months share the height with two gaps, and 14 units stay clear above the legend.
constexpr double kMonthHeight = (kLegendTop - 14 - kMonthsTop - 2 * kMonthGapY) / 3;
constexpr int kCaptionPixels = 20;
constexpr double kCaptionHeight = 30;
constexpr double kWeekdayHeight = 24;
// Six rows, because a month can touch six weeks: 31 days that begin in the last column of the
// first week reach into the sixth.
constexpr double kDayRowHeight = (kMonthHeight - kCaptionHeight - kWeekdayHeight) / 6;
constexpr double kColumnWidth = kMonthWidth / 7;
constexpr double kCellGapX = 4;
constexpr double kCellGapY = 3;
constexpr int kTextPixels = 15;
constexpr int kLegendPixels = 17;
// Swatches are exactly as large as the day cells, which cellRect sizes by the same two constants.
// The gaps are what is left of a column's or a row's step.
constexpr double kSwatchWidth = kColumnWidth - kCellGapX;
constexpr double kSwatchHeight = kDayRowHeight - kCellGapY;
constexpr double kOutlineWidth = 1;
// The changed-day mark: a triangle in the cell's top-right corner, this share of its height.
constexpr double kMarkShare = 0.45;

// The pixel size counts page units, since the painter is scaled. Without hinting the glyphs are
// not fitted to the pixel grid, so widths measured here suit the text at other scales.
QFont pageFont(int pixels) {
    QFont font(fixedPitchFamily());
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The fonts and the day numbers' widths, measured once for a whole page.
struct PageFonts {
    QFont title = pageFont(kTitlePixels);
    QFont caption = pageFont(kCaptionPixels);
    QFont text = pageFont(kTextPixels);
    // Metrics are built from the font declared before them. Members are initialised in the order
    // of declaration, so each font must stay above its metrics.
    QFontMetricsF textMetrics{text};
    QFont legend = pageFont(kLegendPixels);
    QFontMetricsF legendMetrics{legend};
};

// Months run along the rows, four to a row: month 7 gives column 6 % 4 = 2 and row 6 / 4 = 1, both
// counted from 0.
QPointF monthOrigin(int month) {
    const int column = (month - 1) % 4;
    const int row = (month - 1) / 4;
    return {kMargin + column * (kMonthWidth + kMonthGapX),
            kMonthsTop + row * (kMonthHeight + kMonthGapY)};
}

// The day's column and week count from 0. The steps are wider and higher than the cell, which
// leaves the gaps to the right and below.
QRectF cellRect(QPointF monthOrigin, const CalendarDay& day) {
    return {monthOrigin.x() + day.column * kColumnWidth,
            monthOrigin.y() + kCaptionHeight + kWeekdayHeight + day.week * kDayRowHeight,
            kSwatchWidth, kSwatchHeight};
}

// A cell without a mode stays the background, outlined so that it still reads as a day.
void drawCell(QPainter& painter, const QRectF& cell, TColor fill, bool withoutMode) {
    if (withoutMode) {
        painter.setPen(QPen(toQColor(kTextColor), kOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen's stroke straddles its path, so moving the path in by half the width keeps the
        // outline within the cell.
        const double inset = kOutlineWidth / 2;
        painter.drawRect(cell.adjusted(inset, inset, -inset, -inset));
        return;
    }
    painter.fillRect(cell, toQColor(fill));
}

void drawTriangle(QPainter& painter, const QPolygonF& triangle, TColor color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(color));
    painter.drawPolygon(triangle);
}

// The side comes from the height alone, so both legs are equal: a cell 20 units high gets legs of
// 9.
void drawMark(QPainter& painter, const QRectF& cell, TColor color) {
    const double side = cell.height() * kMarkShare;
    drawTriangle(
        painter,
        {cell.topRight() - QPointF(side, 0), cell.topRight(), cell.topRight() + QPointF(0, side)},
        color);
}

// The changed-day mark turned about, in the bottom-left corner, so that a changed holiday shows
// both.
void drawHolidayMark(QPainter& painter, const QRectF& cell, TColor color) {
    const double side = cell.height() * kMarkShare;
    drawTriangle(painter,
                 {cell.bottomLeft() - QPointF(0, side), cell.bottomLeft(),
                  cell.bottomLeft() + QPointF(side, 0)},
                 color);
}

// A frame along the inside of the cell's edge, so that the cell keeps its colour and its number.
void drawTodayFrame(QPainter& painter, const QRectF& cell, TColor color) {
    const double inset = kTodayFrameUnits / 2;
    // The square cap and mitre join keep the frame's corners sharp, where Qt's default join would
    // cut them off.
    painter.setPen(
        QPen(toQColor(color), kTodayFrameUnits, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(inset, inset, -inset, -inset));
}

void drawCentred(QPainter& painter, const QRectF& box, const QString& text) {
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawDayNumber(QPainter& painter, const PageFonts& fonts, const QRectF& cell, int day,
                   TColor color) {
    const QString number = QString::number(day);
    const QFontMetricsF& metrics = fonts.textMetrics;
    // The text is placed by its baseline. With an ascent of 12 and a descent of 4 the baseline
    // lies 4 below the centre, so the line reaches 8 above and 8 below it. The painter must
    // already have the text font, by which the width was measured.
    const QPointF baseline(cell.center().x() - metrics.horizontalAdvance(number) / 2,
                           cell.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.setPen(toQColor(color));
    painter.drawText(baseline, number);
}

void drawMonth(QPainter& painter, const PageFonts& fonts, const YearView& view, int month) {
    const YearPageMonth& shown = view.months[static_cast<std::size_t>(month - 1)];
    const QPointF origin = monthOrigin(month);
    painter.setPen(toQColor(kTextColor));
    painter.setFont(fonts.caption);
    drawCentred(painter, QRectF(origin, QSizeF(kMonthWidth, kCaptionHeight)),
                toQString(kMonthNames[static_cast<std::size_t>(month - 1)]) + QLatin1Char(' ') +
                    QString::number(view.year));

    // This font also serves the day numbers below, as drawDayNumber does not set one.
    painter.setFont(fonts.text);
    // Each heading is centred over the cell's width and not the column's step, so that it lines up
    // with the numbers under it.
    for (std::size_t c = 0; c < kWeekdayHeads.size(); ++c)
        drawCentred(painter,
                    QRectF(origin.x() + static_cast<double>(c) * kColumnWidth,
                           origin.y() + kCaptionHeight, kSwatchWidth, kWeekdayHeight),
                    kWeekdayHeads[c]);

    for (const CalendarDay& day : shown.model.days) {
        const QRectF cell = cellRect(origin, day);
        const TColor fill = cellColor(view, day.mode);
        // The number, both marks and today's frame share one ink chosen for the cell's fill, so
        // they all stand out from the same colour.
        const TColor ink = dayNumberColor(fill);
        // An absence has a colour of its own, so its day is filled even when no mode falls on it.
        drawCell(painter, cell, fill, day.mode.mode == kNoMode && !day.mode.absence);
        drawDayNumber(painter, fonts, cell, day.day, ink);
        if (day.mode.changed)
            drawMark(painter, cell, ink);
        if (day.calendar.kind == DayKind::Holiday)
            drawHolidayMark(painter, cell, ink);
        // The frame comes last, so that the marks in the corners do not cover its edge.
        if (day.day == shown.today)
            drawTodayFrame(painter, cell, ink);
    }
}

// What a legend line shows before its text: a swatch, the swatch of no mode with a day's mark in
// it, or nothing (the law's note).
enum class LegendSample { Swatch, NoMode, ChangedDay, Holiday, None };

struct LegendLine {
    TColor swatch;
    LegendSample sample;
    QString label;
    // For the law's note it is 0 and not shown, as countText gives that line no count.
    int days;
    std::optional<double> hours{}; // a mode's with a working time
};

// Modes are listed even with no days in the year, and so are the changed days; no mode, absences
// and holidays appear only when they have days. The number of lines therefore varies with the
// view, and with it the number of columns.
std::vector<LegendLine> legendLines(const YearView& view) {
    std::vector<LegendLine> lines;
    for (int mode = 1; mode <= view.modecount; ++mode) {
        const rezhrec& record = view.modes[static_cast<std::size_t>(mode - 1)];
        // Days and hours are indexed by the mode's number, but the record by that number less one.
        lines.push_back({record.color, LegendSample::Swatch, toQString(record.name.text()),
                         view.daysPerMode[static_cast<std::size_t>(mode)],
                         view.hoursPerMode[static_cast<std::size_t>(mode)]});
    }
    if (const int none = view.daysPerMode[kNoMode]; none > 0)
        lines.push_back({kBackgroundColor, LegendSample::NoMode, toQString(kNoModeName), none});
    for (const AbsenceKind& kind : kAbsenceKinds)
        if (const int days = view.daysPerAbsence[indexOf(kind.absence)]; days > 0)
            lines.push_back({view.absenceColors[indexOf(kind.absence)], LegendSample::Swatch,
                             toQString(kind.name), days});
    lines.push_back(
        {kBackgroundColor, LegendSample::ChangedDay, kChangedDaysText, view.changedDays});
    if (view.holidays > 0)
        lines.push_back({kBackgroundColor, LegendSample::Holiday, kHolidaysText, view.holidays});
    // The note must stay last: legendBox stretches it to the right margin, where it would run over
    // a line that followed in the same row.
    if (view.lawHolidays)
        lines.push_back({kBackgroundColor, LegendSample::None, kLawNote, 0});
    return lines;
}

// Past nine lines (the holidays, the absences and the law's note besides) more columns take
// them, as few as hold them all in the legend's rows.
int legendColumns(std::size_t lineCount) {
    // Division rounded up: 9 lines need (9 + 2) / 3 = 3 columns and 10 lines need 12 / 3 = 4.
    // Fewer lines still get three columns, so their widths stay the same from view to view.
    const int needed = static_cast<int>((lineCount + kLegendRows - 1) / kLegendRows);
    return std::max(kLegendColumns, needed);
}

void drawLegendSample(QPainter& painter, const LegendLine& line, const QRectF& box) {
    if (line.sample == LegendSample::None)
        return;
    // The swatch is centred in the height of its row and stands at the left edge.
    const QRectF swatch(box.left(), box.top() + (box.height() - kSwatchHeight) / 2, kSwatchWidth,
                        kSwatchHeight);
    // Every sample but a plain swatch is outlined and left unfilled, so the marks below are drawn
    // in the text colour.
    drawCell(painter, swatch, line.swatch, line.sample != LegendSample::Swatch);
    if (line.sample == LegendSample::ChangedDay)
        drawMark(painter, swatch, kTextColor);
    if (line.sample == LegendSample::Holiday)
        drawHolidayMark(painter, swatch, kTextColor);
}

// The law's note, always the last line, has the rest of its row.
QRectF legendBox(const LegendLine& line, std::size_t index, int columns) {
    QRectF box = legendLineRect(static_cast<int>(index), columns);
    if (line.sample == LegendSample::None)
        box.setRight(kYearPageWidth - kMargin);
    return box;
}

// The note has no swatch, so its text starts at the line's left edge.
QRectF legendTextBox(const LegendLine& line, const QRectF& lineBox) {
    return line.sample == LegendSample::None
               ? lineBox
               : lineBox.adjusted(kSwatchWidth + kLegendTextGap, 0, 0, 0);
}

QString countText(const LegendLine& line) {
    if (line.sample == LegendSample::None)
        return {};
    // The hours are set only on a mode's line, and not on each of those; without them the text
    // gives the days alone. The text begins with its own dash, so it can be appended straight to
    // the label.
    if (line.hours)
        return kCountWithHoursFormat.arg(line.days).arg(toQString(hoursText(*line.hours)));
    return kCountFormat.arg(line.days);
}

// The count always shows whole; the label takes the room that is left.
LegendName fittedLabel(const PageFonts& fonts, const LegendLine& line, const QRectF& textBox) {
    // A text box of 250 units with a count 90 wide leaves 160 for the label, which is cut to fit
    // them.
    const double room = textBox.width() - fonts.legendMetrics.horizontalAdvance(countText(line));
    return fitLegendName(line.label, fonts.legendMetrics, room);
}

void drawLegend(QPainter& painter, const PageFonts& fonts, const YearView& view) {
    painter.setFont(fonts.legend);
    const std::vector<LegendLine> lines = legendLines(view);
    // The columns depend on how many lines there are, so all the lines must be known before the
    // first box is placed.
    const int columns = legendColumns(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LegendLine& line = lines[i];
        const QRectF box = legendBox(line, i, columns);
        drawLegendSample(painter, line, box);

        const QRectF textBox = legendTextBox(line, box);
        painter.setPen(toQColor(kTextColor));
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         fittedLabel(fonts, line, textBox).shown + countText(line));
    }
}

// Repeats the steps of drawLegend with the same fonts, lines and boxes, which is why a tooltip
// appears exactly where a label was cut. A line shown whole gives its box with an empty text.
YearLegendToolTip toolTipOfLines(const PageFonts& fonts, const YearView& view, QPointF point) {
    const std::vector<LegendLine> lines = legendLines(view);
    const int columns = legendColumns(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRectF box = legendBox(lines[i], i, columns);
        if (box.contains(point))
            return {fittedLabel(fonts, lines[i], legendTextBox(lines[i], box)).toolTip, box};
    }
    return {};
}

} // namespace

QString yearTitle(const QString& name, int year) {
    return kTitleFormat.arg(name).arg(year);
}

// The smaller ratio wins, so the page fits both ways. A target twice as wide and three times as
// high as the page gives a scale of 2, with half a page's height to spare both above and below.
QRectF yearPagePlace(const QRectF& target) {
    const double scale =
        std::min(target.width() / kYearPageWidth, target.height() / kYearPageHeight);
    QRectF place(0, 0, kYearPageWidth * scale, kYearPageHeight * scale);
    place.moveCenter(target.center());
    return place;
}

YearLegendToolTip yearLegendToolTipAt(const YearView& view, QPointF point) {
    return toolTipOfLines(PageFonts(), view, point);
}

QRectF legendLineRect(int line, int columns) {
    const double columnWidth = (kYearPageWidth - 2 * kMargin) / columns;
    return {kMargin + (line % columns) * columnWidth,
            kLegendTop + (line / columns) * kLegendRowHeight, columnWidth - kLegendTextGap,
            kLegendRowHeight};
}

// The point is in page units. A day's cell ends the search even when it is no holiday, giving an
// empty text and its own area; only points outside the cells go on to the legend.
YearLegendToolTip yearPageToolTipAt(const YearView& view, QPointF point) {
    for (int month = 1; month <= 12; ++month)
        for (const CalendarDay& day : view.months[static_cast<std::size_t>(month - 1)].model.days)
            if (const QRectF cell = cellRect(monthOrigin(month), day); cell.contains(point))
                return {day.calendar.kind == DayKind::Holiday ? toQString(day.calendar.holiday)
                                                              : QString(),
                        cell};
    return yearLegendToolTipAt(view, point);
}

// The day's number less one is its index, so the model must hold the month's days in order from
// the first. The month must be 1 to 12 and the day one of that month.
QRectF dayCellRect(const YearView& view, int month, int day) {
    const YearPageMonth& shown = view.months[static_cast<std::size_t>(month - 1)];
    return cellRect(monthOrigin(month), shown.model.days[static_cast<std::size_t>(day - 1)]);
}

// The absence is asked first, then the lack of a mode, and only then are the modes indexed by a
// number that counts from 1.
TColor cellColor(const YearView& view, const DayMode& day) {
    if (day.absence)
        return view.absenceColors[indexOf(*day.absence)];
    if (day.mode == kNoMode)
        return kBackgroundColor;
    return view.modes[static_cast<std::size_t>(day.mode - 1)].color;
}

TColor dayNumberColor(TColor cell) {
    return readableTextColor(cell, kTextColor);
}

TColor pageBackground(YearPageLook look) {
    return look == YearPageLook::Paper ? kWhite : kBackgroundColor;
}

void drawYearPage(QPainter& painter, const QRectF& target, const QString& name,
                  const YearView& view, YearPageLook look) {
    const PageFonts fonts;
    painter.save();
    // The whole target is filled before the painter is moved and scaled, so the strips beside the
    // centred page get the background too.
    painter.fillRect(target, toQColor(pageBackground(look)));
    const QRectF place = yearPagePlace(target);
    // The shift comes before the scale, because the place's corner is given in the target's units;
    // after the scale it would be multiplied as well.
    painter.translate(place.topLeft());
    painter.scale(place.width() / kYearPageWidth, place.height() / kYearPageHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(toQColor(kTextColor));
    painter.setFont(fonts.title);
    // Cutting in the middle keeps the year, which ends the title, along with the beginning of a
    // long name.
    painter.drawText(
        QRectF(kMargin, kMargin, kYearPageWidth - 2 * kMargin, kTitleHeight),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
        QFontMetricsF(fonts.title)
            .elidedText(yearTitle(name, view.year), Qt::ElideMiddle, kYearPageWidth - 2 * kMargin));
    for (int month = 1; month <= 12; ++month)
        drawMonth(painter, fonts, view, month);
    drawLegend(painter, fonts, view);
    // Gives the caller back its transform, pen, fonts and render hints as they were at the save
    // above.
    painter.restore();
}
