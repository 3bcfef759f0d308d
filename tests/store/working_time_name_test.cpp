/*
 * Checks which names of a working mode are read as a span of the day, by a table of names with the
 * expected span or none, and by texts at and beyond the length limit.
 */
#include "store/working_time_name.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct NameCase {
    const char* name;
    std::optional<WorkingTime> time;
};

// Counts minutes from midnight: span(7, 30, 16, 15) is 450 to 975. The end may lie before the
// start, as in 20:00 to 08:00.
constexpr WorkingTime span(int startHour, int startMinute, int endHour, int endMinute) {
    return {.start = startHour * 60 + startMinute, .end = endHour * 60 + endMinute};
}

// GoogleTest finds this by the argument's namespace and shows the name in place of raw bytes.
void PrintTo(const NameCase& row, std::ostream* out) {
    *out << '"' << row.name << '"';
}

class ModeNameSpan : public ::testing::TestWithParam<NameCase> {};

TEST_P(ModeNameSpan, ReadsOnlyANameThatIsASpanOfTheDay) {
    EXPECT_EQ(workingTimeInName(GetParam().name), GetParam().time);
}

// The longest a mode's name can be still reads; a longer text is not looked at.
TEST(ModeNameSpanLength, TextsLongerThanAModesNameAreNoSpan) {
    const std::string span = "8-20";
    // Spaces pad the text to exactly the limit, so the one added below is the first too many.
    const std::string longest = std::string(3 * kModeNameBytes - span.size(), ' ') + span;
    EXPECT_EQ(workingTimeInName(longest), (WorkingTime{.start = 8 * 60, .end = 20 * 60}));
    EXPECT_EQ(workingTimeInName(" " + longest), std::nullopt);
    EXPECT_EQ(workingTimeInName(std::string(100000, ' ') + span), std::nullopt);
}

// Hours end at 23 and minutes at 59, minutes take two digits, and words around the span spoil it.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeNameSpan,
    ::testing::Values(
        NameCase{"с 8.00 до 17.00", span(8, 0, 17, 0)}, NameCase{"8-20", span(8, 0, 20, 0)},
        NameCase{"20:00–08:00", span(20, 0, 8, 0)}, NameCase{"с 8 до 20", span(8, 0, 20, 0)},
        NameCase{"08.00-20.00", span(8, 0, 20, 0)},
        NameCase{"С 7:30 ДО 16:15", span(7, 30, 16, 15)}, NameCase{"  9 - 18 ", span(9, 0, 18, 0)},
        NameCase{"0-23.59", span(0, 0, 23, 59)},
        NameCase{"8-8", span(8, 0, 8, 0)}, // a day and a night
        NameCase{"Дневная", std::nullopt}, NameCase{"2 смена", std::nullopt},
        NameCase{"с 25 до 30", std::nullopt}, NameCase{"8-", std::nullopt},
        NameCase{"24-08", std::nullopt}, NameCase{"8.60-17", std::nullopt},
        NameCase{"8.5-17", std::nullopt}, NameCase{"108-20", std::nullopt},
        NameCase{"день 8-20", std::nullopt}, NameCase{"8-20 ночь", std::nullopt},
        NameCase{"8 20", std::nullopt}, NameCase{"с 8", std::nullopt}, NameCase{"", std::nullopt}));

} // namespace
