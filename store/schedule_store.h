#pragma once

#include "records.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ExclusiveFile;

// One used slot of the index: what the programs' lists need of it.
struct ScheduleEntry {
    std::string name; // UTF-8
    std::string filename;
    std::uint16_t slot = 0; // 1 to 30
};

// The name of slot N's schedule file: "rasp" + N + ".skd".
std::string scheduleFileName(int slot);

using ShowMessage = std::function<void(const std::string&)>;

// The schedule store in one folder (the working directory of the programs): the index
// "rasps.skd" and one file per used slot. Every open is exclusive and lasts for one whole-file
// read or write. Failures throw StoreError.
class ScheduleStore {
public:
    explicit ScheduleStore(std::filesystem::path directory);

    // Creates the index on the first run (with kFirstRunMessage) and frees the used slots whose
    // file is missing (one message each, in slot order); always rewrites the index.
    void CheckIndexFile(const ShowMessage& showMessage) const;
    bool HasFreeSlot() const;
    // The used slots, in slot order.
    std::vector<ScheduleEntry> loadUsedSlots() const;
    // Claims the lowest free slot for the name (cut to 100 bytes); nullopt when none is free,
    // and then nothing is written.
    std::optional<ScheduleEntry> claimSlot(std::string_view name) const;
    // Deletes the entry's schedule file (its result ignored), then clears the slot's used byte.
    void freeSlot(const ScheduleEntry& entry) const;

    rasprec readSchedule(const ScheduleEntry& entry) const;
    // Creates (or empties and replaces) the entry's schedule file and writes the record.
    void writeSchedule(const ScheduleEntry& entry, const rasprec& record) const;

    std::filesystem::path indexPath() const;
    const std::filesystem::path& directory() const { return dir; }

private:
    // The path of the entry's file; throws when the stored name is not the slot's own.
    std::filesystem::path schedulePath(const ScheduleEntry& entry) const;
    IndexSlots readIndexFrom(ExclusiveFile& file) const;

    std::filesystem::path dir;
};
