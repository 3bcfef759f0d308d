#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>
#include <store/colors.h>
#include <vector>

// The drawing surface of a picture: exactly the operations that the calendar and the editor's
// mode picture use, with the pixel rules of the platform they come from. Its state (font size,
// colour and pitch, brush, pen, pen position) lasts from one drawing to the next.
//
// It works in the logical pixels of its image. On a screen of device pixel ratio 2 the image
// holds 2 x 2 device pixels for each logical one, and texts are drawn at the full resolution
// with the same layout as at ratio 1.
class Canvas {
public:
    // Keeps one painter open over a run of operations, which a drawing of a few hundred texts
    // needs to stay fast; without one, every operation opens and closes its own painter.
    class Batch {
    public:
        explicit Batch(Canvas& canvas);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Canvas& canvas;
    };

    // The initial state: the proportional face at 8 points in black, white brush, black pen.
    // The image's own device pixel ratio is the canvas's.
    explicit Canvas(QImage& image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Text with its top-left corner at (x, y) on an opaque cell (its width by the font's
    // height) in the brush colour.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    // The font's height, whatever the characters.
    int TextHeight(const QString& text) const;
    // What TextWidth measures with, for a text that has to fit a room.
    QFontMetricsF textMetrics() const { return QFontMetricsF(loadedMetrics()); }
    // Filled in the brush colour, outlined by a one-pixel pen; columns x1 to x2 − 1, rows y1 to
    // y2 − 1.
    void Rectangle(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    // A one-pixel horizontal or vertical line from the pen position; the end point itself is not
    // drawn. The drawings need no slanted line: one is left undrawn, and the pen moves all the
    // same.
    void LineTo(int x, int y);

    void setFontSize(int points);
    void setFontColor(TColor color);
    void setFixedPitch(bool fixed);
    void setBrushColor(TColor color);
    void setPenColor(TColor color);

    TColor brushColor() const;
    TColor penColor() const;

    // Draws the picture anew at another ratio: the image takes the same logical size in that
    // many device pixels, what it held before the first drawing is scaled, and every operation
    // since the picture was last cleared whole is drawn again. Until the first drawing the image
    // stays as it is and only the ratio is kept.
    void setDevicePixelRatio(qreal ratio);

private:
    struct State {
        int pointSize;
        TColor textColor;
        bool fixed;
        TColor brush;
        TColor pen;
        QPoint penPosition;
    };
    // One drawing operation with the state it was drawn in, kept for drawing it again.
    struct Operation {
        enum class Kind { Text, Rectangle, Line };
        Kind kind;
        State state{};
        QPoint first{};
        QPoint second{};
        QString text{};
    };

    void remember(Operation operation);
    void drawAgain(const Operation& operation);
    void redraw();
    void prepareToDraw();
    void restore(const State& saved);
    void drawText(int x, int y, const QString& text);
    void drawRectangle(const QRect& outline);
    void drawLine(QPoint end);
    bool coversPicture(const QRect& area) const;

    QPainter& painter();
    void endOperation();
    void releasePainter();
    // The face of the state's size and pitch, its metrics on the image, and the open painter's.
    void loadFont() const;
    void updateFont();
    const QFont& textFont() const;
    const QFontMetrics& loadedMetrics() const;
    void fillPixels(const QRect& area, TColor color);
    void drawStraightLine(QPoint end);

    QImage* target;
    QSize logicalSize;
    qreal ratio;
    // What the image held before the first drawing; dropped once a drawing covers it all.
    QImage original;
    std::vector<Operation> operations;
    State state;
    // Made at the first text or measurement, so that a picture of colours alone loads no face.
    mutable std::optional<QFont> font;
    mutable std::optional<QFontMetrics> metrics;
    std::unique_ptr<QPainter> activePainter;
    int batchDepth = 0;
};
