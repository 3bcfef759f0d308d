#include "view_test_support.h"

#include <QImage>
#include <QRegion>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <platform/palette.h>
#include <platform/production_calendar_loader.h>
#include <set>
#include <store/production_calendar.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/picture_hit.h>
#include <viewer/calendar/view.h>

namespace {

constexpr std::string_view kNewYear = "Новогодние каникулы";
constexpr TColor kLight = makeColor(250, 200, 40);
constexpr TColor kDark = makeColor(10, 10, 120);

// From 1 December 2026 a light mode and a dark one by turns, so that the holidays of 1 to 8
// January fall on both.
const rasprec kLightAndDark =
    makeSchedule(EncodeDate(2026, 12, 1), {1, 2}, {{"день", kLight}, {"ночь", kDark}});

ris januaryWithHolidays(const rasprec& schedule = kLightAndDark, const DayChanges& changes = {}) {
    ris view = computeView(schedule, changes, QStringLiteral("x"), 1, 2027);
    markHolidays(view.blocks[1].model, {1, 2, 3, 4, 5, 6, 7, 8}, kNewYear);
    return view;
}

ris withoutHolidays(ris view) {
    for (monthblock& block : view.blocks)
        for (CalendarDay& day : block.model.days)
            day.calendar = {};
    view.lawHolidays = false;
    return view;
}

int legendLeft(const Measures& m) {
    return 3 * (m.w7 + 15) + 15;
}

// The colour of a logical pixel, which at ratio 2 is the same in all four of its device pixels.
TColor logicalColourAt(const QImage& picture, int ratio, int x, int y) {
    const TColor first = colourAt(picture, ratio * x, ratio * y);
    const TColor last = colourAt(picture, ratio * x + ratio - 1, ratio * y + ratio - 1);
    return first == last ? first : kWhite + 1;
}

class HolidayMark : public testing::TestWithParam<int> {};

// Each holiday gets a triangle in its cell's bottom-left corner in its number's colour, dark on
// the light mode and white on the dark one; apart from the marks only the legend's line and the
// law's note differ from the same days without holidays.
TEST_P(HolidayMark, IsATriangleInTheBottomLeftCornerInTheNumbersColour) {
    const int ratio = GetParam();
    ris view = januaryWithHolidays();
    view.lawHolidays = true;
    const Drawn marked = drawFirst(view, ratio);
    const Drawn plain = drawFirst(withoutHolidays(view), ratio);
    const Measures m = fixedMeasures();
    const int size = std::min(m.cw, m.th);
    ASSERT_GE(size, 4);

    QRegion mayChange;
    std::set<TColor> inks;
    for (int day = 1; day <= 8; ++day) {
        SCOPED_TRACE(day);
        const QRect cell = cellOf(marked.layout, EncodeDate(2027, 1, day)).area;
        const TColor colour = view.blocks[1].days[static_cast<std::size_t>(day)];
        const TColor ink = readableTextColor(colour, kTextColor);
        inks.insert(ink);
        for (int row = 0; row < size; ++row) {
            const QRect span(cell.left(), cell.bottom() + 1 - size + row, row + 1, 1);
            mayChange += span;
            for (int x = span.left(); x <= span.right(); ++x)
                EXPECT_EQ(logicalColourAt(marked.picture, ratio, x, span.top()), ink) << x;
        }
        // Right of the slope the hidden zero keeps the cell's colour.
        EXPECT_EQ(logicalColourAt(marked.picture, ratio, cell.left() + 1, cell.bottom() + 1 - size),
                  colour);
    }
    EXPECT_EQ(inks, (std::set<TColor>{kTextColor, kWhite}));

    const int legend = legendLeft(m);
    mayChange += QRect(legend - 15, 0, kPictureWidth, blocksTop());          // the law's note
    mayChange += QRect(legend, blocksTop() + 4 * m.lh, kPictureWidth, m.lh); // after two modes
    int differing = 0;
    for (int y = 0; y < kPictureHeight * ratio; ++y)
        for (int x = 0; x < kPictureWidth * ratio; ++x)
            if (marked.picture.pixel(x, y) != plain.picture.pixel(x, y)) {
                ++differing;
                ASSERT_TRUE(mayChange.contains(QPoint(x / ratio, y / ratio))) << x << ',' << y;
            }
    EXPECT_GT(differing, 8 * size);
}

INSTANTIATE_TEST_SUITE_P(Ratios, HolidayMark, testing::Values(1, 2));

int inkIn(const QImage& picture, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right() && x < kPictureWidth; ++x)
            ink += isInk(colourAt(picture, x, y), kTextColor, kBackgroundColor);
    return ink;
}

// The legend explains the mark only while a holiday is shown, and the law's note only for
// holidays known from the law alone.
TEST(HolidayLegend, LineAndNoteOnlyWhileShown) {
    const Measures m = fixedMeasures();
    const QRect line(legendLeft(m), blocksTop() + 4 * m.lh, kPictureWidth, m.th);
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas canvas(scratch);
    canvas.setFixedPitch(true);
    canvas.setFontSize(kLawNotePoints);
    const int noteHeight = canvas.TextHeight(toQString(kLawHolidaysNote));
    const QRect note(legendLeft(m) - 15, blocksTop() - noteHeight, kPictureWidth, noteHeight);
    ris law = januaryWithHolidays();
    law.lawHolidays = true;
    const Drawn byLaw = drawFirst(law);
    const Drawn byData = drawFirst(januaryWithHolidays());
    const Drawn none = drawFirst(withoutHolidays(law));
    EXPECT_GT(inkIn(byData.picture, line), 50);
    EXPECT_EQ(inkIn(none.picture, line), 0);
    EXPECT_GT(inkIn(byLaw.picture, note), 50);
    EXPECT_EQ(inkIn(byData.picture, note), 0);
    // The mark's own shape opens the line, in the bottom-left corner of where a swatch would be.
    const int size = std::min(m.cw, m.th);
    const int bottom = line.top() + m.th - 1;
    EXPECT_EQ(colourAt(byData.picture, line.left(), bottom), kTextColor);
    EXPECT_EQ(colourAt(byData.picture, line.left() + size - 1, bottom), kTextColor);
    EXPECT_EQ(colourAt(byData.picture, line.left(), bottom - size + 1), kTextColor);
    EXPECT_EQ(colourAt(byData.picture, line.left() + size - 1, bottom - size + 1),
              kBackgroundColor);
}

// Three months without a holiday draw as they did before there were calendars, byte for byte,
// in a year of the shipped data and in one known from the law; the law's note goes with a law
// year's holidays alone.
TEST(HolidayLegend, MonthsWithoutHolidaysDrawAsWithoutACalendar) {
    const QTemporaryDir store;
    const ProductionCalendar russia =
        loadProductionCalendar(CalendarCountry::Russia, toPath(store.path()));
    for (const int year : {2026, 2027}) {
        SCOPED_TRACE(year);
        const ris summer = computeView(kLightAndDark, {}, QStringLiteral("x"), 8, year, russia);
        EXPECT_FALSE(showsHolidays(summer));
        EXPECT_EQ(drawFirst(summer).picture,
                  drawFirst(computeView(kLightAndDark, QStringLiteral("x"), 8, year)).picture);
        const ris winter = computeView(kLightAndDark, {}, QStringLiteral("x"), 1, year, russia);
        EXPECT_TRUE(showsHolidays(winter));
        EXPECT_EQ(winter.lawHolidays, year == 2027);
    }
}

struct MarkPlaceCase {
    int modes;
    // In rows of the legend from the months' captions; a half is the heading's middle.
    double changedRow;
    double holidayRow;
};

void PrintTo(const MarkPlaceCase& row, std::ostream* out) {
    *out << row.modes << " modes";
}

class MarkLinePlace : public testing::TestWithParam<MarkPlaceCase> {};

// The marks' lines follow the modes while there is room; what is left takes the heading's place,
// one line in its middle, two lines a row each.
TEST_P(MarkLinePlace, FollowsTheModesOrTakesTheHeadingsPlace) {
    const MarkPlaceCase& c = GetParam();
    DayChanges changes;
    changes.set(EncodeDate(2027, 1, 20), 1);
    const Drawn drawn = drawFirst(januaryWithHolidays(
        makeSchedule(EncodeDate(2026, 12, 1), {1, 2}, numberedModes(c.modes)), changes));
    const Measures m = fixedMeasures();
    const int x = legendLeft(m);
    const auto top = [&](double row) {
        return static_cast<int>(std::nearbyint(blocksTop() + row * m.lh));
    };
    const int changed = top(c.changedRow);
    EXPECT_EQ(colourAt(drawn.picture, x + 2 * m.cw - 1, changed), kTextColor);
    EXPECT_EQ(colourAt(drawn.picture, x, changed), kBackgroundColor);
    const int holiday = top(c.holidayRow) + m.th - 1;
    EXPECT_EQ(colourAt(drawn.picture, x, holiday), kTextColor);
    EXPECT_EQ(colourAt(drawn.picture, x + 2 * m.cw - 1, holiday), kBackgroundColor);
}

INSTANTIATE_TEST_SUITE_P(Table, MarkLinePlace,
                         testing::Values(MarkPlaceCase{2, 4, 5}, MarkPlaceCase{5, 7, 8},
                                         MarkPlaceCase{6, 8, 0.5}, MarkPlaceCase{7, 0, 1}));

// Pointing at a holiday names it over its cell; other days name nothing, and a cut legend name
// still shows whole.
TEST(HolidayToolTip, NamesTheHolidayOverItsCell) {
    rasprec schedule = kLightAndDark;
    schedule.modes[0] = makeMode(std::string(50, 'x'), kLight);
    const Drawn drawn = drawFirst(januaryWithHolidays(schedule));
    const QRect first = cellOf(drawn.layout, EncodeDate(2027, 1, 1)).area;
    const QRect ninth = cellOf(drawn.layout, EncodeDate(2027, 1, 9)).area;
    EXPECT_EQ(pictureToolTipAt(drawn.layout, first.center()),
              (PictureToolTip{toQString(kNewYear), first}));
    EXPECT_EQ(pictureToolTipAt(drawn.layout, ninth.center()), PictureToolTip{});
    const LegendLine& cut = drawn.layout.legend.front();
    ASSERT_FALSE(cut.toolTip.isEmpty());
    EXPECT_EQ(pictureToolTipAt(drawn.layout, cut.area.center()),
              (PictureToolTip{cut.toolTip, cut.area}));
}

} // namespace
