#include "calendar_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <platform/palette.h>
#include <platform/qt_text.h>
#include <store/dates.h>
#include <store/texts.h>

namespace {

const std::array<QString, 7> kWeekdayHeads = {
    QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"), QStringLiteral("чт"),
    QStringLiteral("пт"), QStringLiteral("сб"), QStringLiteral("вс")};
// One month block is as wide as this string: twenty character widths.
const QString kBlockMeasure = QStringLiteral("пн2вт2ср2чт2пт2сб2вс");
const QString kLegendHeading = QStringLiteral("Режимы работы:");
const QString kModePrefix = QStringLiteral("- ");
const QString kDigit = QStringLiteral("2");
const QString kHiddenZero = QStringLiteral("0");

constexpr int kTitlePoints = 15;
constexpr int kTextPoints = 11;
constexpr int kBlockGap = 15;

// Nearest integer, a half going to the even neighbour (324.5 gives 324, 41.5 gives 42).
int roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        return static_cast<int>(below) + 1;
    return static_cast<int>(below);
}

struct Measures {
    int cw; // width of one character
    int th; // height of the font
    int lh; // one text line
};

Measures measure(const Canvas& canvas) {
    const int th = canvas.TextHeight(kDigit);
    return {canvas.TextWidth(kDigit), th, th + 2};
}

// Columns run 1 = Monday to 7 = Sunday.
int columnOfFirst(const monthblock& block) {
    return block.weekday == 1 ? 7 : block.weekday - 1;
}

void drawDay(Canvas& canvas, int x, int y, int day, TColor color, int cw) {
    canvas.setBrushColor(color);
    if (day < 10) {
        // The leading zero keeps the cell two characters wide; drawn on its own colour, it
        // does not show.
        canvas.setFontColor(color);
        canvas.TextOut(x, y, kHiddenZero);
        canvas.setFontColor(kTextColor);
        canvas.TextOut(x + cw, y, QString::number(day));
    } else {
        canvas.TextOut(x, y, QString::number(day));
    }
}

} // namespace

void DrawView(Canvas& canvas, const ris& view) {
    const Canvas::Batch batch(canvas);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setPenColor(kBackgroundColor);
    canvas.Rectangle(0, 0, kPictureWidth, kPictureHeight);

    canvas.setFontSize(kTitlePoints);
    canvas.setFontColor(kTextColor);
    const int titleWidth = canvas.TextWidth(view.name);
    canvas.TextOut(roundHalfEven(kPictureWidth / 2.0) - roundHalfEven(titleWidth / 2.0), 0,
                   view.name);
    const int titleHeight = canvas.TextHeight(view.name);

    canvas.setFontSize(kTextPoints);
    const int y0 = titleHeight + 10;
    DrawMonth(canvas, 0, y0, view.blocks[0]);
    const int blockWidth = canvas.TextWidth(kBlockMeasure);
    DrawMonth(canvas, blockWidth + kBlockGap, y0, view.blocks[1]);
    DrawMonth(canvas, 2 * (blockWidth + kBlockGap), y0, view.blocks[2]);

    const Measures m = measure(canvas);
    const int separatorX = 3 * (blockWidth + kBlockGap);
    canvas.setPenColor(kTextColor);
    canvas.MoveTo(separatorX, y0 + m.th);
    canvas.LineTo(separatorX, y0 + 7 * m.lh);
    DrawLegend(canvas, separatorX + kBlockGap, y0, view);
}

void DrawMonth(Canvas& canvas, int x, int y, const monthblock& block) {
    canvas.setFixedPitch(true);
    const Measures m = measure(canvas);
    const int blockWidth = canvas.TextWidth(kBlockMeasure);

    const QString caption =
        toQString(kMonthNames[block.month - 1u]) + QLatin1Char(' ') + QString::number(block.year);
    canvas.setFontColor(kTextColor);
    canvas.setBrushColor(kBackgroundColor);
    canvas.TextOut(x + roundHalfEven((blockWidth - canvas.TextWidth(caption)) / 2.0), y, caption);

    for (std::size_t c = 0; c < kWeekdayHeads.size(); ++c)
        canvas.TextOut(x + 3 * m.cw * static_cast<int>(c), y + m.lh, kWeekdayHeads[c]);

    int column = columnOfFirst(block);
    int row = y + 2 * m.lh;
    const int length = MonthDays(block.month, block.year);
    for (int day = 1; day <= length; ++day) {
        drawDay(canvas, x + 3 * m.cw * (column - 1), row, day,
                block.days[static_cast<std::size_t>(day)], m.cw);
        if (++column > 7) {
            column = 1;
            row += m.lh;
        }
    }
}

void DrawLegend(Canvas& canvas, int x, int y, const ris& view) {
    const Measures m = measure(canvas);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setFontColor(kTextColor);
    canvas.TextOut(x + 20, roundHalfEven(y + m.lh / 2.0), kLegendHeading);

    int line = y + 2 * m.lh;
    const int shown = std::min<int>(view.modecount, kMaxModes);
    for (int i = 0; i < shown; ++i) {
        const rezhrec& mode = view.modes[static_cast<std::size_t>(i)];
        canvas.setPenColor(mode.color);
        canvas.setBrushColor(mode.color);
        canvas.Rectangle(x, line, x + 2 * m.cw, line + m.lh - 2);
        canvas.setBrushColor(kBackgroundColor);
        canvas.TextOut(x + 3 * m.cw, line, kModePrefix + toQString(mode.name.text()));
        line += m.lh;
    }
}
