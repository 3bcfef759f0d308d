#include "working_time_name.h"

#include "records.h"

#include <regex>
#include <string>

namespace {

constexpr int kHoursInDay = 24;
constexpr int kMinutesInHour = 60;
// The UTF-8 of a mode's name: three bytes at most for each of its Windows-1251 characters. The
// matcher recurses once a character, so a longer text is never given to it.
constexpr std::size_t kLongestName = 3 * kModeNameBytes;

const std::regex& spanPattern() {
    // A time of day: its hours, and its minutes after a dot or a colon.
    const std::string time = R"((\d{1,2})(?:[.:](\d{2}))?)";
    // "с" before the span; between its times a hyphen, an en dash or "до".
    static const std::regex span(R"(^\s*(?:(?:с|С)\s*)?)" + time + R"(\s*(?:-|–|до|До|ДО)\s*)" +
                                 time + R"(\s*$)");
    return span;
}

std::optional<int> timeOfDay(const std::csub_match& hours, const std::csub_match& minutes) {
    const int hour = std::stoi(hours.str());
    const int minute = minutes.matched ? std::stoi(minutes.str()) : 0;
    if (hour >= kHoursInDay || minute >= kMinutesInHour)
        return std::nullopt;
    return hour * kMinutesInHour + minute;
}

} // namespace

std::optional<WorkingTime> workingTimeInName(std::string_view name) {
    std::cmatch parts;
    if (name.size() > kLongestName ||
        !std::regex_match(name.data(), name.data() + name.size(), parts, spanPattern()))
        return std::nullopt;
    const std::optional<int> start = timeOfDay(parts[1], parts[2]);
    const std::optional<int> end = timeOfDay(parts[3], parts[4]);
    if (!start || !end)
        return std::nullopt;
    return WorkingTime{.start = *start, .end = *end};
}
