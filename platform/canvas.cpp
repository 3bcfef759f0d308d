#include "canvas.h"

#include "fonts.h"
#include "qt_color.h"

#include <QColor>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr int kInitialPointSize = 8;

// Points on the platform's 96-dpi screen, rounded as its font mapping does (11 gives 15 px).
int pixelsOfPoints(int points) {
    return (points * 96 + 36) / 72;
}

QFont makeFont(bool fixed, int points) {
    QFont font(fixed ? FixedPitchFamily() : ProportionalFamily());
    font.setPixelSize(pixelsOfPoints(points));
    // Whole-pixel advances, so that a character cell is exactly cw wide.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setFixedPitch(fixed);
    return font;
}

} // namespace

Canvas::Batch::Batch(Canvas& drawn) : canvas(drawn) {
    ++canvas.batchDepth;
}

Canvas::Batch::~Batch() {
    if (--canvas.batchDepth == 0)
        canvas.releasePainter();
}

Canvas::Canvas(QImage& image)
    : target(&image), pointSize(kInitialPointSize), textColor(kBlack), brush(kWhite), pen(kBlack),
      font(makeFont(false, kInitialPointSize)), metrics(font, &image) {}

Canvas::~Canvas() = default;

QPainter& Canvas::painter() {
    if (!activePainter) {
        activePainter = std::make_unique<QPainter>(target);
        activePainter->setFont(font);
    }
    return *activePainter;
}

void Canvas::endOperation() {
    if (batchDepth == 0)
        releasePainter();
}

void Canvas::releasePainter() {
    activePainter.reset();
}

void Canvas::updateFont() {
    font = makeFont(fixed, pointSize);
    metrics = QFontMetrics(font, target);
    if (activePainter)
        activePainter->setFont(font);
}

void Canvas::fillPixels(const QRect& area, TColor color) {
    painter().fillRect(area, ToQColor(color));
}

void Canvas::TextOut(int x, int y, const QString& text) {
    fillPixels(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), brush);
    QPainter& active = painter();
    active.setPen(ToQColor(textColor));
    active.drawText(x, y + metrics.ascent(), text);
    endOperation();
}

int Canvas::TextWidth(const QString& text) const {
    return metrics.horizontalAdvance(text);
}

int Canvas::TextHeight(const QString&) const {
    return metrics.height();
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect outline(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    if (outline.isEmpty())
        return;
    fillPixels(outline, pen);
    const QRect inside = outline.adjusted(1, 1, -1, -1);
    if (!inside.isEmpty())
        fillPixels(inside, brush);
    endOperation();
}

void Canvas::MoveTo(int x, int y) {
    penPosition = QPoint(x, y);
}

void Canvas::LineTo(int x, int y) {
    const QPoint end(x, y);
    if (end.x() == penPosition.x() || end.y() == penPosition.y())
        drawStraightLine(end);
    else
        drawSlantedLine(end);
    penPosition = end;
    endOperation();
}

void Canvas::drawStraightLine(QPoint end) {
    if (end == penPosition)
        return;
    // The span from the pen position up to the pixel before the end point.
    const QPoint towards(end.x() == penPosition.x() ? 0 : (end.x() > penPosition.x() ? 1 : -1),
                         end.y() == penPosition.y() ? 0 : (end.y() > penPosition.y() ? 1 : -1));
    const QPoint last = end - towards;
    fillPixels(
        QRect(QPoint(std::min(penPosition.x(), last.x()), std::min(penPosition.y(), last.y())),
              QPoint(std::max(penPosition.x(), last.x()), std::max(penPosition.y(), last.y()))),
        pen);
}

void Canvas::drawSlantedLine(QPoint end) {
    // Bresenham's steps from the pen position, stopping short of the end point.
    const int dx = std::abs(end.x() - penPosition.x());
    const int dy = -std::abs(end.y() - penPosition.y());
    const int stepX = penPosition.x() < end.x() ? 1 : -1;
    const int stepY = penPosition.y() < end.y() ? 1 : -1;
    int error = dx + dy;
    QPoint point = penPosition;
    while (point != end) {
        fillPixels(QRect(point, QSize(1, 1)), pen);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            point.rx() += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            point.ry() += stepY;
        }
    }
}

void Canvas::FloodFill(int x, int y, TColor color) {
    // Works on the pixels themselves; an open painter would keep writing into a stale buffer.
    releasePainter();
    QImage& image = *target;
    const QRgb border = ToQColor(color).rgb();
    const QRgb fill = ToQColor(brush).rgb();
    std::vector<bool> seen(static_cast<std::size_t>(image.width()) *
                           static_cast<std::size_t>(image.height()));
    std::vector<QPoint> pending{QPoint(x, y)};
    while (!pending.empty()) {
        const QPoint point = pending.back();
        pending.pop_back();
        if (!image.valid(point))
            continue;
        const std::size_t index =
            static_cast<std::size_t>(point.y()) * static_cast<std::size_t>(image.width()) +
            static_cast<std::size_t>(point.x());
        if (seen[index] || image.pixel(point) == border)
            continue;
        seen[index] = true;
        image.setPixel(point, fill);
        pending.insert(pending.end(), {point + QPoint(1, 0), point - QPoint(1, 0),
                                       point + QPoint(0, 1), point - QPoint(0, 1)});
    }
}

void Canvas::setFontSize(int points) {
    if (points == pointSize)
        return;
    pointSize = points;
    updateFont();
}

void Canvas::setFontColor(TColor color) {
    textColor = color;
}

void Canvas::setFixedPitch(bool fixedFace) {
    if (fixedFace == fixed)
        return;
    fixed = fixedFace;
    updateFont();
}

void Canvas::setBrushColor(TColor color) {
    brush = color;
}

void Canvas::setPenColor(TColor color) {
    pen = color;
}

int Canvas::fontSize() const {
    return pointSize;
}

TColor Canvas::fontColor() const {
    return textColor;
}

bool Canvas::fixedPitch() const {
    return fixed;
}

TColor Canvas::brushColor() const {
    return brush;
}

TColor Canvas::penColor() const {
    return pen;
}

QFont Canvas::currentFont() const {
    return font;
}
