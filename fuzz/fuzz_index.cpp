// Any bytes read as 30 slots; writing them gives the first 3390 bytes, a short input padded
// with zeros, and reading that again is stable.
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
    const IndexSlots slots = ReadIndex({data, size});
    for (const raspslot& slot : slots) {
        check(slot.name.value().size() <= kScheduleNameBytes);
        check(slot.filename.value().size() <= kFileNameBytes);
        check(slot.name.text().size() <= kScheduleNameBytes);
    }
    const auto written = WriteIndex(slots);
    std::array<std::uint8_t, kIndexSize> expected{};
    std::copy(data, data + std::min(size, kIndexSize), expected.begin());
    check(written == expected);
    check(WriteIndex(ReadIndex(written)) == written);
    return 0;
}
