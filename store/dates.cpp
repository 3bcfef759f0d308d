/*
 * Turns calendar dates into the store's day count and back by way of std::chrono::sys_days. Here
 * toSysDays and fromSysDays alone apply the offset to kEpoch; encoding, decoding, weekdays and the
 * validity check build on them. EncodeDate and isValidStoredDate check what they are given, while
 * DecodeDate and DayOfWeek rely on a count that is already in range.
 */
#include "dates.h"

#include "store_error.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

using namespace std::chrono;

// Day 0 of the count: 31 December 1899 is 1, and earlier dates are negative.
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr sys_days kFirstDay = sys_days{year{kEarliestYear} / January / 1};
constexpr sys_days kLastDay = sys_days{year{kLatestYear} / December / 31};

} // namespace

std::string dateText(int year, int month, int day) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    return text;
}

std::string missingDateMessage(int year, int month, int day) {
    return "Даты " + dateText(year, month, day) + " не существует.";
}

// The month has to be 1 to 12, as nothing here checks it; February 2024 gives 29.
std::uint16_t MonthDays(std::uint16_t month, std::uint16_t year) {
    const auto last = std::chrono::year{year} / std::chrono::month{month} / std::chrono::last;
    return static_cast<std::uint16_t>(static_cast<unsigned>(last.day()));
}

TDateTime EncodeDate(int yearValue, int monthValue, int dayValue) {
    // Checked before the chrono types see them: those keep only the low byte of a month or day.
    if (!isWithinYears(yearValue) || monthValue < 1 || monthValue > 12 || dayValue < 1 ||
        dayValue > 31)
        throw StoreError(missingDateMessage(yearValue, monthValue, dayValue));
    const year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                              day{static_cast<unsigned>(dayValue)}};
    // 31 April passes the range check above and is refused here.
    if (!date.ok())
        throw StoreError(missingDateMessage(yearValue, monthValue, dayValue));
    return fromSysDays(sys_days{date});
}

sys_days toSysDays(TDateTime date) {
    // Rounds down, not towards zero: −1.5 becomes −2, which is 28 December 1899.
    return kEpoch + days{static_cast<long long>(std::floor(date))};
}

TDateTime fromSysDays(sys_days dayValue) {
    return static_cast<TDateTime>((dayValue - kEpoch).count());
}

DateParts DecodeDate(TDateTime date) {
    const year_month_day parts{toSysDays(date)};
    return {static_cast<std::uint16_t>(static_cast<int>(parts.year())),
            static_cast<std::uint16_t>(static_cast<unsigned>(parts.month())),
            static_cast<std::uint16_t>(static_cast<unsigned>(parts.day()))};
}

int DayOfWeek(TDateTime date) {
    // c_encoding counts from 0 for Sunday, hence the 1 added: day 0 of the count, a Saturday,
    // gives 7.
    return static_cast<int>(weekday{toSysDays(date)}.c_encoding()) + 1;
}

std::string dateText(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return dateText(parts.year, parts.month, parts.day);
}

year_month stepMonth(year_month month, int count) {
    // Adding months carries into the year: December 2026 and 1 give January 2027.
    return month + months{count};
}

std::array<YearMonth, 3> monthsAround(YearMonth middle) {
    const year_month chosen{year{middle.year}, month{static_cast<unsigned>(middle.month)}};
    std::array<YearMonth, 3> around;
    for (int step = -1; step <= 1; ++step) {
        const year_month shown = stepMonth(chosen, step);
        around[static_cast<std::size_t>(step + 1)] = {
            static_cast<int>(shown.year()), static_cast<int>(static_cast<unsigned>(shown.month()))};
    }
    return around;
}

bool isValidStoredDate(TDateTime date) {
    // The comparison with floor refuses a count with a fraction, such as 45000.5.
    return std::isfinite(date) && std::floor(date) == date && date >= fromSysDays(kFirstDay) &&
           date <= fromSysDays(kLastDay);
}

year_month_day systemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
           day{static_cast<unsigned>(local.tm_mday)};
}
