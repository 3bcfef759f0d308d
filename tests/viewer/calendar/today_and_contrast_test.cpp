#include "view_test_support.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <platform/canvas.h>
#include <platform/palette.h>
#include <support/palette_colours.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/view.h>

namespace {

TColor otherChoice(TColor chosen, TColor font) {
    return chosen == kWhite ? font : kWhite;
}

TEST(ReadableTextColour, ContrastRatiosOfKnownPairs) {
    struct Case {
        TColor a;
        TColor b;
        double ratio;
    };
    for (const Case& c :
         {Case{kBlack, kWhite, 21.0}, Case{kWhite, kBlack, 21.0}, Case{kWhite, kWhite, 1.0},
          Case{makeColor(119, 119, 119), kWhite, 4.48}, Case{makeColor(0, 0, 255), kBlack, 2.44}})
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01)
            << redOf(c.a) << ',' << greenOf(c.a) << ',' << blueOf(c.a);
}

// For the pictures' text colour and for the terminal's black: the better of the font colour and
// white, always; at least 4.5 wherever one of them reaches it; the font colour wherever it is as
// good as white, so that pictures of light cells stay as they were.
TEST(ReadableTextColour, OverThePaletteTheNumberTakesTheBetterOfFontColourAndWhite) {
    const std::vector<TColor> palette = paletteColours();
    ASSERT_GE(palette.size(), 48u);
    for (const TColor font : {kTextColor, kBlack}) {
        int white = 0;
        for (const TColor cell : palette) {
            SCOPED_TRACE(testing::Message() << "font " << font << ", cell " << redOf(cell) << ','
                                            << greenOf(cell) << ',' << blueOf(cell));
            const TColor chosen = readableTextColor(cell, font);
            ASSERT_TRUE(chosen == font || chosen == kWhite);
            const double best = contrastRatio(cell, chosen);
            EXPECT_GE(best, contrastRatio(cell, otherChoice(chosen, font)));
            if (std::max(contrastRatio(cell, font), contrastRatio(cell, kWhite)) >= 4.5) {
                EXPECT_GE(best, 4.5);
            }
            if (contrastRatio(cell, font) >= contrastRatio(cell, kWhite)) {
                EXPECT_EQ(chosen, font);
            }
            white += chosen == kWhite;
        }
        // The palette has colours of both kinds.
        EXPECT_GT(white, 0);
        EXPECT_LT(white, static_cast<int>(palette.size()));
    }
}

// The worked example's three months, each day in the next colour of the palette.
ris paletteView(const std::vector<TColor>& palette) {
    ris view = computeView(workedExampleView(), QStringLiteral("x"), 5, 2010);
    std::size_t next = 0;
    for (monthblock& block : view.blocks)
        for (const CalendarDay& day : block.model.days)
            block.days[static_cast<std::size_t>(day.day)] = palette[next++ % palette.size()];
    return view;
}

TColor colourOfDay(const ris& view, TDateTime date) {
    const DateParts parts = DecodeDate(date);
    for (const monthblock& block : view.blocks)
        if (block.model.month == YearMonth{parts.year, parts.month})
            return block.days[parts.day];
    throw std::logic_error("the day is not in the view");
}

class PaletteDays : public ::testing::TestWithParam<int> {};

// Ink of the number's colour on every cell, and the number's strongest pixel nearer to it than
// to the other choice.
TEST_P(PaletteDays, NumbersAreInTheColourThatReadsBetterOnTheirCell) {
    const int ratio = GetParam();
    const ris view = paletteView(paletteColours());
    const Drawn drawn = drawFirst(view, ratio);
    const int cw = fixedMeasures().cw;
    for (const DayCell& cell : drawn.layout.days) {
        const int day = DecodeDate(cell.date).day;
        SCOPED_TRACE(testing::Message() << "day " << DecodeDate(cell.date).month << '/' << day);
        const TColor colour = colourOfDay(view, cell.date);
        const TColor chosen = readableTextColor(colour, kTextColor);
        const QRect number = day < 10 ? cell.area.adjusted(cw, 0, 0, 0) : cell.area;
        int ink = 0;
        TColor strongest = colour;
        for (int y = ratio * number.top(); y < ratio * (number.bottom() + 1); ++y)
            for (int x = ratio * number.left(); x < ratio * (number.right() + 1); ++x) {
                const TColor pixel = colourAt(drawn.picture, x, y);
                ink += isInk(pixel, chosen, colour);
                if (colourDistance(pixel, colour) > colourDistance(strongest, colour))
                    strongest = pixel;
            }
        EXPECT_GT(ink, 3 * ratio * ratio);
        EXPECT_TRUE(isInk(strongest, chosen, otherChoice(chosen, kTextColor)))
            << redOf(strongest) << ',' << greenOf(strongest) << ',' << blueOf(strongest);
    }
}

// The frame of today's cell in device pixels: its sides out in the gap beside the cell.
QRegion todayRing(const QRect& cell, int ratio) {
    const int w = kTodayFramePixels;
    const QRect outer = cell.adjusted(-w, 0, w, 0);
    const QRect inner = outer.adjusted(w, w, -w, -w);
    const auto device = [ratio](const QRect& r) {
        return QRect(r.topLeft() * ratio, r.size() * ratio);
    };
    return QRegion(device(outer)).subtracted(QRegion(device(inner)));
}

// The marked picture differs from the unmarked one only in the ring, which is the number's
// colour throughout; under the ring the number had at most the faintest of its smoothed edges.
void expectOnlyTheRingDiffers(const QImage& unmarked, const QImage& marked, const QRegion& ring,
                              TColor cellColour, TColor ink) {
    ASSERT_EQ(unmarked.size(), marked.size());
    const QRect rows = ring.boundingRect();
    const auto rowBytes = static_cast<std::size_t>(unmarked.bytesPerLine());
    for (int y = 0; y < unmarked.height(); ++y) {
        if (y < rows.top() || y > rows.bottom()) {
            ASSERT_EQ(std::memcmp(unmarked.constScanLine(y), marked.constScanLine(y), rowBytes), 0)
                << "row " << y;
            continue;
        }
        for (int x = 0; x < unmarked.width(); ++x) {
            const TColor before = colourAt(unmarked, x, y);
            const TColor after = colourAt(marked, x, y);
            if (!ring.contains(QPoint(x, y))) {
                ASSERT_EQ(after, before) << x << ',' << y;
                continue;
            }
            ASSERT_EQ(after, ink) << x << ',' << y;
            ASSERT_TRUE(before == kBackgroundColor || !isInk(before, ink, cellColour))
                << "the frame covers the number at " << x << ',' << y;
        }
    }
}

// Today on a day of every colour of the palette, light and dark, in each of the three months.
TEST_P(PaletteDays, TodayIsFramedInTheNumbersColourAndNothingElseChanges) {
    const int ratio = GetParam();
    const std::vector<TColor> palette = paletteColours();
    const ris view = paletteView(palette);
    const Drawn unmarked = drawFirst(view, ratio);
    std::vector<DayCell> todays(unmarked.layout.days.begin(),
                                unmarked.layout.days.begin() +
                                    static_cast<std::ptrdiff_t>(palette.size()));
    todays.push_back(unmarked.layout.days.back());
    for (const DayCell& cell : todays) {
        const DateParts date = DecodeDate(cell.date);
        SCOPED_TRACE(testing::Message() << "today " << date.month << '/' << date.day);
        ris marked = view;
        markToday(marked, cell.date);
        const TColor colour = colourOfDay(view, cell.date);
        expectOnlyTheRingDiffers(unmarked.picture, drawFirst(marked, ratio).picture,
                                 todayRing(cell.area, ratio), colour,
                                 readableTextColor(colour, kTextColor));
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PaletteDays, ::testing::Values(1, 2));

// A changed day that is today keeps its triangle, in the same colour as the frame.
TEST(Today, OnAChangedDayTheTriangleStays) {
    const rasprec schedule = workedExampleView();
    DayChanges changes;
    const TDateTime today = EncodeDate(2010, 5, 12);
    changes.set(today, 2);
    const ris view = computeView(schedule, changes, QStringLiteral("x"), 5, 2010);
    ris marked = view;
    markToday(marked, today);
    const Drawn plain = drawFirst(view, 1);
    const Drawn framed = drawFirst(marked, 1);
    const auto cell = std::ranges::find_if(
        plain.layout.days, [today](const DayCell& day) { return day.date == today; });
    ASSERT_NE(cell, plain.layout.days.end());
    const TColor ink = readableTextColor(modeColor(2), kTextColor);
    ASSERT_EQ(ink, kWhite);
    const QRegion ring = todayRing(cell->area, 1);
    const int size = std::min(fixedMeasures().cw, fixedMeasures().th);
    int triangle = 0;
    for (int y = cell->area.top(); y <= cell->area.bottom(); ++y)
        for (int x = cell->area.left(); x <= cell->area.right(); ++x) {
            const bool inTriangle = x >= cell->area.right() + 1 - (size - (y - cell->area.top())) &&
                                    y < cell->area.top() + size;
            if (ring.contains(QPoint(x, y)))
                EXPECT_EQ(colourAt(framed.picture, x, y), ink) << x << ',' << y;
            else if (inTriangle)
                triangle += colourAt(framed.picture, x, y) == ink;
            else
                EXPECT_EQ(colourAt(framed.picture, x, y), colourAt(plain.picture, x, y));
        }
    EXPECT_GT(triangle, size);
}

// Only a day of the three months shown is marked, and a picture without it is the same, byte for
// byte, as one never marked.
TEST(Today, IsMarkedOnlyInTheMonthAndYearThatHaveIt) {
    struct Case {
        TDateTime today;
        int block; // -1: none
        int day;
    };
    const Case cases[] = {
        {EncodeDate(2010, 4, 1), 0, 1},   {EncodeDate(2010, 5, 31), 1, 31},
        {EncodeDate(2010, 6, 30), 2, 30}, {EncodeDate(2010, 3, 31), -1, 0},
        {EncodeDate(2010, 7, 1), -1, 0},  {EncodeDate(2011, 5, 15), -1, 0},
        {EncodeDate(2009, 6, 15), -1, 0},
    };
    const ris view = computeView(workedExampleView(), QStringLiteral("x"), 5, 2010);
    const QImage unmarked = drawFirst(view, 1).picture;
    for (const Case& c : cases) {
        const DateParts date = DecodeDate(c.today);
        SCOPED_TRACE(testing::Message() << date.year << '-' << date.month << '-' << date.day);
        ris marked = view;
        marked.blocks[1].today = 9; // a mark left from before goes
        markToday(marked, c.today);
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(marked.blocks[static_cast<std::size_t>(b)].today, b == c.block ? c.day : 0);
        }
        if (c.block < 0) {
            EXPECT_EQ(drawFirst(marked, 1).picture, unmarked);
        } else {
            EXPECT_NE(drawFirst(marked, 1).picture, unmarked);
        }
    }
}

} // namespace
