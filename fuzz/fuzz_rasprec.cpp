// Any bytes either read as a schedule within the format's limits or fail with StoreError;
// what was read writes back as the same bytes, apart from the fillers, which are written as 0.
#include "store/cp1251.h"
#include "store/records.h"
#include "store/store_error.h"

#include <algorithm>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkLimits(const rasprec& record) {
    check(isValidStoredDate(record.startdate));
    check(record.cyclelen >= 1 && record.cyclelen <= kMaxCycleLength);
    check(record.modecount >= 1 && record.modecount <= kMaxModes);
    for (std::size_t day = 0; day < record.cyclelen; ++day)
        check(record.cycle[day] >= 1 && record.cycle[day] <= record.modecount);
    for (std::size_t mode = 0; mode < record.modecount; ++mode) {
        check(record.modes[mode].name.value().size() <= kModeNameBytes);
        check(toCp1251(record.modes[mode].name.text()).size() ==
              record.modes[mode].name.value().size());
    }
}

std::array<std::uint8_t, kRasprecSize> withFillersCleared(const std::uint8_t* data) {
    std::array<std::uint8_t, kRasprecSize> bytes;
    std::copy(data, data + kRasprecSize, bytes.begin());
    bytes[42] = bytes[43] = bytes[438] = bytes[439] = 0;
    for (std::size_t mode = 0; mode < kMaxModes; ++mode)
        bytes[44 + mode * kRezhrecSize + 51] = 0;
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rasprec record;
    try {
        record = readRasprec({data, size}, "rasp1.skd");
    } catch (const StoreError&) {
        return 0;
    }
    checkLimits(record);
    const auto written = writeRasprec(record);
    check(written == withFillersCleared(data));
    check(writeRasprec(readRasprec(written, "rasp1.skd")) == written);
    return 0;
}
