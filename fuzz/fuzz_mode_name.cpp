// Any bytes of a mode's name either read as no span or as two times of the day and no break; the
// span written back in its plainest form ("8:05-20:00") reads as the same working time.
#include "store/working_time_name.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::string plainTime(int minutes) {
    const std::string minuteDigits = std::to_string(minutes % 60 + 100).substr(1);
    return std::to_string(minutes / 60) + ":" + minuteDigits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::optional<WorkingTime> time = workingTimeInName(name);
    if (!time)
        return 0;
    check(time->start >= 0 && time->start < 24 * 60);
    check(time->end >= 0 && time->end < 24 * 60);
    check(time->breakMinutes == 0);
    check(workingTimeInName(plainTime(time->start) + "-" + plainTime(time->end)) == time);
    return 0;
}
