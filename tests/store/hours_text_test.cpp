#include "store/hours_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HoursText, WholeHoursPlainDecimalsWithACommaAndMinutesWhereDecimalsWouldNotEnd) {
    struct Case {
        double hours;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 ч"},
        {504, "504 ч"},
        {171.5, "171,5 ч"},
        {7.25, "7,25 ч"},
        {7.75, "7,75 ч"},
        {0.05, "0,05 ч"}, // three minutes
        {12.1, "12,1 ч"}, // six minutes, written once
        {7 + 20.0 / 60, "7 ч 20 мин"},
        {1.0 / 60, "0 ч 1 мин"},
        {8759 + 59.0 / 60, "8759 ч 59 мин"},
        {11.999999, "12 ч"}, // sums of minutes that floating point left a little short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(hoursText(c.hours), c.text);
    }
}

} // namespace
