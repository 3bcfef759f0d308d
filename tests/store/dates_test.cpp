/*
 * Pins the calendar arithmetic that the store builds on: dates are whole day counts held in
 * doubles, with day 0 at 30 December 1899 and years running from 1 to 9999. Tables of known dates
 * check encoding, weekdays, month lengths and texts, while a sweep checks that decoding and
 * encoding undo each other. Refusals must carry the text of missingDateMessage, which has a test
 * of its own. Stepping by months is the exception to the year range and may leave it.
 */
#include "store/dates.h"
#include "store/store_error.h"

#include <gtest/gtest.h>

TEST(Dates, MonthDaysFollowsTheGregorianCalendar) {
    struct Case {
        std::uint16_t month, year, days;
    };
    // Years divisible by 100 are leap only when 400 divides them too: 2000 and 1600 give February
    // 29 days, 1900 and 2100 give it 28.
    for (const Case c :
         {Case{2, 1900, 28}, Case{2, 2000, 29}, Case{2, 2008, 29}, Case{2, 2009, 28},
          Case{2, 2100, 28}, Case{2, 1600, 29}, Case{1, 2009, 31}, Case{4, 2009, 30},
          Case{7, 2009, 31}, Case{8, 2009, 31}, Case{9, 2009, 30}, Case{12, 9999, 31}})
        EXPECT_EQ(MonthDays(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(Dates, EncodeDateGivesDaysSinceTheEpoch) {
    struct Case {
        int year, month, day;
        double count;
    };
    // 1 January 1900 is 2 because 31 December 1899 is 1. Dates before day 0 count downwards, to
    // -693593 for the first day of year 1.
    for (const Case c : {Case{1899, 12, 30, 0}, Case{1899, 12, 29, -1}, Case{1900, 1, 1, 2},
                         Case{2008, 1, 1, 39448}, Case{2000, 2, 29, 36585}, Case{1, 1, 1, -693593},
                         Case{9999, 12, 31, 2958465}})
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.count)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Dates, EncodeDateRefusesDaysThatDoNotExist) {
    struct Case {
        int year, month, day;
    };
    // 257 and -255 would both turn into 1 if narrowed to eight bits, so the range must be checked
    // on the full int.
    for (const Case c : {Case{0, 12, 31}, Case{10000, 1, 1}, Case{-1, 1, 1}, Case{1900, 2, 29},
                         Case{2100, 2, 29}, Case{2009, 2, 29}, Case{2009, 4, 31}, Case{2009, 0, 1},
                         Case{2009, 13, 1}, Case{2009, 1, 0}, Case{2009, 1, 32}, Case{2009, 1, 257},
                         Case{2009, 257, 1}, Case{2009, -11, 1}, Case{2009, 1, -255}}) {
        try {
            EncodeDate(c.year, c.month, c.day);
            ADD_FAILURE() << "encoded " << c.year << "-" << c.month << "-" << c.day;
        } catch (const StoreError& error) {
            EXPECT_EQ(error.what(), missingDateMessage(c.year, c.month, c.day));
        }
    }
}

TEST(Dates, DecodeDateInvertsEncodeDateOverTheWholeRange) {
    // A step of 997 days lands on varying days and months. Its last sample is 2958418, 47 days
    // short of the end, so the final day is checked separately below.
    for (double count = -693593; count <= 2958465; count += 997) {
        const DateParts parts = DecodeDate(count);
        ASSERT_EQ(EncodeDate(parts.year, parts.month, parts.day), count);
    }
    const DateParts last = DecodeDate(2958465);
    EXPECT_EQ(last.year, 9999);
    EXPECT_EQ(last.month, 12);
    EXPECT_EQ(last.day, 31);
    const DateParts leap = DecodeDate(36585);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
}

TEST(Dates, DayOfWeekCountsFromSunday) {
    struct Case {
        double date;
        int weekday;
    };
    // The remainder by 7 gives the weekday, with 0 standing for 7, Saturday: 39448 leaves 3, a
    // Tuesday. Negative counts need a remainder that is not negative, so -1 gives 6.
    for (const Case c :
         {Case{0, 7}, Case{-1, 6}, Case{1, 1}, Case{39448, 3}, Case{EncodeDate(2010, 5, 1), 7},
          Case{EncodeDate(1, 1, 1), 2}, Case{EncodeDate(9999, 12, 31), 6}})
        EXPECT_EQ(DayOfWeek(c.date), c.weekday) << c.date;
}

TEST(Dates, MissingDateIsNamedInTheMessage) {
    EXPECT_EQ(missingDateMessage(2100, 2, 29), "Даты 29.02.2100 не существует.");
    EXPECT_EQ(missingDateMessage(0, 12, 1), "Даты 01.12.0000 не существует.");
}

// Day and month in two digits, the year in four, for a stored day count and for the parts alike.
TEST(Dates, DateTextIsDayMonthAndFourDigitYear) {
    struct Case {
        int year, month, day;
        const char* text;
    };
    for (const Case c : {Case{1, 1, 1, "01.01.0001"}, Case{987, 3, 5, "05.03.0987"},
                         Case{2027, 1, 14, "14.01.2027"}, Case{9999, 12, 31, "31.12.9999"}}) {
        EXPECT_EQ(dateText(c.year, c.month, c.day), c.text);
        // The overload for a day count must agree with the one for parts.
        EXPECT_EQ(dateText(EncodeDate(c.year, c.month, c.day)), c.text);
    }
}

TEST(Dates, MonthStepsCrossYearEndsAndMayLeaveTheYearRange) {
    using namespace std::chrono;
    struct Case {
        year_month from;
        int step;
        year_month to;
    };
    // The last two steps reach years 0 and 10000, which EncodeDate refuses; stepMonth neither
    // clamps nor throws there.
    for (const Case c : {Case{year{2010} / May, 1, year{2010} / June},
                         Case{year{2010} / May, -1, year{2010} / April},
                         Case{year{2010} / December, 1, year{2011} / January},
                         Case{year{2010} / January, -1, year{2009} / December},
                         Case{year{1} / January, -1, year{0} / December},
                         Case{year{9999} / December, 1, year{10000} / January}})
        EXPECT_EQ(stepMonth(c.from, c.step), c.to)
            << static_cast<int>(c.from.year()) << "-" << static_cast<unsigned>(c.from.month());
}
