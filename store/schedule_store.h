#pragma once

#include "records.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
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
// "rasps.skd" and one file "raspN.skd" per used slot N. Every open is exclusive and lasts for one
// whole-file read or write; a file that another program holds fails at once, or is waited for
// up to busyWait. Failures throw StoreError.
//
// Its parts:
// - the index check that every program runs first: CheckIndexFile;
// - the list: HasFreeSlot, loadUsedSlots;
// - adding and deleting a schedule: AddSchedule, freeSlot;
// - one schedule file: readSchedule, writeSchedule.
class ScheduleStore {
public:
    explicit ScheduleStore(std::filesystem::path directory,
                           std::chrono::milliseconds busyWait = std::chrono::milliseconds::zero());
    virtual ~ScheduleStore() = default;
    ScheduleStore(const ScheduleStore&) = default;
    ScheduleStore& operator=(const ScheduleStore&) = default;

    // Creates the index on the first run (with kFirstRunMessage) and frees the used slots whose
    // file is missing (one message each, in slot order); always rewrites the index.
    void CheckIndexFile(const ShowMessage& showMessage) const;
    bool HasFreeSlot() const;
    // The used slots, in slot order.
    std::vector<ScheduleEntry> loadUsedSlots() const;

    // A new schedule: checks the index (CheckIndexFile, with its messages), claims the lowest
    // free slot for the name (cut to 100 bytes) and writes the schedule file. When the file
    // cannot be written, the slot is given back and the failure thrown. nullopt when no slot is
    // free; then nothing is written.
    std::optional<ScheduleEntry> AddSchedule(std::string_view name, const rasprec& record,
                                             const ShowMessage& showMessage) const;
    // Deletes the entry's schedule file (its result ignored), then clears the slot's used byte.
    void freeSlot(const ScheduleEntry& entry) const;

    rasprec readSchedule(const ScheduleEntry& entry) const;
    // Creates (or empties and replaces) the entry's schedule file and writes the record.
    void writeSchedule(const ScheduleEntry& entry, const rasprec& record) const;

    std::filesystem::path indexPath() const;
    const std::filesystem::path& directory() const { return dir; }

protected:
    // Every write of a store file passes here: a test puts a failing disk in its place.
    virtual void writeFile(ExclusiveFile& file, std::span<const std::uint8_t> bytes) const;

private:
    std::optional<ScheduleEntry> claimSlot(std::string_view name) const;
    void writeOrGiveBack(const ScheduleEntry& entry, const rasprec& record) const;
    void giveBack(const ScheduleEntry& entry) const;
    void clearUsed(ExclusiveFile& indexFile, const ScheduleEntry& entry) const;
    // The path of the entry's file; throws when the stored name is not the slot's own.
    std::filesystem::path schedulePath(const ScheduleEntry& entry) const;
    IndexSlots readIndexFrom(ExclusiveFile& file) const;
    void writeIndexTo(ExclusiveFile& file, const IndexSlots& slots) const;

    std::filesystem::path dir;
    std::chrono::milliseconds busyWait;
};
