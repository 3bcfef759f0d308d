// Any bytes either read as a transfer file whose schedule keeps the store's limits, or give a
// Russian message; a schedule read writes back as a file that reads as the same schedule (name,
// record bytes, day changes and hours), and that file writes back as itself.
#include "importer/json_transfer.h"
#include "store/records.h"

#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TransferReading reading = readTransferJson(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!reading.ok()) {
        check(!reading.error.isEmpty());
        return 0;
    }
    check(!scheduleFault(reading.schedule.record));
    const QByteArray written = writeTransferJson(reading.schedule);
    const TransferReading again = readTransferJson(written);
    check(again.ok());
    check(again.schedule.name == reading.schedule.name);
    check(writeRasprec(again.schedule.record) == writeRasprec(reading.schedule.record));
    check(again.schedule.changes == reading.schedule.changes);
    check(again.schedule.hours == reading.schedule.hours);
    check(writeTransferJson(again.schedule) == written);
    return 0;
}
