/*
 * Checks how changed days reach the picture: first in the computed view, then pixel by pixel in
 * the drawing, then in the layout that the hit test searches. Most drawing tests compare two
 * pictures whose views differ in one respect, such as the change flags, so a differing pixel can
 * be put down to that alone. Positions are worked out from fixedMeasures and blocksTop, so a
 * change to the drawing's geometry has to be followed here.
 */
#include "view_test_support.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <platform/canvas.h>
#include <platform/palette.h>
#include <store/store_error.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/picture_hit.h>
#include <viewer/calendar/view.h>

namespace {

// From 1 March 2010, four numbered modes, cycle 1, 2, 3, 4.
const rasprec kFourModes = makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4}, numberedModes(4));

// Compares a changed view with a plain one of the same schedule, day by day over April, May and
// June. `model.days` counts from 0 and holds only the month's real days, while the block's `days`
// is indexed by the day number itself.
TEST(ChangedDays, TakeTheirChangesModeAndAreFlagged) {
    DayChanges changes;
    changes.set(EncodeDate(2010, 5, 14), 3);
    changes.set(EncodeDate(2010, 6, 30), kNoMode);
    changes.set(EncodeDate(2010, 7, 1), 1); // after the view
    const ris view = computeView(kFourModes, changes, QStringLiteral("x"), 5, 2010);
    const ris plain = computeView(kFourModes, QStringLiteral("x"), 5, 2010);
    for (std::size_t b = 0; b < 3; ++b)
        for (std::size_t day = 1; day <= 31; ++day) {
            SCOPED_TRACE(testing::Message() << "block " << b << " day " << day);
            const bool may14 = b == 1 && day == 14;
            const bool june30 = b == 2 && day == 30;
            const std::vector<CalendarDay>& days = view.blocks[b].model.days;
            // The size check comes first because April and June have no day 31, and `days[30]`
            // would be past their end.
            EXPECT_EQ(day <= days.size() && days[day - 1].mode.changed, may14 || june30);
            const TColor expected = may14    ? modeColor(3)
                                    : june30 ? kBackgroundColor
                                             : plain.blocks[b].days[day];
            EXPECT_EQ(view.blocks[b].days[day], expected);
        }
    EXPECT_TRUE(showsChanges(view));
    EXPECT_FALSE(showsChanges(plain));
    // September's view runs from August to October, so changes exist but none is in sight.
    EXPECT_FALSE(showsChanges(computeView(kFourModes, changes, QStringLiteral("x"), 9, 2010)));
}

// The schedule has four modes and the change asks for the fifth. Its date lies far outside the
// view of April to June 2010, so the refusal cannot depend on the day being shown.
TEST(ChangedDays, ChangeToAModeTheScheduleLacksIsRefused) {
    DayChanges changes;
    changes.set(EncodeDate(2012, 1, 1), 5);
    EXPECT_THROW(computeView(kFourModes, changes, QStringLiteral("x"), 5, 2010), StoreError);
}

// The changed picture differs from the same colours unmarked only in the marks, each a
// triangle in the text colour in its cell's top-right corner, and in the legend's new line.
TEST(ChangedDays, MarkIsATriangleInTheCornerAndNothingElseMoves) {
    DayChanges changes;
    changes.set(EncodeDate(2010, 5, 14), 3);
    changes.set(EncodeDate(2010, 5, 3), kNoMode);
    changes.set(EncodeDate(2010, 4, 30), 4);
    const ris view = computeView(kFourModes, changes, QStringLiteral("x"), 5, 2010);
    // Clearing the flags leaves the days' colours as the changes made them, so the two pictures
    // differ in the marks alone.
    ris unmarked = view;
    for (monthblock& block : unmarked.blocks)
        for (CalendarDay& day : block.model.days)
            day.mode.changed = false;
    const Drawn marked = drawFirst(view);
    const Drawn plain = drawFirst(unmarked);

    const Measures m = fixedMeasures();
    const int size = std::min(m.cw, m.th);
    ASSERT_GE(size, 4);
    QRegion mayChange;
    for (const DayChange& change : changes.all()) {
        const QRect cell = cellOf(marked.layout, change.date).area;
        for (int row = 0; row < size; ++row) {
            // Each row is one pixel shorter than the one above and ends at the cell's right edge.
            // With size 4 the widths are 4, 3, 2, 1; row 1 starts at right - 2. QRect::right() is
            // the last pixel inside, hence the + 1.
            const QRect span(cell.right() + 1 - (size - row), cell.top() + row, size - row, 1);
            mayChange += span;
            for (int x = span.left(); x <= span.right(); ++x)
                EXPECT_EQ(colourAt(marked.picture, x, span.top()), kTextColor) << x << ',' << row;
        }
        // The rest of the cell keeps its colour where the number leaves it.
        EXPECT_EQ(colourAt(marked.picture, cell.left(), cell.bottom()),
                  change.mode == kNoMode ? kBackgroundColor : modeColor(change.mode));
    }
    // The heading takes two lines and the four modes the next four, so the line about changes is
    // at index 6.
    const int legendLine = blocksTop() + 6 * m.lh;
    mayChange += QRect(3 * m.w7 + 60, legendLine, kPictureWidth, m.lh);
    int differing = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (marked.picture.pixel(x, y) != plain.picture.pixel(x, y)) {
                ++differing;
                EXPECT_TRUE(mayChange.contains(QPoint(x, y))) << x << ',' << y;
            }
    // Guards against the loop passing because nothing was drawn. A mark has size * (size + 1) / 2
    // pixels, 10 for size 4, so three of them come to 30, well above 12, even if a number's ink
    // hides a few.
    EXPECT_GT(differing, 3 * size);
    EXPECT_EQ(marked.layout.days.size(), plain.layout.days.size());
}

TEST(ChangedDays, LegendLineOnlyWhileAChangeIsShown) {
    DayChanges shown;
    shown.set(EncodeDate(2010, 6, 2), 1);
    DayChanges elsewhere;
    elsewhere.set(EncodeDate(2011, 6, 2), 1);
    const Measures m = fixedMeasures();
    const QRect legendLine(3 * m.w7 + 60, blocksTop() + 6 * m.lh, kPictureWidth, m.th);
    // Counts the pixels on the legend line that isInk takes for text on the background.
    const auto inkIn = [&legendLine](const QImage& picture) {
        int ink = 0;
        for (int y = legendLine.top(); y <= legendLine.bottom(); ++y)
            for (int x = legendLine.left(); x < kPictureWidth; ++x)
                ink += isInk(colourAt(picture, x, y), kTextColor, kBackgroundColor);
        return ink;
    };
    const Drawn with = drawFirst(computeView(kFourModes, shown, QStringLiteral("x"), 5, 2010));
    const Drawn without = drawFirst(computeView(kFourModes, QStringLiteral("x"), 5, 2010));
    // Has a change, but in 2011, outside the months shown.
    const Drawn outside =
        drawFirst(computeView(kFourModes, elsewhere, QStringLiteral("x"), 5, 2010));
    EXPECT_GT(inkIn(with.picture), 50);
    EXPECT_EQ(inkIn(without.picture), 0);
    // Changes out of sight leave the picture as it was, byte for byte.
    EXPECT_EQ(outside.picture, without.picture);
}

// Below seven modes there is no room: the mark's line takes the heading's place, and every other
// pixel stays as the same colours without marks give it.
TEST(ChangedDays, WithSevenModesTheLegendLineTakesTheHeadingsPlace) {
    const rasprec seven =
        makeSchedule(EncodeDate(2010, 3, 1), {1, 2, 3, 4, 5, 6, 7}, numberedModes(7));
    DayChanges changes;
    changes.set(EncodeDate(2010, 5, 2), 1);
    const ris view = computeView(seven, changes, QStringLiteral("x"), 5, 2010);
    ris unmarked = view;
    for (monthblock& block : unmarked.blocks)
        for (CalendarDay& day : block.model.days)
            day.mode.changed = false;
    const Drawn marked = drawFirst(view);
    const Drawn unmarkedDrawn = drawFirst(unmarked);
    ASSERT_EQ(marked.layout.legend.size(), 7u);
    const Measures m = fixedMeasures();
    const int legend = 3 * m.w7 + 60;
    // The two lines at the top of the legend, out to the picture's right edge.
    const QRect headingRow(legend, blocksTop(), kPictureWidth - legend, 2 * m.lh);
    const QRect mayTheSecond = cellOf(marked.layout, EncodeDate(2010, 5, 2)).area;
    int inHeading = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool differs = marked.picture.pixel(x, y) != unmarkedDrawn.picture.pixel(x, y);
            // Differences in the heading are counted, those in the cell of 2 May are left to the
            // other tests, and anywhere else one is an error. ASSERT stops at the first such pixel
            // instead of reporting thousands.
            if (headingRow.contains(x, y)) {
                inHeading += differs;
            } else if (!mayTheSecond.contains(x, y)) {
                ASSERT_FALSE(differs) << x << ',' << y;
            }
        }
    EXPECT_GT(inHeading, 50);
    // The mark's own shape opens the line, at the swatches' right edge.
    const int size = std::min(m.cw, m.th);
    // nearbyint rounds a half to the even number in the default mode, so 22.5 gives 22 and 23.5
    // gives 24.
    const int top = static_cast<int>(std::nearbyint(blocksTop() + m.lh / 2.0));
    // Four corners of the mark's square tell the shape: both ends of the top row and the right end
    // of the bottom row are ink, the bottom left is background.
    EXPECT_EQ(colourAt(marked.picture, legend + 2 * m.cw - 1, top), kTextColor);
    EXPECT_EQ(colourAt(marked.picture, legend + 2 * m.cw - size, top), kTextColor);
    EXPECT_EQ(colourAt(marked.picture, legend + 2 * m.cw - 1, top + size - 1), kTextColor);
    EXPECT_EQ(colourAt(marked.picture, legend + 2 * m.cw - size, top + size - 1), kBackgroundColor);
}

TEST(PictureLayout, PlacesEveryDayTitleAndLegendLineWhereTheyAreDrawn) {
    const ris view = computeView(kFourModes, QStringLiteral("Бригада 1"), 5, 2010);
    const Drawn drawn = drawFirst(view);
    const Measures m = fixedMeasures();
    const int y0 = blocksTop();
    // The days of April, May and June, without empty cells for the rest of the grid.
    ASSERT_EQ(drawn.layout.days.size(), 30u + 31u + 30u);
    // April 2010 starts on a Thursday.
    EXPECT_EQ(drawn.layout.days.front().area, QRect(9 * m.cw, y0 + 2 * m.lh, 2 * m.cw, m.th));
    EXPECT_EQ(drawn.layout.days.front().date, EncodeDate(2010, 4, 1));
    for (const DayCell& cell : drawn.layout.days) {
        const DateParts date = DecodeDate(cell.date);
        // April is block 0.
        const monthblock& block = view.blocks[date.month - 4u];
        SCOPED_TRACE(testing::Message() << date.month << '/' << date.day);
        // Corners are probed, where the number's ink is not expected, together with the pixels
        // just outside, so an area too wide or shifted would show.
        EXPECT_EQ(colourAt(drawn.picture, cell.area.left(), cell.area.top()), block.days[date.day]);
        // Monday's cells start at x = 0 and have no pixel to their left.
        if (cell.area.left() > 0) {
            EXPECT_EQ(colourAt(drawn.picture, cell.area.left() - 1, cell.area.top()),
                      kBackgroundColor);
        }
        EXPECT_EQ(colourAt(drawn.picture, cell.area.right() + 1, cell.area.bottom()),
                  kBackgroundColor);
    }
    ASSERT_EQ(drawn.layout.legend.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const LegendLine& line = drawn.layout.legend[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.mode, i + 1);
        EXPECT_EQ(colourAt(drawn.picture, line.area.left(), line.area.top()), modeColor(i + 1));
        EXPECT_EQ(line.area.top(), y0 + (i + 2) * m.lh);
    }
    EXPECT_EQ(drawn.layout.title.top(), 0);
    EXPECT_EQ(drawn.layout.title.height(), y0 - 10);
    // One pixel of slack for the rounding of a centre to whole pixels.
    EXPECT_NEAR(drawn.layout.title.center().x(), kPictureWidth / 2, 1);
}

// Takes points from the layout itself and checks the edges as well as the centres. A QRect's
// bottomRight() is still inside it, so the corners must hit and one pixel further must not.
TEST(PictureLayout, HitTestFindsWhatIsUnderThePoint) {
    const Drawn drawn = drawFirst(computeView(kFourModes, QStringLiteral("Бригада 1"), 5, 2010));
    const PictureLayout& layout = drawn.layout;
    const DayCell& may14 = cellOf(layout, EncodeDate(2010, 5, 14));
    // An empty `{}` as the expected hit stands for a point with nothing under it.
    struct Case {
        QPoint point;
        PictureHit expected;
    };
    const Case cases[] = {
        {may14.area.center(), {.kind = PictureHit::Kind::Day, .date = EncodeDate(2010, 5, 14)}},
        {may14.area.topLeft(), {.kind = PictureHit::Kind::Day, .date = EncodeDate(2010, 5, 14)}},
        {may14.area.bottomRight(),
         {.kind = PictureHit::Kind::Day, .date = EncodeDate(2010, 5, 14)}},
        {may14.area.topRight() + QPoint(1, 0), {}}, // the gap to the next day
        {layout.title.center(), {.kind = PictureHit::Kind::Title}},
        {layout.legend[2].area.center(), {.kind = PictureHit::Kind::LegendLine, .mode = 3}},
        {QPoint(kPictureWidth - 1, kPictureHeight - 1), {}},
        {QPoint(0, layout.title.bottom() + 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ',' << c.point.y());
        EXPECT_EQ(hitTest(layout, c.point), c.expected);
    }
}

} // namespace
