/*
 * Answers from the kept changes while both source and file version match; otherwise reads again,
 * keeping the result only if its version is settled.
 */
#include "kept_changes.h"

#include <utility>

std::shared_ptr<const DayChanges>
KeptChanges::of(const ScheduleStore& store, const ScheduleEntry& entry, const rasprec& schedule) {
    const Source source{store.directory(), entry.filename, entry.slot, schedule.modecount};
    if (kept && kept->source == source && kept->version == store.changesVersion(entry))
        return kept->changes;
    // Cleared before the read, so that a read that throws leaves nothing kept.
    kept.reset();
    VersionedChanges read = store.readVersionedChanges(entry, schedule);
    auto changes = std::make_shared<const DayChanges>(std::move(read.changes));
    // A file changed just now may change again unseen: it is read again at the next look.
    if (settled(read.version))
        kept = Kept{source, read.version, changes};
    return changes;
}

bool KeptChanges::settled(const std::optional<FileVersion>& version) const {
    if (!version)
        return true;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(version->changed));
    // A file time ahead of the clock gives a negative difference and counts as unsettled.
    return now() - changed > kClockStep;
}
