/*
 * Rounds hours to whole minutes, then picks the form: no fraction, decimals when the minutes make
 * whole hundredths, otherwise hours and minutes.
 */
#include "hours_text.h"

#include <cmath>
#include <string_view>

namespace {

constexpr std::string_view kHoursUnit = " ч";
constexpr std::string_view kMinutesUnit = " мин";
constexpr long long kMinutesInHour = 60;
constexpr long long kHundredths = 100;

// The minutes of an hour as hundredths of it, when they make a whole number of them.
std::string decimalsOf(long long minutes) {
    const long long hundredths = minutes * kHundredths / kMinutesInHour;
    // Adding 100 keeps a leading zero: 3 minutes are 5 hundredths, 105, hence "05". 30 minutes
    // give "50", cut to "5".
    const std::string digits = std::to_string(hundredths + kHundredths).substr(1);
    return digits.back() == '0' ? digits.substr(0, 1) : digits;
}

} // namespace

std::string hoursText(double hours) {
    // Rounding the total first lets 7.999 hours become 480 minutes, a plain 8.
    const long long allMinutes = std::llround(hours * static_cast<double>(kMinutesInHour));
    const long long minutes = allMinutes % kMinutesInHour;
    std::string text = std::to_string(allMinutes / kMinutesInHour);
    if (minutes == 0)
        return text.append(kHoursUnit);
    if (minutes * kHundredths % kMinutesInHour == 0)
        return text.append(",").append(decimalsOf(minutes)).append(kHoursUnit);
    return text.append(kHoursUnit).append(" ").append(std::to_string(minutes)).append(kMinutesUnit);
}
