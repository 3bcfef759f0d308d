// Any bytes from a calendar server either read as a multistatus answer or are told as an answer
// that is not CalDAV; as calendar data they are the same as themselves.
#include "sync/calendar_data.h"
#include "sync/dav_xml.h"
#include "sync/sync_failure.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        for (const DavResponse& response : parseMultistatus(bytes))
            (void)response.href.size();
    } catch (const SyncError& error) {
        if (error.failure().kind != SyncFailureKind::NotCalDav)
            std::abort();
    }
    if (!sameCalendarData(bytes, bytes))
        std::abort();
    return 0;
}
