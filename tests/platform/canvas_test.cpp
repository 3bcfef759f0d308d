#include <QFontMetrics>
#include <gtest/gtest.h>
#include <platform/canvas.h>
#include <support/pixels.h>

namespace {

constexpr TColor kWhite = MakeColor(255, 255, 255);
constexpr TColor kRed = MakeColor(255, 0, 0);
constexpr TColor kBlue = MakeColor(0, 0, 255);

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() : image(40, 30, QImage::Format_RGB32), canvas(image) { image.fill(Qt::white); }

    TColor at(int x, int y) const {
        const QRgb pixel = image.pixel(x, y);
        return MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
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
            blue += IsInk(at(x, y), kBlue, kRed);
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
        int count;
        std::vector<QPoint> drawn;
    };
    const Case cases[] = {
        {{10, 2}, {10, 6}, 4, {{10, 2}, {10, 3}, {10, 4}, {10, 5}}},
        {{9, 5}, {6, 5}, 3, {{9, 5}, {8, 5}, {7, 5}}},
        {{0, 0}, {3, 3}, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {{20, 10}, {14, 7}, 6, {{20, 10}}}, // one pixel per column, the end's excluded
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
        EXPECT_EQ(blue, c.count) << c.to.x() << ',' << c.to.y();
        for (const QPoint& point : c.drawn)
            EXPECT_EQ(at(point.x(), point.y()), kBlue) << point.x() << ',' << point.y();
        EXPECT_EQ(at(c.to.x(), c.to.y()), kWhite);
    }
    // The pen goes on from the end point.
    image.fill(Qt::white);
    canvas.LineTo(3, 0);
    EXPECT_EQ(at(14, 7), kBlue);
}

TEST_F(CanvasTest, FloodFillStopsAtTheBorderColour) {
    canvas.setBrushColor(kWhite);
    canvas.setPenColor(kBlue);
    canvas.Rectangle(5, 5, 15, 12);
    image.setPixel(9, 8, qRgb(0, 200, 0));
    canvas.setBrushColor(kRed);
    canvas.FloodFill(8, 8, kBlue);
    EXPECT_EQ(at(6, 6), kRed);
    EXPECT_EQ(at(9, 8), kRed); // any colour but the border's is filled
    EXPECT_EQ(at(13, 10), kRed);
    EXPECT_EQ(at(5, 5), kBlue);
    EXPECT_EQ(at(4, 8), kWhite);
    EXPECT_EQ(at(20, 20), kWhite);
}

TEST_F(CanvasTest, StateLastsAcrossDrawingsAndBatches) {
    EXPECT_FALSE(canvas.fixedPitch());
    EXPECT_EQ(canvas.fontSize(), 8);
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
        canvas.Rectangle(30, 20, 33, 23);
    }
    canvas.TextOut(20, 0, QStringLiteral("1"));
    EXPECT_EQ(at(31, 21), kBlue);
    EXPECT_EQ(at(30, 20), kRed);
    EXPECT_EQ(at(20, 0), kBlue);
    EXPECT_EQ(canvas.fontSize(), 15);
    EXPECT_TRUE(canvas.fixedPitch());
    EXPECT_EQ(canvas.fontColor(), kRed);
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
    const QFontMetrics fixedMetrics(canvas.currentFont());
    for (const QChar letter : letters)
        EXPECT_TRUE(fixedMetrics.inFont(letter)) << static_cast<int>(letter.unicode());

    canvas.setFixedPitch(false);
    EXPECT_NE(canvas.TextWidth(QStringLiteral("i")), canvas.TextWidth(QStringLiteral("Ш")));
    const QFontMetrics proportionalMetrics(canvas.currentFont());
    for (const QChar letter : letters)
        EXPECT_TRUE(proportionalMetrics.inFont(letter)) << static_cast<int>(letter.unicode());
}

} // namespace
