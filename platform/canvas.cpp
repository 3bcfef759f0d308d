/*
 * Draws texts, rectangles and straight lines into a QImage and can draw them again at another
 * device pixel ratio. A drawing call first has prepareToDraw bring the image up to date, then
 * remembers the operation with the state it starts from, then draws through a private function;
 * redraw replays the remembered operations through those same functions. The painter is opened at
 * the first need and closed after each operation unless a Batch is alive. The font and its metrics
 * are loaded at the first text or measurement and from then on follow the state.
 */
#include "canvas.h"

#include "fonts.h"
#include "qt_color.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kInitialPointSize = 8;

// Points on the platform's 96-dpi screen, rounded as its font mapping does (11 gives 15 px).
int pixelsOfPoints(int points) {
    // Adding 36, half the divisor, makes the integer division round to the nearest pixel: 8 points
    // give 804 / 72 = 11.
    return (points * 96 + 36) / 72;
}

QFont makeFont(bool fixed, int points) {
    QFont font(fixed ? fixedPitchFamily() : proportionalFamily());
    font.setPixelSize(pixelsOfPoints(points));
    // Whole-pixel advances, so that a character cell is exactly cw wide.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setFixedPitch(fixed);
    return font;
}

// Whole device pixels only: at a ratio such as 1.5 the last half pixel is left out rather than
// left undrawn.
QSize deviceSize(QSize logical, qreal ratio) {
    return {static_cast<int>(std::floor(logical.width() * ratio)),
            static_cast<int>(std::floor(logical.height() * ratio))};
}

} // namespace

// Opens no painter yet; the first operation does. Batches may nest: the depth counts them, and the
// end of the outermost one closes the painter.
Canvas::Batch::Batch(Canvas& drawn) : canvas(drawn) {
    ++canvas.batchDepth;
}

Canvas::Batch::~Batch() {
    if (--canvas.batchDepth == 0)
        canvas.releasePainter();
}

// Only a pointer to the image is kept, so the image has to outlive the canvas. The logical size is
// taken once, so that the rounding in deviceSize does not add up over several changes of ratio.
Canvas::Canvas(QImage& image)
    : target(&image), logicalSize(image.deviceIndependentSize().toSize()),
      ratio(image.devicePixelRatio()), state{kInitialPointSize, kBlack, false, kWhite, kBlack,
                                             QPoint()} {}

Canvas::~Canvas() = default;

QPainter& Canvas::painter() {
    if (!activePainter) {
        activePainter = std::make_unique<QPainter>(target);
        // A new painter starts with the image's default font, not with the one loaded for an
        // earlier painter.
        if (font)
            activePainter->setFont(*font);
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

void Canvas::loadFont() const {
    font = makeFont(state.fixed, state.pointSize);
    metrics.emplace(*font, target);
    if (activePainter)
        activePainter->setFont(*font);
}

void Canvas::updateFont() {
    if (font)
        loadFont();
}

const QFont& Canvas::textFont() const {
    if (!font)
        loadFont();
    return *font;
}

const QFontMetrics& Canvas::loadedMetrics() const {
    if (!font)
        loadFont();
    return *metrics;
}

void Canvas::fillPixels(const QRect& area, TColor color) {
    painter().fillRect(area, toQColor(color));
}

bool Canvas::coversPicture(const QRect& area) const {
    return area.contains(QRect(QPoint(), logicalSize));
}

void Canvas::remember(Operation operation) {
    operation.state = state;
    operations.push_back(std::move(operation));
}

// The setters come first because they compare with the present state and reload the face only on a
// change of size or pitch. Were the state assigned first, they would see no difference and the old
// face would stay loaded.
void Canvas::restore(const State& saved) {
    setFontSize(saved.pointSize);
    setFixedPitch(saved.fixed);
    state = saved;
}

// Goes through the private draw functions: the public ones would remember the operation again and
// so change the list that redraw is walking.
void Canvas::drawAgain(const Operation& operation) {
    restore(operation.state);
    switch (operation.kind) {
    case Operation::Kind::Text:
        drawText(operation.first.x(), operation.first.y(), operation.text);
        break;
    case Operation::Kind::Rectangle:
        drawRectangle(QRect(operation.first, operation.second));
        break;
    case Operation::Kind::Line:
        drawLine(operation.first);
        break;
    }
}

// Keeps what the image holds before the first drawing, and brings it to the wanted ratio.
void Canvas::prepareToDraw() {
    if (operations.empty() && original.isNull())
        original = *target;
    // The ratio differs here when it was changed before the first drawing. This has to happen
    // before the new operation is remembered, or redraw would draw it once and the caller a second
    // time.
    if (target->devicePixelRatio() != ratio)
        redraw();
}

void Canvas::redraw() {
    // A painter must not be open on the image while it is replaced.
    releasePainter();
    QImage fresh(deviceSize(logicalSize, ratio), target->format());
    fresh.setDevicePixelRatio(ratio);
    // The new image's pixels start undefined. Without an original the first remembered operation
    // is a rectangle that covers the whole picture, so it fills them instead.
    if (!original.isNull()) {
        QPainter scaling(&fresh);
        scaling.drawImage(QRect(QPoint(), logicalSize), original);
    }
    *target = std::move(fresh);
    if (font)
        metrics.emplace(*font, target);
    // The replay overwrites the state with that of each operation; the caller's own is put back at
    // the end.
    const State current = state;
    {
        const Batch batch(*this);
        for (const Operation& operation : operations)
            drawAgain(operation);
    }
    restore(current);
}

void Canvas::setDevicePixelRatio(qreal newRatio) {
    if (newRatio == ratio)
        return;
    ratio = newRatio;
    if (!operations.empty())
        redraw();
}

void Canvas::TextOut(int x, int y, const QString& text) {
    prepareToDraw();
    remember({.kind = Operation::Kind::Text, .first = {x, y}, .text = text});
    drawText(x, y, text);
}

void Canvas::drawText(int x, int y, const QString& text) {
    const QFontMetrics& measured = loadedMetrics();
    fillPixels(QRect(x, y, measured.horizontalAdvance(text), measured.height()), state.brush);
    QPainter& active = painter();
    active.setPen(toQColor(state.textColor));
    // QPainter places text by its baseline, which lies the ascent below the cell's top.
    active.drawText(x, y + measured.ascent(), text);
    endOperation();
}

int Canvas::TextWidth(const QString& text) const {
    return loadedMetrics().horizontalAdvance(text);
}

int Canvas::TextHeight(const QString&) const {
    return loadedMetrics().height();
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    // QRect takes its corners as inclusive: Rectangle(0, 0, 10, 5) covers columns 0 to 9 and rows
    // 0 to 4. When x2 <= x1 or y2 <= y1 nothing is drawn or remembered.
    const QRect outline(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    if (outline.isEmpty())
        return;
    prepareToDraw();
    // Nothing drawn before shows any more: only what comes from here on is drawn again.
    if (coversPicture(outline)) {
        operations.clear();
        original = QImage();
    }
    remember({.kind = Operation::Kind::Rectangle,
              .first = outline.topLeft(),
              .second = outline.bottomRight()});
    drawRectangle(outline);
}

void Canvas::drawRectangle(const QRect& outline) {
    // The outline is what the brush leaves of a full fill in the pen colour: 10 by 5 pixels keep a
    // border around 8 by 3. One or two pixels across there is no inside, and all of it stays in
    // the pen colour.
    fillPixels(outline, state.pen);
    const QRect inside = outline.adjusted(1, 1, -1, -1);
    if (!inside.isEmpty())
        fillPixels(inside, state.brush);
    endOperation();
}

void Canvas::MoveTo(int x, int y) {
    state.penPosition = QPoint(x, y);
}

void Canvas::LineTo(int x, int y) {
    prepareToDraw();
    // Remembered before drawLine moves the pen, as the line's start is kept only as the state's
    // pen position.
    remember({.kind = Operation::Kind::Line, .first = {x, y}});
    drawLine({x, y});
}

void Canvas::drawLine(QPoint end) {
    if (end.x() == state.penPosition.x() || end.y() == state.penPosition.y())
        drawStraightLine(end);
    state.penPosition = end;
    endOperation();
}

void Canvas::drawStraightLine(QPoint end) {
    const QPoint start = state.penPosition;
    if (end == start)
        return;
    // The span from the pen position up to the pixel before the end point.
    const QPoint towards(end.x() == start.x() ? 0 : (end.x() > start.x() ? 1 : -1),
                         end.y() == start.y() ? 0 : (end.y() > start.y() ? 1 : -1));
    // One step back from the end leaves the end point out: from (5, 0) to (2, 0) the step is -1,
    // last is (3, 0) and columns 3 to 5 are filled. The minimum and maximum below put the corners
    // in order for lines drawn leftwards or upwards.
    const QPoint last = end - towards;
    fillPixels(QRect(QPoint(std::min(start.x(), last.x()), std::min(start.y(), last.y())),
                     QPoint(std::max(start.x(), last.x()), std::max(start.y(), last.y()))),
               state.pen);
}

void Canvas::setFontSize(int points) {
    if (points == state.pointSize)
        return;
    state.pointSize = points;
    updateFont();
}

void Canvas::setFontColor(TColor color) {
    state.textColor = color;
}

void Canvas::setFixedPitch(bool fixedFace) {
    if (fixedFace == state.fixed)
        return;
    state.fixed = fixedFace;
    updateFont();
}

void Canvas::setBrushColor(TColor color) {
    state.brush = color;
}

void Canvas::setPenColor(TColor color) {
    state.pen = color;
}

TColor Canvas::brushColor() const {
    return state.brush;
}

TColor Canvas::penColor() const {
    return state.pen;
}
