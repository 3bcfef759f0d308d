#include "view_test_support.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <platform/canvas.h>
#include <platform/palette.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/view.h>

namespace {

// The title drawn alone, `margin` pixels right of the left edge of a wide strip.
QImage titleStrip(const QString& name, bool fixed, int margin) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas measuring(scratch);
    measuring.setFixedPitch(fixed);
    measuring.setFontSize(15);
    QImage strip(measuring.TextWidth(name) + 2 * margin, measuring.TextHeight(name),
                 QImage::Format_RGB32);
    Canvas canvas(strip);
    canvas.setFixedPitch(fixed);
    canvas.setFontSize(15);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setPenColor(kBackgroundColor);
    canvas.Rectangle(0, 0, strip.width(), strip.height());
    canvas.setFontColor(kTextColor);
    canvas.TextOut(margin, 0, name);
    return strip;
}

int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value)); // the default mode rounds halves to even
}

class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() : picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32), canvas(picture) {
        picture.fill(Qt::black);
    }

    TColor at(int x, int y) const {
        const QRgb pixel = picture.pixel(x, y);
        return makeColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }

    // Counts the pixels of the area (clipped to the picture) that have the colour.
    int count(const QRect& area, TColor colour) const {
        int found = 0;
        const QRect clipped = area.intersected(picture.rect());
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                found += at(x, y) == colour;
        return found;
    }

    // Counts the pixels of the area that belong to text in the given ink on the given colour.
    int countInk(const QRect& area, TColor cell, TColor ink = kTextColor) const {
        int found = 0;
        const QRect clipped = area.intersected(picture.rect());
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                found += isInk(at(x, y), ink, cell);
        return found;
    }

    bool allOf(const QRect& area, TColor colour) const {
        return count(area, colour) ==
               area.intersected(picture.rect()).width() * area.intersected(picture.rect()).height();
    }

    // Every day cell of the block: the "0" of days 1 to 9 in the cell's colour only, the number
    // in the text colour or in white, whichever reads better on it (smoothed edges aside),
    // background between neighbours and below the last row. Returns the number of day rows.
    int expectBlockCells(const monthblock& block, int left, int y0, const Measures& m) const {
        const YearMonth shown = block.model.month;
        const TDateTime first = EncodeDate(shown.year, shown.month, 1);
        int column = DayOfWeek(first) == 1 ? 7 : DayOfWeek(first) - 1;
        int row = y0 + 2 * m.lh;
        const int length = MonthDays(static_cast<std::uint16_t>(shown.month),
                                     static_cast<std::uint16_t>(shown.year));
        int rows = 1;
        for (int day = 1; day <= length; ++day) {
            const TColor colour = block.days[static_cast<std::size_t>(day)];
            const int x = left + 3 * m.cw * (column - 1);
            const QRect cell(x, row, 2 * m.cw, m.th);
            const QRect number = day < 10 ? QRect(x + m.cw, row, m.cw, m.th) : cell;
            SCOPED_TRACE(testing::Message() << shown.month << '/' << shown.year << " day " << day);
            if (day < 10) {
                EXPECT_TRUE(allOf(QRect(x, row, m.cw, m.th), colour));
            }
            EXPECT_EQ(count(number, kBackgroundColor), 0);
            EXPECT_GT(count(number, colour), number.width() * number.height() / 2);
            EXPECT_GT(countInk(number, colour, readableTextColor(colour, kTextColor)), 3);
            if (column < 7) {
                EXPECT_TRUE(allOf(QRect(x + 2 * m.cw, row, m.cw, m.th), kBackgroundColor));
            }
            if (++column > 7 && day < length) {
                column = 1;
                row += m.lh;
                ++rows;
            }
        }
        EXPECT_TRUE(allOf(QRect(left, row + m.lh - 2, m.w7, 2), kBackgroundColor));
        if (row + m.lh < kPictureHeight) {
            EXPECT_TRUE(allOf(QRect(left, row + m.th, m.w7, m.lh), kBackgroundColor));
        }
        return rows;
    }

    void expectTitle(const QString& name, bool fixed) const {
        const int margin = 2 * kPictureWidth;
        const QImage strip = titleStrip(name, fixed, margin);
        const int width = strip.width() - 2 * margin;
        const int left = roundHalfEven(kPictureWidth / 2.0) - roundHalfEven(width / 2.0);
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                ASSERT_EQ(picture.pixel(x, y), strip.pixel(margin + x - left, y)) << x << ',' << y;
        EXPECT_TRUE(allOf(QRect(0, strip.height(), kPictureWidth, 10), kBackgroundColor));
    }

    QImage picture;
    Canvas canvas;
};

const rasprec kWorkedExample = workedExampleView();

TEST_F(DrawingTest, DayCellsRowsAndColumnsOfTheWorkedExample) {
    const ris view = computeView(kWorkedExample, QStringLiteral("Бригада 1"), 5, 2010);
    DrawView(canvas, view);
    const Measures m = fixedMeasures();
    const int y0 = titleStrip(view.name, false, 0).height() + 10;
    // April from Thursday, May from Saturday, June from Tuesday.
    EXPECT_EQ(expectBlockCells(view.blocks[0], 0, y0, m), 5);
    EXPECT_EQ(expectBlockCells(view.blocks[1], m.w7 + 15, y0, m), 6);
    EXPECT_EQ(expectBlockCells(view.blocks[2], 2 * m.w7 + 30, y0, m), 5);
    expectTitle(view.name, false);
}

TEST_F(DrawingTest, FourFiveAndSixRowsAndTheSundayColumn) {
    struct Case {
        int month; // chosen: its block is the middle one
        int year;
        int firstColumn;
        int rows;
    };
    const Case cases[] = {
        {2, 2010, 1, 4},  // 28 days from a Monday
        {2, 2009, 7, 5},  // 28 days from a Sunday
        {10, 2010, 5, 5}, // 31 days from a Friday
        {8, 2010, 7, 6},  // 31 days from a Sunday
        {11, 2009, 7, 6}, // 30 days from a Sunday
    };
    const Measures m = fixedMeasures();
    // After a first picture every title is in the fixed face.
    DrawView(canvas, computeView(kWorkedExample, QStringLiteral("x"), 1, 2010));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << '/' << c.year);
        const ris view = computeView(kWorkedExample, QStringLiteral("x"), c.month, c.year);
        DrawView(canvas, view);
        const int y0 = titleStrip(view.name, true, 0).height() + 10;
        const int left = m.w7 + 15;
        const int firstRow = y0 + 2 * m.lh;
        EXPECT_TRUE(allOf(QRect(left + 3 * m.cw * (c.firstColumn - 1), firstRow, m.cw, m.th),
                          view.blocks[1].days[1]));
        if (c.firstColumn > 1) {
            EXPECT_TRUE(allOf(QRect(left, firstRow, 3 * m.cw * (c.firstColumn - 1) - m.cw, m.th),
                              kBackgroundColor));
        }
        EXPECT_EQ(expectBlockCells(view.blocks[1], left, y0, m), c.rows);
    }
}

TEST_F(DrawingTest, SeparatorAndLegend) {
    const rasprec schedule = makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4}, numberedModes(4));
    const ris view = computeView(schedule, QStringLiteral("x"), 5, 2010);
    DrawView(canvas, view);
    const Measures m = fixedMeasures();
    const int y0 = titleStrip(view.name, false, 0).height() + 10;
    const int separator = 3 * m.w7 + 45;

    EXPECT_TRUE(allOf(QRect(separator, y0 + m.th, 1, 7 * m.lh - m.th), kTextColor));
    EXPECT_EQ(at(separator, y0 + m.th - 1), kBackgroundColor);
    EXPECT_EQ(at(separator, y0 + 7 * m.lh), kBackgroundColor);
    EXPECT_TRUE(allOf(QRect(separator - 14, y0, 14, 8 * m.lh), kBackgroundColor));

    const int legend = separator + 15;
    const int heading = roundHalfEven(y0 + m.lh / 2.0);
    EXPECT_GT(countInk(QRect(legend + 20, heading, 14 * m.cw, m.th), kBackgroundColor), 20);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const int line = y0 + (i + 1) * m.lh;
        EXPECT_TRUE(allOf(QRect(legend, line, 2 * m.cw, m.lh - 2), modeColor(i)));
        EXPECT_EQ(at(legend + 2 * m.cw, line), kBackgroundColor);
        EXPECT_EQ(at(legend, line + m.lh - 2), kBackgroundColor);
        EXPECT_GT(countInk(QRect(legend + 3 * m.cw, line, 9 * m.cw, m.th), kBackgroundColor), 20);
    }
    EXPECT_TRUE(
        allOf(QRect(legend, y0 + 6 * m.lh, kPictureWidth - legend, m.lh), kBackgroundColor));
}

TEST_F(DrawingTest, LegendWithoutModesIsItsHeadingAlone) {
    ris view = computeView(kWorkedExample, QStringLiteral("x"), 5, 2010);
    view.modecount = 0;
    DrawView(canvas, view);
    const Measures m = fixedMeasures();
    const int y0 = titleStrip(view.name, false, 0).height() + 10;
    const int legend = 3 * m.w7 + 60;
    EXPECT_GT(countInk(QRect(legend + 20, roundHalfEven(y0 + m.lh / 2.0), 14 * m.cw, m.th),
                       kBackgroundColor),
              20);
    EXPECT_TRUE(
        allOf(QRect(legend, y0 + 2 * m.lh, kPictureWidth - legend, m.lh * 5), kBackgroundColor));
    EXPECT_EQ(canvas.penColor(), kTextColor);
}

// Seven modes with names of 17 characters fit in the picture, whichever face the title has.
TEST_F(DrawingTest, FullLegendStaysInsideThePicture) {
    const QString name = QStringLiteral("смена с 8 до 17ч.");
    ASSERT_EQ(name.size(), 17);
    const rasprec schedule = makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4, 5, 6, 7},
                                          numberedModes(7, name.toStdString()));
    const ris view = computeView(schedule, QStringLiteral("x"), 5, 2010);
    const Measures m = fixedMeasures();
    for (const bool fixedTitle : {false, true}) {
        DrawView(canvas, view);
        const int y0 = titleStrip(view.name, fixedTitle, 0).height() + 10;
        const int textLeft = 3 * m.w7 + 60 + 3 * m.cw;
        EXPECT_LE(textLeft + canvas.TextWidth(QStringLiteral("- ") + name + QStringLiteral("7")),
                  kPictureWidth);
        EXPECT_LE(y0 + 8 * m.lh + m.th, kPictureHeight);
        // The last swatch is there whole.
        EXPECT_TRUE(allOf(QRect(3 * m.w7 + 60, y0 + 8 * m.lh, 2 * m.cw, m.lh - 2), modeColor(7)));
    }
}

// A mode's line as a text drawn alone: "- " and the expected text, on the background.
QImage legendTextStrip(const QString& text) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas measuring(scratch);
    measuring.setFixedPitch(true);
    measuring.setFontSize(11);
    const QString line = QStringLiteral("- ") + text;
    QImage strip(measuring.TextWidth(line), measuring.TextHeight(line), QImage::Format_RGB32);
    Canvas canvas(strip);
    canvas.setFixedPitch(true);
    canvas.setFontSize(11);
    canvas.setBrushColor(kBackgroundColor);
    canvas.setFontColor(kTextColor);
    canvas.TextOut(0, 0, line);
    return strip;
}

// The longest start of the name that fits the room with "…" after it, measured by the canvas's
// own widths.
QString cutToRoom(const QString& name, int room) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas measuring(scratch);
    measuring.setFixedPitch(true);
    measuring.setFontSize(11);
    for (qsizetype length = name.size(); length > 0; --length) {
        const QString cut = name.left(length) + QStringLiteral("…");
        if (measuring.TextWidth(QStringLiteral("- ") + cut) <= room)
            return cut;
    }
    return QStringLiteral("…");
}

struct LegendNameCase {
    const char* name;
    bool cut;
};

void PrintTo(const LegendNameCase& c, std::ostream* out) {
    *out << c.name;
}

class LegendNames : public DrawingTest, public ::testing::WithParamInterface<LegendNameCase> {};

// A name that fits is drawn whole as it always was; a longer one ends in "…" inside the picture
// and its line keeps the whole name for the tooltip.
TEST_P(LegendNames, FitTheirRoomOrEndInAnEllipsis) {
    const QString name = QString::fromUtf8(GetParam().name);
    std::vector<ModeSpec> modes = numberedModes(3);
    modes[1].name = GetParam().name;
    const rasprec schedule = makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3}, modes);
    const PictureLayout layout =
        DrawView(canvas, computeView(schedule, QStringLiteral("x"), 5, 2010));
    const Measures m = fixedMeasures();
    const int textLeft = 3 * m.w7 + 60 + 3 * m.cw;
    const int room = kPictureWidth - textLeft;
    ASSERT_EQ(canvas.TextWidth(QStringLiteral("- ") + name) > room, GetParam().cut);

    ASSERT_EQ(layout.legend.size(), 3u);
    const LegendLine& line = layout.legend[1];
    EXPECT_EQ(line.toolTip, GetParam().cut ? name : QString());
    const QImage expected = legendTextStrip(GetParam().cut ? cutToRoom(name, room) : name);
    ASSERT_LE(textLeft + expected.width(), kPictureWidth);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(picture.pixel(textLeft + x, line.area.top() + y), expected.pixel(x, y))
                << x << ',' << y;
    // Nothing of the name beyond the ellipsis.
    EXPECT_TRUE(allOf(QRect(textLeft + expected.width(), line.area.top(),
                            kPictureWidth - textLeft - expected.width(), m.th),
                      kBackgroundColor));
    EXPECT_TRUE(layout.legend[0].toolTip.isEmpty());
    EXPECT_TRUE(layout.legend[2].toolTip.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LegendNames,
    ::testing::Values(LegendNameCase{"день", false}, LegendNameCase{"смена с 8 до 17ч.", false},
                      LegendNameCase{"смена с 8.00 до 17.00", true},
                      LegendNameCase{"дежурство по котельной номер два с 8.00 до 20.00 ч", true},
                      LegendNameCase{"ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ", true}));

TEST_F(DrawingTest, WideTitleIsCentredAndCutOff) {
    const QString name =
        QStringLiteral("График работы дежурной смены котельной номер два на весь год");
    ris view = computeView(kWorkedExample, name, 5, 2010);
    DrawView(canvas, view);
    ASSERT_GT(titleStrip(name, false, 0).width(), kPictureWidth);
    expectTitle(name, false);
    DrawView(canvas, view);
    expectTitle(name, true);
}

// The first picture's title is in the canvas's initial face; the month blocks leave the fixed
// pitch on, so every later title, its height and with it the blocks' top, follow that face.
TEST_F(DrawingTest, CanvasStateCarriesIntoTheNextPicture) {
    const ris view = computeView(kWorkedExample, QStringLiteral("Бригада 1"), 5, 2010);
    DrawView(canvas, view);
    EXPECT_EQ(canvas.brushColor(), kBackgroundColor);
    EXPECT_EQ(canvas.penColor(), modeColor(3));
    // A text drawn next is in the fixed face at 11 points, in the text colour.
    const QString probe = QStringLiteral("Ж2");
    canvas.TextOut(0, 0, probe);
    QImage expected(picture.size(), picture.format());
    Canvas expectedCanvas(expected);
    expectedCanvas.setFontSize(11);
    expectedCanvas.setFixedPitch(true);
    expectedCanvas.setFontColor(kTextColor);
    expectedCanvas.setBrushColor(kBackgroundColor);
    expectedCanvas.TextOut(0, 0, probe);
    const QRect cell(0, 0, expectedCanvas.TextWidth(probe), expectedCanvas.TextHeight(probe));
    EXPECT_EQ(picture.copy(cell), expected.copy(cell));

    DrawView(canvas, view);
    expectTitle(view.name, true);
    const Measures m = fixedMeasures();
    const int y0 = titleStrip(view.name, true, 0).height() + 10;
    ASSERT_NE(y0, titleStrip(view.name, false, 0).height() + 10);
    EXPECT_EQ(expectBlockCells(view.blocks[0], 0, y0, m), 5);
    EXPECT_TRUE(allOf(QRect(3 * m.w7 + 45, y0 + m.th, 1, 7 * m.lh - m.th), kTextColor));
}

TEST_F(DrawingTest, ShortYearIsCentredOnItsOwnWidth) {
    const rasprec schedule = makeSchedule(EncodeDate(900, 1, 1), {1}, numberedModes(1));
    const ris view = computeView(schedule, QStringLiteral("x"), 6, 987);
    DrawView(canvas, view);
    const Measures m = fixedMeasures();
    const int y0 = titleStrip(view.name, false, 0).height() + 10;
    // The first block's "Май 987" is 7 characters: 6.5 character widths of background on each
    // side.
    const int captionLeft = roundHalfEven((m.w7 - 7 * m.cw) / 2.0);
    EXPECT_TRUE(allOf(QRect(0, y0, captionLeft, m.th), kBackgroundColor));
    EXPECT_GT(countInk(QRect(captionLeft, y0, m.cw, m.th), kBackgroundColor), 3);
    EXPECT_GT(countInk(QRect(captionLeft + 6 * m.cw, y0, m.cw, m.th), kBackgroundColor), 3);
    EXPECT_TRUE(allOf(QRect(captionLeft + 7 * m.cw, y0, m.cw, m.th), kBackgroundColor));
}

// At device pixel ratio 2 every logical pixel is 2 x 2 device pixels, while the texts are drawn at
// the full resolution with the layout of ratio 1: each day cell covers exactly its doubled
// rectangle, in its mode's colour. Drawing again at ratio 2 what was drawn at ratio 1 gives the
// same picture as drawing at ratio 2 from the start.
TEST_F(DrawingTest, AtRatioTwoEveryDayCellCoversItsDoubledRectangle) {
    const ris view = computeView(kWorkedExample, QStringLiteral("Бригада 1"), 5, 2010);
    DrawView(canvas, view);
    QImage doubled(2 * kPictureWidth, 2 * kPictureHeight, QImage::Format_RGB32);
    doubled.setDevicePixelRatio(2);
    Canvas doubledCanvas(doubled);
    DrawView(doubledCanvas, view);

    // Outside the picture counts as background.
    const auto colourAt = [&doubled](int x, int y) {
        if (!doubled.valid(x, y))
            return kBackgroundColor;
        const QRgb pixel = doubled.pixel(x, y);
        return makeColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
    };
    const Measures m = fixedMeasures();
    const int y0 = titleStrip(view.name, false, 0).height() + 10;
    int cells = 0;
    for (std::size_t b = 0; b < view.blocks.size(); ++b) {
        const monthblock& block = view.blocks[b];
        const YearMonth shown = block.model.month;
        const TDateTime first = EncodeDate(shown.year, shown.month, 1);
        int column = DayOfWeek(first) == 1 ? 7 : DayOfWeek(first) - 1;
        int row = y0 + 2 * m.lh;
        const int length = MonthDays(static_cast<std::uint16_t>(shown.month),
                                     static_cast<std::uint16_t>(shown.year));
        for (int day = 1; day <= length; ++day) {
            SCOPED_TRACE(testing::Message() << shown.month << '/' << shown.year << " day " << day);
            const TColor colour = block.days[static_cast<std::size_t>(day)];
            const QRect cell(static_cast<int>(b) * (m.w7 + 15) + 3 * m.cw * (column - 1), row,
                             2 * m.cw, m.th);
            const QRect device(2 * cell.topLeft(), 2 * cell.size());
            // Inside: the cell's colour, and the digits' ink blended into it.
            const TColor ink = readableTextColor(colour, kTextColor);
            int inColour = 0;
            for (int y = device.top(); y <= device.bottom(); ++y) {
                for (int x = device.left(); x <= device.right(); ++x) {
                    const TColor pixel = colourAt(x, y);
                    ASSERT_NE(pixel, kBackgroundColor) << x << ',' << y;
                    ASSERT_LE(colourDistance(pixel, ink), colourDistance(colour, ink))
                        << x << ',' << y;
                    inColour += pixel == colour;
                }
                ASSERT_EQ(colourAt(device.left() - 1, y), kBackgroundColor) << y;
                ASSERT_EQ(colourAt(device.right() + 1, y), kBackgroundColor) << y;
            }
            // Around: background.
            for (int x = device.left(); x <= device.right(); ++x) {
                ASSERT_EQ(colourAt(x, device.top() - 1), kBackgroundColor) << x;
                ASSERT_EQ(colourAt(x, device.bottom() + 1), kBackgroundColor) << x;
            }
            if (day < 10) {
                for (int y = device.top(); y <= device.bottom(); ++y)
                    for (int x = device.left(); x < device.left() + 2 * m.cw; ++x)
                        ASSERT_EQ(colourAt(x, y), colour) << x << ',' << y;
            }
            EXPECT_GT(inColour, device.width() * device.height() / 2);
            ++cells;
            if (++column > 7) {
                column = 1;
                row += m.lh;
            }
        }
    }
    EXPECT_EQ(cells, 30 + 31 + 30);

    canvas.setDevicePixelRatio(2);
    EXPECT_EQ(picture, doubled);
}

} // namespace
