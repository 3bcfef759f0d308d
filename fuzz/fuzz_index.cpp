// Any bytes read as 30 slots; writing them gives the first 3390 bytes, a short input padded
// with zeros, and reading that again is stable.
#include "store/cp1251.h"
#include "store/records.h"

#include <algorithm>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IndexSlots slots = readIndex({data, size});
    for (const raspslot& slot : slots) {
        check(slot.name.value().size() <= kScheduleNameBytes);
        check(slot.filename.value().size() <= kFileNameBytes);
        // Every byte decodes to one character, which encodes back to one byte.
        check(toCp1251(slot.name.text()).size() == slot.name.value().size());
    }
    const auto written = writeIndex(slots);
    std::array<std::uint8_t, kIndexSize> expected{};
    std::copy(data, data + std::min(size, kIndexSize), expected.begin());
    check(written == expected);
    check(writeIndex(readIndex(written)) == written);
    return 0;
}
