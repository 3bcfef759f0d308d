#include <QFont>
#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>
#include <platform/canvas.h>
#include <platform/fonts.h>
#include <support/pixels.h>

namespace {

constexpr TColor kRed = makeColor(255, 0, 0);
constexpr TColor kBlue = makeColor(0, 0, 255);

// The same drawing on a canvas of its own at the given device pixel ratio.
QImage drawnAt(qreal ratio, const std::function<void(Canvas&)>& draw) {
    QImage image(static_cast<int>(40 * ratio), static_cast<int>(30 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    Canvas canvas(image);
    draw(canvas);
    return image;
}

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : image(40, 30, QImage::Format_RGB32), canvas(image) { image.fill(Qt::white); }

    TColor at(int x, int y) const {
        const QRgb pixel = image.pixel(x, y);
        return makeColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }

    QImage image;
    Canvas canvas;
};

TEST_F(CanvasTest, TextSitsOnAnOpaqueCellOfItsWidthAndTheFontsHeight) {
    canvas.setFontSize(11);
    canvas.setFixedPitch(true);
    canvas.setBrushColor(kRed);
    canvas.setFontColor(kBlue);
    const QString text = QStringLiteral("Ж2");
    const int width = canvas.TextWidth(text);
    const int height = canvas.TextHeight(QStringLiteral("."));
    EXPECT_EQ(height, canvas.TextHeight(text));
    canvas.TextOut(3, 4, text);

    int blue = 0;
    int red = 0;
    for (int y = 4; y < 4 + height; ++y) {
        for (int x = 3; x < 3 + width; ++x) {
            ASSERT_NE(at(x, y), kWhite) << x << ',' << y;
            blue += isInk(at(x, y), kBlue, kRed);
            red += at(x, y) == kRed;
        }
    }
    EXPECT_GT(blue, 10);
    EXPECT_GT(red, width * height / 2);
    for (int y = 3; y <= 4 + height; ++y) {
        EXPECT_EQ(at(2, y), kWhite);
        EXPECT_EQ(at(3 + width, y), kWhite);
    }
    EXPECT_EQ(at(3, 3), kWhite);
    EXPECT_EQ(at(3, 4 + height), kWhite);
}

TEST_F(CanvasTest, RectangleLeavesOutItsRightAndBottomEdges) {
    canvas.setBrushColor(kRed);
    canvas.setPenColor(kBlue);
    canvas.Rectangle(2, 3, 8, 7);
    for (int x = 2; x <= 7; ++x) {
        EXPECT_EQ(at(x, 3), kBlue);
        EXPECT_EQ(at(x, 6), kBlue);
        EXPECT_EQ(at(x, 7), kWhite);
    }
    for (int y = 3; y <= 6; ++y) {
        EXPECT_EQ(at(2, y), kBlue);
        EXPECT_EQ(at(7, y), kBlue);
        EXPECT_EQ(at(8, y), kWhite);
    }
    EXPECT_EQ(at(3, 4), kRed);
    EXPECT_EQ(at(6, 5), kRed);
    EXPECT_EQ(at(1, 3), kWhite);
    EXPECT_EQ(at(2, 2), kWhite);
}

TEST_F(CanvasTest, LineLeavesOutItsEndPoint) {
    struct Case {
        QPoint from;
        QPoint to;
        std::vector<QPoint> drawn;
    };
    const Case cases[] = {
        {{10, 2}, {10, 6}, {{10, 2}, {10, 3}, {10, 4}, {10, 5}}},
        {{9, 5}, {6, 5}, {{9, 5}, {8, 5}, {7, 5}}},
        {{4, 4}, {4, 4}, {}},
        {{0, 0}, {3, 3}, {}}, // slanted: left undrawn
    };
    for (const Case& c : cases) {
        image.fill(Qt::white);
        canvas.setPenColor(kBlue);
        canvas.MoveTo(c.from.x(), c.from.y());
        canvas.LineTo(c.to.x(), c.to.y());
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blue += at(x, y) == kBlue;
        EXPECT_EQ(blue, std::ssize(c.drawn)) << c.to.x() << ',' << c.to.y();
        for (const QPoint& point : c.drawn)
            EXPECT_EQ(at(point.x(), point.y()), kBlue) << point.x() << ',' << point.y();
        EXPECT_EQ(at(c.to.x(), c.to.y()), kWhite);
    }
    // The pen goes on from the end point, that of a line left undrawn too.
    image.fill(Qt::white);
    canvas.LineTo(3, 6);
    for (const int y : {3, 4, 5})
        EXPECT_EQ(at(3, y), kBlue) << y;
    EXPECT_EQ(at(3, 6), kWhite);
}

TEST_F(CanvasTest, StateLastsAcrossDrawingsAndBatches) {
    // At first the proportional face at 8 points in black, white brush, black pen: the same as
    // those set, coming from another face and size.
    const auto probe = [](Canvas& drawn) {
        drawn.TextOut(1, 1, QStringLiteral("Ши1"));
        drawn.Rectangle(30, 20, 34, 24);
    };
    EXPECT_EQ(drawnAt(1, probe), drawnAt(1, [&probe](Canvas& drawn) {
                  drawn.setFontSize(15);
                  drawn.setFixedPitch(true);
                  drawn.setFontSize(8);
                  drawn.setFixedPitch(false);
                  drawn.setFontColor(kBlack);
                  drawn.setBrushColor(kWhite);
                  drawn.setPenColor(kBlack);
                  probe(drawn);
              }));

    {
        const Canvas::Batch batch(canvas);
        canvas.setFontSize(15);
        canvas.setFixedPitch(true);
        canvas.setFontColor(kRed);
        canvas.setBrushColor(kBlue);
        canvas.setPenColor(kRed);
        canvas.TextOut(0, 0, QStringLiteral("1"));
    }
    // A second batch and a plain call both draw, with the state set before.
    {
        const Canvas::Batch batch(canvas);
        canvas.Rectangle(2, 26, 5, 29);
    }
    canvas.TextOut(20, 0, QStringLiteral("1"));
    EXPECT_EQ(at(3, 27), kBlue);
    EXPECT_EQ(at(2, 26), kRed);
    EXPECT_EQ(at(20, 0), kBlue);
    // The later text in the face, size and colours set before the batches.
    const QRect later(20, 0, 20, 30);
    EXPECT_EQ(image.copy(later), drawnAt(1, [](Canvas& drawn) {
                                     drawn.setFontSize(15);
                                     drawn.setFixedPitch(true);
                                     drawn.setFontColor(kRed);
                                     drawn.setBrushColor(kBlue);
                                     drawn.TextOut(20, 0, QStringLiteral("1"));
                                 }).copy(later));
    EXPECT_EQ(canvas.brushColor(), kBlue);
    EXPECT_EQ(canvas.penColor(), kRed);
}

// The calendar's measures rest on these: 7-pixel characters at 11 points with every Russian
// letter in the face, and a proportional face that really is proportional.
TEST_F(CanvasTest, EmbeddedFaces) {
    canvas.setFontSize(11);
    canvas.setFixedPitch(true);
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("2")), 7);
    const QString letters =
        QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(canvas.TextWidth(letters), 7 * letters.size());
    const QFontMetrics fixedMetrics{QFont(fixedPitchFamily())};
    for (const QChar letter : letters)
        EXPECT_TRUE(fixedMetrics.inFont(letter)) << static_cast<int>(letter.unicode());

    canvas.setFixedPitch(false);
    EXPECT_NE(canvas.TextWidth(QStringLiteral("i")), canvas.TextWidth(QStringLiteral("Ш")));
    const QFontMetrics proportionalMetrics{QFont(proportionalFamily())};
    for (const QChar letter : letters)
        EXPECT_TRUE(proportionalMetrics.inFont(letter)) << static_cast<int>(letter.unicode());
}

void drawShapes(Canvas& canvas) {
    canvas.setBrushColor(kRed);
    canvas.setPenColor(kBlue);
    canvas.Rectangle(2, 3, 15, 12);
    canvas.MoveTo(20, 2);
    canvas.LineTo(37, 2);
    canvas.LineTo(37, 25);
    canvas.setBrushColor(kWhite);
    canvas.Rectangle(5, 5, 10, 9);
}

TEST_F(CanvasTest, AtRatioTwoEveryLogicalPixelIsTwoByTwoDevicePixels) {
    const QImage single = drawnAt(1, drawShapes);
    const QImage doubled = drawnAt(2, drawShapes);
    ASSERT_EQ(doubled.size(), 2 * single.size());
    for (int y = 0; y < doubled.height(); ++y)
        for (int x = 0; x < doubled.width(); ++x)
            ASSERT_EQ(doubled.pixel(x, y), single.pixel(x / 2, y / 2)) << x << ',' << y;
}

// The text's cell is the doubled one, while the letters are drawn at the full resolution, not
// as an enlarged picture of those at ratio 1.
TEST_F(CanvasTest, TextAtRatioTwoIsDrawnAtTheFullResolution) {
    const QString text = QStringLiteral("Жу2");
    const auto drawText = [&text](Canvas& canvas) {
        canvas.setFontSize(11);
        canvas.setBrushColor(kRed);
        canvas.setFontColor(kBlue);
        canvas.TextOut(3, 4, text);
    };
    const QImage single = drawnAt(1, drawText);
    const QImage doubled = drawnAt(2, drawText);
    Canvas measuring(image);
    measuring.setFontSize(11);
    const QRect cell(3, 4, measuring.TextWidth(text), measuring.TextHeight(text));
    int mixedBlocks = 0;
    for (int y = 0; y < single.height(); ++y) {
        for (int x = 0; x < single.width(); ++x) {
            const QRgb block[] = {doubled.pixel(2 * x, 2 * y), doubled.pixel(2 * x + 1, 2 * y),
                                  doubled.pixel(2 * x, 2 * y + 1),
                                  doubled.pixel(2 * x + 1, 2 * y + 1)};
            if (!cell.contains(x, y)) {
                for (const QRgb pixel : block)
                    ASSERT_EQ(pixel, qRgb(255, 255, 255)) << x << ',' << y;
                continue;
            }
            for (const QRgb pixel : block)
                ASSERT_NE(pixel, qRgb(255, 255, 255)) << x << ',' << y;
            mixedBlocks += block[0] != block[1] || block[0] != block[2] || block[0] != block[3];
        }
    }
    EXPECT_GT(mixedBlocks, 10);
}

// A move to a screen of another ratio: the picture is drawn anew, the same as if it had been
// drawn at that ratio from the start, and the canvas's state stays as it was.
TEST_F(CanvasTest, NewRatioDrawsThePictureAgain) {
    const auto drawnBefore = [](Canvas& drawn) {
        drawShapes(drawn);
        drawn.setFontSize(15);
        drawn.setFixedPitch(true);
        drawn.TextOut(1, 14, QStringLiteral("Ж"));
    };
    drawnBefore(canvas);
    canvas.setPenColor(kRed);
    canvas.MoveTo(7, 7);

    canvas.setDevicePixelRatio(2);
    EXPECT_EQ(image, drawnAt(2, drawnBefore));
    EXPECT_EQ(canvas.brushColor(), kWhite);
    EXPECT_EQ(canvas.penColor(), kRed);
    canvas.LineTo(7, 9);
    EXPECT_EQ(at(14, 14), kRed);
    // The pen's place, the face and the size go on as before too.
    canvas.TextOut(20, 14, QStringLiteral("Ж"));
    EXPECT_EQ(image, drawnAt(2, [&drawnBefore](Canvas& drawn) {
                  drawnBefore(drawn);
                  drawn.setPenColor(kRed);
                  drawn.MoveTo(7, 7);
                  drawn.LineTo(7, 9);
                  drawn.TextOut(20, 14, QStringLiteral("Ж"));
              }));

    canvas.setDevicePixelRatio(1);
    EXPECT_EQ(image.size(), QSize(40, 30));
}

// A picture that nothing has been drawn on (the splash window's slides) stays as it is; the
// first drawing enlarges what it holds.
TEST_F(CanvasTest, NewRatioLeavesAnUndrawnPictureAlone) {
    image.setPixel(0, 0, qRgb(0, 200, 0));
    canvas.setDevicePixelRatio(2);
    EXPECT_EQ(image.size(), QSize(40, 30));
    canvas.setBrushColor(kRed);
    canvas.setPenColor(kRed);
    canvas.Rectangle(10, 10, 12, 12);
    ASSERT_EQ(image.size(), QSize(80, 60));
    for (const QPoint device : {QPoint(0, 0), QPoint(1, 1)})
        EXPECT_EQ(image.pixel(device), qRgb(0, 200, 0));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
}

} // namespace
