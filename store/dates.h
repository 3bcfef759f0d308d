#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The day count of the store's files: days since 30 December 1899 as a double, whole days only.
using TDateTime = double;

// The message for a date that the calendar does not have, naming it.
std::string missingDateMessage(int year, int month, int day);

// A date, one that exists or not, in the form that messages and date fields show: 14.01.2027.
std::string dateText(int year, int month, int day);
std::string dateText(TDateTime date);
// The same form in the letters of date patterns, for date fields that take a pattern.
inline constexpr std::string_view kDatePattern = "dd.MM.yyyy";

// The years that dates may have.
inline constexpr int kEarliestYear = 1;
inline constexpr int kLatestYear = 9999;
constexpr bool isWithinYears(int year) {
    return year >= kEarliestYear && year <= kLatestYear;
}

struct DateParts {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
};

// Days of a month in the Gregorian calendar (February 1900 and 2100 have 28).
std::uint16_t MonthDays(std::uint16_t month, std::uint16_t year);

// Years 1 to 9999 and only days that exist; otherwise throws StoreError(missingDateMessage).
TDateTime EncodeDate(int year, int month, int day);
// The calendar day of a whole day count inside years 1 to 9999.
DateParts DecodeDate(TDateTime date);
// 1 = Sunday to 7 = Saturday.
int DayOfWeek(TDateTime date);

// The month that lies the given number of months after (before, when negative) the given one,
// across year ends. The year may leave 1 to 9999: EncodeDate refuses such a month, and a spinner
// keeps its year within its range.
std::chrono::year_month stepMonth(std::chrono::year_month month, int months);

// A month of the calendar. The month before the first or after the last may lie outside years
// 1 to 9999; EncodeDate refuses it.
struct YearMonth {
    int year = 1;
    int month = 1; // 1 = January

    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

// The month before, the month and the month after, across year ends.
std::array<YearMonth, 3> monthsAround(YearMonth middle);

// True when the value is a whole day count from 1 January 1 to 31 December 9999.
bool isValidStoredDate(TDateTime date);

std::chrono::sys_days toSysDays(TDateTime date);
TDateTime fromSysDays(std::chrono::sys_days day);

// Today's date comes through a seam so that windows can be tested on a fixed day.
using TodayFunction = std::function<std::chrono::year_month_day()>;
// The user's local day, not UTC's.
std::chrono::year_month_day systemToday();
