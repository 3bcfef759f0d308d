#include "view_test_support.h"

#include <gtest/gtest.h>
#include <platform/palette.h>
#include <viewer/calendar/year_page.h>

namespace {

constexpr TColor kWhite = makeColor(255, 255, 255);

struct NumberColourCase {
    TColor cell;
    TColor number;
};

void PrintTo(const NumberColourCase& row, std::ostream* out) {
    *out << redOf(row.cell) << ',' << greenOf(row.cell) << ',' << blueOf(row.cell);
}

class DayNumberColour : public ::testing::TestWithParam<NumberColourCase> {};

// The text colour stays on light and middle colours; white takes over where it reads better.
TEST_P(DayNumberColour, IsTheOneThatReadsBetterOnTheCell) {
    EXPECT_EQ(DayNumberColor(GetParam().cell), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DayNumberColour,
    ::testing::Values(NumberColourCase{kWhite, kTextColor},
                      NumberColourCase{kBackgroundColor, kTextColor},
                      NumberColourCase{makeColor(250, 200, 40), kTextColor}, // yellow
                      NumberColourCase{makeColor(0, 255, 0), kTextColor},    // green
                      NumberColourCase{makeColor(140, 140, 140), kTextColor},
                      NumberColourCase{makeColor(0, 0, 0), kWhite},
                      NumberColourCase{makeColor(10, 10, 120), kWhite}, // navy
                      NumberColourCase{makeColor(0, 0, 255), kWhite},   // blue
                      NumberColourCase{makeColor(110, 110, 110), kWhite},
                      NumberColourCase{makeColor(128, 0, 0), kWhite}));

// Twelve months of six rows at most, none over another, all on the page.
TEST(YearPage, DayCellsLieInsideThePageWithoutOverlapping) {
    const YearView view = ComputeYear(oneDaySchedule(), {}, 2028, "Бригада 1");
    std::vector<QRectF> cells;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= view.months[static_cast<std::size_t>(month - 1)].length; ++day)
            cells.push_back(DayCellRect(view, month, day));
    const QRectF page(0, 0, kYearPageWidth, kYearPageHeight);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_TRUE(page.contains(cells[i])) << i;
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_FALSE(cells[i].intersects(cells[j])) << i << ' ' << j;
    }
}

TEST(YearPage, PlaceKeepsTheProportionsAndIsCentred) {
    const QRectF wide = YearPagePlace(QRectF(10, 20, 2000, 840));
    EXPECT_DOUBLE_EQ(wide.height(), 840);
    EXPECT_DOUBLE_EQ(wide.width(), 1188);
    EXPECT_DOUBLE_EQ(wide.center().x(), 1010);
    const QRectF tall = YearPagePlace(QRectF(0, 0, 594, 1000));
    EXPECT_DOUBLE_EQ(tall.width(), 594);
    EXPECT_DOUBLE_EQ(tall.height(), 420);
    EXPECT_DOUBLE_EQ(tall.center().y(), 500);
}

} // namespace
