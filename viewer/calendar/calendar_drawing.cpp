#include "calendar_drawing.h"

#include "legend_name.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <platform/palette.h>
#include <platform/qt_text.h>
#include <store/dates.h>
#include <store/production_calendar.h>
#include <store/texts.h>
#include <utility>
#include <vector>

namespace {

// One month block is as wide as this string: twenty character widths.
const QString kBlockMeasure = QStringLiteral("пн2вт2ср2чт2пт2сб2вс");
const QString kLegendHeading = QStringLiteral("Режимы работы:");
const QString kModePrefix = QStringLiteral("- ");
const QString kDigit = QStringLiteral("2");
const QString kHiddenZero = QStringLiteral("0");
const QString kUnnamedTitle = QStringLiteral("(без названия)");

// Halfway between the text and the background: there to be found, not read as a name.
constexpr TColor kUnnamedTitleColor = makeColor(108, 134, 105);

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

// A right triangle in the top-right corner of a cell of the given right edge (exclusive) and top,
// one pixel row at a time.
void drawChangeMark(Canvas& canvas, int right, int top, int size, TColor color) {
    canvas.setPenColor(color);
    for (int row = 0; row < size; ++row)
        canvas.Rectangle(right - (size - row), top + row, right, top + row + 1);
}

// The changed-day mark turned about: a right triangle in the bottom-left corner of a cell of the
// given left edge and bottom (exclusive), so that a changed holiday shows both marks.
void drawHolidayMark(Canvas& canvas, int left, int bottom, int size, TColor color) {
    canvas.setPenColor(color);
    for (int row = 0; row < size; ++row)
        canvas.Rectangle(left, bottom - size + row, left + row + 1, bottom - size + row + 1);
}

// Small enough to leave the number readable, large enough to see at a glance.
int markSize(const Measures& m) {
    return std::min(m.cw, m.th);
}

void drawDay(Canvas& canvas, int x, int y, int day, TColor color, TColor ink, int cw) {
    canvas.setBrushColor(color);
    if (day < 10) {
        // The leading zero keeps the cell two characters wide; drawn on its own colour, it
        // does not show.
        canvas.setFontColor(color);
        canvas.TextOut(x, y, kHiddenZero);
        canvas.setFontColor(ink);
        canvas.TextOut(x + cw, y, QString::number(day));
    } else {
        canvas.setFontColor(ink);
        canvas.TextOut(x, y, QString::number(day));
    }
}

// The digits reach the cell's sides but leave its top and bottom two rows free: the frame's
// sides stand out in the gap, so that it covers none of the number.
QRect todayFrame(const QRect& cell) {
    return cell.adjusted(-kTodayFramePixels, 0, kTodayFramePixels, 0);
}

// A frame in the number's colour; the cell keeps its colour and its number.
void drawTodayFrame(Canvas& canvas, const QRect& cell, TColor color) {
    const QRect frame = todayFrame(cell);
    const int width = kTodayFramePixels;
    const int right = frame.right() + 1;
    const int bottom = frame.bottom() + 1;
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.Rectangle(frame.left(), frame.top(), right, frame.top() + width);
    canvas.Rectangle(frame.left(), bottom - width, right, bottom);
    canvas.Rectangle(frame.left(), frame.top(), frame.left() + width, bottom);
    canvas.Rectangle(right - width, frame.top(), right, bottom);
}

// What a legend line of a mark explains.
enum class MarkLine { ChangedDay, Holiday };

// Drawn as the mark itself in the corner of where a swatch would be, so that it looks exactly
// like what it explains.
void drawMarkLegend(Canvas& canvas, int x, int y, const Measures& m, MarkLine mark) {
    const int size = markSize(m);
    if (mark == MarkLine::ChangedDay)
        drawChangeMark(canvas, x + 2 * m.cw, y, size, kTextColor);
    else
        drawHolidayMark(canvas, x, y + m.th, size, kTextColor);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setFontColor(kTextColor);
    canvas.TextOut(x + 3 * m.cw, y,
                   mark == MarkLine::ChangedDay ? kChangedDayLegend : kHolidayLegend);
}

const QString kLawNote = toQString(kLawHolidaysNote);

// Between the title's row and the months' captions, from the separator on.
void drawLawNote(Canvas& canvas, int x, int y0) {
    canvas.setFixedPitch(true);
    canvas.setFontSize(kLawNotePoints);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setFontColor(kTextColor);
    canvas.TextOut(x, y0 - canvas.TextHeight(kLawNote), kLawNote);
    canvas.setFontSize(kTextPoints);
}

// A schedule without a name still gets a title to click for its rename: a dimmed placeholder.
// Returns where the title went, also where it runs past the picture.
QRect drawTitle(Canvas& canvas, const QString& name) {
    const bool unnamed = name.trimmed().isEmpty();
    const QString& title = unnamed ? kUnnamedTitle : name;
    canvas.setFontColor(unnamed ? kUnnamedTitleColor : kTextColor);
    const int width = canvas.TextWidth(title);
    const int left = roundHalfEven(kPictureWidth / 2.0) - roundHalfEven(width / 2.0);
    canvas.TextOut(left, 0, title);
    canvas.setFontColor(kTextColor);
    return {left, 0, width, canvas.TextHeight(title)};
}

} // namespace

PictureLayout DrawView(Canvas& canvas, const ris& view) {
    PictureLayout layout;
    const Canvas::Batch batch(canvas);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setPenColor(kBackgroundColor);
    canvas.Rectangle(0, 0, kPictureWidth, kPictureHeight);

    canvas.setFontSize(kTitlePoints);
    const QRect title = drawTitle(canvas, view.name);
    layout.title = title.intersected(QRect(0, 0, kPictureWidth, kPictureHeight));
    const int titleHeight = title.height();

    canvas.setFontSize(kTextPoints);
    const int y0 = titleHeight + 10;
    layout.days = DrawMonth(canvas, 0, y0, view.blocks[0]);
    // Measured after the first month, which sets the fixed pitch that the blocks are laid out in.
    const int blockWidth = canvas.TextWidth(kBlockMeasure);
    for (const std::size_t b : {1u, 2u}) {
        const std::vector<DayCell> cells =
            DrawMonth(canvas, static_cast<int>(b) * (blockWidth + kBlockGap), y0, view.blocks[b]);
        layout.days.insert(layout.days.end(), cells.begin(), cells.end());
    }

    const Measures m = measure(canvas);
    const int separatorX = 3 * (blockWidth + kBlockGap);
    canvas.setPenColor(kTextColor);
    canvas.MoveTo(separatorX, y0 + m.th);
    canvas.LineTo(separatorX, y0 + 7 * m.lh);
    layout.legend = DrawLegend(canvas, separatorX + kBlockGap, y0, view);
    if (view.lawHolidays)
        drawLawNote(canvas, separatorX, y0);
    return layout;
}

std::vector<DayCell> DrawMonth(Canvas& canvas, int x, int y, const monthblock& block) {
    canvas.setFixedPitch(true);
    const Measures m = measure(canvas);
    const int blockWidth = canvas.TextWidth(kBlockMeasure);

    const YearMonth shown = block.model.month;
    const QString caption = toQString(kMonthNames[static_cast<std::size_t>(shown.month - 1)]) +
                            QLatin1Char(' ') + QString::number(shown.year);
    canvas.setFontColor(kTextColor);
    canvas.setBrushColor(kBackgroundColor);
    canvas.TextOut(x + roundHalfEven((blockWidth - canvas.TextWidth(caption)) / 2.0), y, caption);

    for (std::size_t c = 0; c < kWeekdayHeads.size(); ++c)
        canvas.TextOut(x + 3 * m.cw * static_cast<int>(c), y + m.lh, kWeekdayHeads[c]);

    std::vector<DayCell> cells;
    cells.reserve(block.model.days.size());
    for (const CalendarDay& day : block.model.days) {
        const QRect cell(x + 3 * m.cw * day.column, y + (2 + day.week) * m.lh, 2 * m.cw, m.th);
        const TColor colour = block.days[static_cast<std::size_t>(day.day)];
        const TColor ink = readableTextColor(colour, kTextColor);
        drawDay(canvas, cell.left(), cell.top(), day.day, colour, ink, m.cw);
        if (day.mode.changed)
            drawChangeMark(canvas, cell.right() + 1, cell.top(), markSize(m), ink);
        const bool holiday = day.calendar.kind == DayKind::Holiday;
        if (holiday)
            drawHolidayMark(canvas, cell.left(), cell.bottom() + 1, markSize(m), ink);
        if (day.day == block.today)
            drawTodayFrame(canvas, cell, ink);
        cells.push_back({cell, day.date, holiday ? toQString(day.calendar.holiday) : QString()});
    }
    return cells;
}

namespace {

// A legend line after the modes' lines: an absence shown, or the explanation of a mark.
struct LaterLine {
    enum class Kind { Absence, Mark };
    Kind kind = Kind::Mark;
    Absence absence = Absence::Leave;     // of an Absence line
    MarkLine mark = MarkLine::ChangedDay; // of a Mark line
};

struct PlacedLine {
    LaterLine line;
    int top;
};

// Where the legend puts its lines, and in what size of text.
struct LegendPlan {
    int points = kTextPoints;
    bool heading = true;
    std::vector<int> modeTops{};
    std::vector<PlacedLine> later{};
};

// Small enough for seven modes, five absences and both marks in the picture's height.
constexpr int kSmallestLegendPoints = 6;

std::vector<LaterLine> laterLines(const ris& view) {
    std::vector<LaterLine> lines;
    for (const Absence absence : absencesShown(view))
        lines.push_back({.kind = LaterLine::Kind::Absence, .absence = absence});
    if (showsChanges(view))
        lines.push_back({.mark = MarkLine::ChangedDay});
    if (showsHolidays(view))
        lines.push_back({.mark = MarkLine::Holiday});
    return lines;
}

// The later lines follow the modes' lines while the picture has room. Those left over take the
// heading's place: one line in the middle of its rows, two lines each a row of it. Every mode's
// line stays where it is.
std::optional<LegendPlan> planUnderHeading(int y, int modes, const std::vector<LaterLine>& lines,
                                           const Measures& m) {
    LegendPlan plan;
    const int firstMode = y + 2 * m.lh;
    for (int i = 0; i < modes; ++i)
        plan.modeTops.push_back(firstMode + i * m.lh);
    const int firstFree = firstMode + modes * m.lh;
    std::vector<LaterLine> left;
    for (const LaterLine& line : lines) {
        const int top = firstFree + static_cast<int>(plan.later.size()) * m.lh;
        if (top + m.th <= kPictureHeight)
            plan.later.push_back({line, top});
        else
            left.push_back(line);
    }
    if (left.size() > 2)
        return std::nullopt;
    if (left.size() == 1)
        plan.later.push_back({left.front(), roundHalfEven(y + m.lh / 2.0)});
    for (std::size_t k = 0; left.size() > 1 && k < left.size(); ++k)
        plan.later.push_back({left[k], y + static_cast<int>(k) * m.lh});
    plan.heading = left.empty();
    return plan;
}

// More lines than that: without the heading, every line one after the other from the top, in
// the largest text that lets them all fit.
LegendPlan planWithoutHeading(Canvas& canvas, int y, int modes,
                              const std::vector<LaterLine>& lines) {
    const int count = modes + static_cast<int>(lines.size());
    LegendPlan plan{.heading = false};
    for (plan.points = kTextPoints - 1; plan.points > kSmallestLegendPoints; --plan.points) {
        canvas.setFontSize(plan.points);
        const Measures m = measure(canvas);
        if (y + (count - 1) * m.lh + m.th <= kPictureHeight)
            break;
    }
    canvas.setFontSize(plan.points);
    const int lh = measure(canvas).lh;
    for (int i = 0; i < modes; ++i)
        plan.modeTops.push_back(y + i * lh);
    for (std::size_t k = 0; k < lines.size(); ++k)
        plan.later.push_back({lines[k], y + (modes + static_cast<int>(k)) * lh});
    canvas.setFontSize(kTextPoints);
    return plan;
}

// A swatch of the colour and "- " with the name after it; where the line went, and the whole
// name when the line shows it cut.
LegendLine drawSwatchLine(Canvas& canvas, int x, int top, const Measures& m, TColor color,
                          const QString& name) {
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.Rectangle(x, top, x + 2 * m.cw, top + m.lh - 2);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setFontColor(kTextColor);
    const int textLeft = x + 3 * m.cw;
    const LegendName fitted = fitLegendName(
        name, canvas.textMetrics(), kPictureWidth - textLeft - canvas.TextWidth(kModePrefix));
    const QString text = kModePrefix + fitted.shown;
    canvas.TextOut(textLeft, top, text);
    return {.area = QRect(x, top, 3 * m.cw + canvas.TextWidth(text), m.lh - 2)
                        .intersected(QRect(0, 0, kPictureWidth, kPictureHeight)),
            .toolTip = fitted.toolTip};
}

} // namespace

std::vector<LegendLine> DrawLegend(Canvas& canvas, int x, int y, const ris& view) {
    const int shown = std::min<int>(view.modecount, kMaxModes);
    const std::vector<LaterLine> later = laterLines(view);
    std::optional<LegendPlan> underHeading = planUnderHeading(y, shown, later, measure(canvas));
    const LegendPlan plan =
        underHeading ? std::move(*underHeading) : planWithoutHeading(canvas, y, shown, later);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setFontColor(kTextColor);
    if (plan.heading)
        canvas.TextOut(x + 20, roundHalfEven(y + measure(canvas).lh / 2.0), kLegendHeading);

    canvas.setFontSize(plan.points);
    const Measures m = measure(canvas);
    std::vector<LegendLine> lines;
    for (int i = 0; i < shown; ++i) {
        const rezhrec& mode = view.modes[static_cast<std::size_t>(i)];
        LegendLine line = drawSwatchLine(canvas, x, plan.modeTops[static_cast<std::size_t>(i)], m,
                                         mode.color, toQString(mode.name.text()));
        line.mode = i + 1;
        lines.push_back(std::move(line));
    }
    for (const PlacedLine& placed : plan.later) {
        if (placed.line.kind == LaterLine::Kind::Mark) {
            drawMarkLegend(canvas, x, placed.top, m, placed.line.mark);
            continue;
        }
        const Absence absence = placed.line.absence;
        LegendLine line =
            drawSwatchLine(canvas, x, placed.top, m, view.absenceColors[indexOf(absence)],
                           toQString(kindOf(absence).name));
        line.mode = 0;
        line.absence = absence;
        lines.push_back(std::move(line));
    }
    canvas.setFontSize(kTextPoints);
    return lines;
}
