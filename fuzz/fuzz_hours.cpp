// Any bytes either read as hours that a schedule can keep or fail with a message that names the
// file; the format has one spelling for each line, so what was read writes back as the same bytes.
#include "store/working_times.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

// The first byte chooses the schedule's number of modes, 1 to 7; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto modecount = static_cast<std::uint16_t>(data[0] % kMaxModes + 1);
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    ScheduleHours hours;
    try {
        hours = readHoursFile(file, "rasp1.hrs", modecount);
    } catch (const DamagedHoursError& error) {
        check(std::string_view(error.what()).starts_with("Файл часов \"rasp1.hrs\" повреждён: "));
        return 0;
    }
    check(!hoursProblem(hours, modecount));
    const std::vector<std::uint8_t> written = writeHoursFile(hours);
    check(std::equal(written.begin(), written.end(), file.begin(), file.end()));
    check(readHoursFile(written, "rasp1.hrs", modecount) == hours);
    return 0;
}
