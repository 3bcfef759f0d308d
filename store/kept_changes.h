#pragma once

#include "day_changes.h"
#include "file_version.h"
#include "schedule_store.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The day changes of the schedule a window shows, read once and kept while their file stays the
// same version: a month step looks at the file (one lstat) instead of reading it again, and reads
// it again as soon as another program has written it.
class KeptChanges {
public:
    // A file changed less than this before a look may change again with the same size and
    // times (file systems keep times in steps of up to 2 s), so it is read again at the next.
    static constexpr std::chrono::seconds kClockStep{3};

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    explicit KeptChanges(Clock clock = std::chrono::system_clock::now) : now(std::move(clock)) {}

    // The entry's changes as its file holds them now; throws as ScheduleStore::readChanges, and
    // then keeps nothing.
    std::shared_ptr<const DayChanges> of(const ScheduleStore& store, const ScheduleEntry& entry,
                                         const rasprec& schedule);

private:
    // What the changes were read for: the reader checked their modes against modecount.
    struct Source {
        std::filesystem::path directory;
        std::string filename;
        std::uint16_t slot = 0;
        std::uint16_t modecount = 0;

        friend bool operator==(const Source&, const Source&) = default;
    };
    struct Kept {
        Source source;
        std::optional<FileVersion> version; // nullopt: the schedule had no changes file
        std::shared_ptr<const DayChanges> changes;
    };

    bool settled(const std::optional<FileVersion>& version) const;

    Clock now;
    std::optional<Kept> kept;
};
