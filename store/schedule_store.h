#pragma once

#include "day_changes.h"
#include "file_version.h"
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
class WritableFile;

// One used slot of the index: what the programs' lists need of it.
struct ScheduleEntry {
    std::string name; // UTF-8
    std::string filename;
    std::uint16_t slot = 0; // 1 to 30
};

// A schedule's day changes and the version of the file they were read from; none, no file.
struct VersionedChanges {
    DayChanges changes;
    std::optional<FileVersion> version;
};

// The name of slot N's schedule file: "rasp" + N + ".skd".
std::string scheduleFileName(int slot);
// The name of slot N's changes file: "rasp" + N + ".chg" (changes_file.h).
std::string changesFileName(int slot);

// The longest run of days that one range change sets: a year's leave at most.
inline constexpr int kMaxChangeRangeDays = 366;

// What a change of a schedule's days does with a damaged changes file: refuses it (throwing
// DamagedChangesError, so that the user can be asked), or replaces it once the user agreed. One
// to mend by hand (ChangesRepair::ByHand) is refused either way.
enum class DamagedChanges { Refuse, Replace };

using ShowMessage = std::function<void(const std::string&)>;

// The schedule store in one folder (the working directory of the programs): the index
// "rasps.skd" and one file "raspN.skd" per used slot N. Every open is exclusive and lasts for one
// whole-file read or write, except that a change of the index holds it from its check to its
// write; a file that another program holds fails at once, or is waited for up to busyWait.
// Failures throw StoreError.
//
// Its parts:
// - the index check that every program runs first: CheckIndexFile;
// - the list: HasFreeSlot, loadUsedSlots;
// - adding and deleting a schedule: AddSchedule, freeSlot;
// - one schedule file: readSchedule, writeSchedule;
// - a schedule's day changes: readChanges, setDayChange, setDayChanges;
// - names and colours: renameSchedule, renameMode, recolorMode.
//
// Every change of a schedule's days or modes holds the folder's change lock (flock on the folder
// itself, which stays the same file across the renames that put new files in place, and which the
// kernel releases when its holder dies) from reading to the rename of the new file, so that two
// programs never lose each other's change. A second program waits for it up to about a second,
// then gets a "busy" message.
class ScheduleStore {
public:
    explicit ScheduleStore(std::filesystem::path directory,
                           std::chrono::milliseconds busyWait = std::chrono::milliseconds::zero());
    virtual ~ScheduleStore() = default;
    ScheduleStore(const ScheduleStore&) = default;
    ScheduleStore& operator=(const ScheduleStore&) = default;

    // Creates the index on the first run (with kFirstRunMessage), frees the used slots whose
    // file is missing (one message each, in slot order) and removes what a killed save left.
    // The index is written only when that changed it; an index that may only be read is checked
    // all the same, and a change that cannot be written is told with the others.
    void CheckIndexFile(const ShowMessage& showMessage) const;
    bool HasFreeSlot() const;
    // The used slots, in slot order.
    std::vector<ScheduleEntry> loadUsedSlots() const;

    // A new schedule, all or nothing: checks the index (as CheckIndexFile, with its messages),
    // takes the lowest free slot for the name (cut to 100 bytes), puts the schedule file in place
    // whole, and only then writes the claimed slot. The index is held throughout, so that no
    // other program sees the slot half made. On a failure the slot stays free and no part of the
    // file is left. nullopt when no slot is free; then nothing is written. Day changes given
    // (an imported schedule's) are put in place with the schedule file, before the index.
    std::optional<ScheduleEntry> AddSchedule(std::string_view name, const rasprec& record,
                                             const ShowMessage& showMessage,
                                             const DayChanges& changes = {}) const;
    // Deletes the entry's changes file and schedule file, then clears the slot's used byte, with
    // the index held throughout. When the file cannot be deleted the slot stays and the failure is
    // thrown. An entry whose stored file name is not its slot's own has its slot cleared and no
    // file touched.
    void freeSlot(const ScheduleEntry& entry) const;

    rasprec readSchedule(const ScheduleEntry& entry) const;
    // Puts a file with the record in place of the entry's schedule file, whole.
    void writeSchedule(const ScheduleEntry& entry, const rasprec& record) const;

    // The schedule's day changes; none when it has no changes file. A damaged file throws
    // DamagedChangesError (the schedule is then shown without changes). The schedule is the one
    // read from the entry's file: it gives the highest mode number.
    DayChanges readChanges(const ScheduleEntry& entry, const rasprec& schedule) const;
    // As readChanges, with the version of the file read (nullopt: none), for a reader that keeps
    // the changes while changesVersion stays the same.
    VersionedChanges readVersionedChanges(const ScheduleEntry& entry,
                                          const rasprec& schedule) const;
    std::optional<FileVersion> changesVersion(const ScheduleEntry& entry) const;
    // Gives one date another mode (1 to modecount, or kNoMode), or back to the cycle when mode is
    // nullopt; returns the schedule's changes as now stored. The file goes when the last change
    // does, so that a schedule without changes has no file.
    DayChanges setDayChange(const ScheduleEntry& entry, TDateTime date,
                            std::optional<std::uint16_t> mode,
                            DamagedChanges damaged = DamagedChanges::Refuse) const;
    // As setDayChange for every date from first to last, both included: first <= last, at most
    // kMaxChangeRangeDays days, both in years 1 to 9999.
    DayChanges setDayChanges(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                             std::optional<std::uint16_t> mode,
                             DamagedChanges damaged = DamagedChanges::Refuse) const;

    // Rewrites the name of the entry's slot in the index in place (Windows-1251, cut to 100
    // bytes, control characters as spaces); every other byte of the index stays. Returns the
    // entry with the name as stored.
    ScheduleEntry renameSchedule(const ScheduleEntry& entry, std::string_view name) const;
    // Mode 1 to modecount of the entry's schedule: its name (cut to 50 bytes, control characters
    // as spaces) or its colour. The schedule file is put in place whole, with only that mode's
    // bytes changed: a rename sets the length and the bytes up to it, a recolour the 4 colour
    // bytes; the bytes after a name's length stay as read. Returns the schedule as now stored.
    rasprec renameMode(const ScheduleEntry& entry, int mode, std::string_view name) const;
    rasprec recolorMode(const ScheduleEntry& entry, int mode, std::uint32_t color) const;

    std::filesystem::path indexPath() const;
    const std::filesystem::path& directory() const { return dir; }

protected:
    // Every write and every deletion of a store file passes here: a test puts a failing disk in
    // their place.
    virtual void writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const;
    virtual bool deleteFile(const std::filesystem::path& path) const;

private:
    // The index, created on the first run, held and checked.
    ExclusiveFile openCheckedIndex(const ShowMessage& showMessage, IndexSlots& slots,
                                   bool forChange) const;
    void checkHeldIndex(ExclusiveFile& file, const ShowMessage& showMessage,
                        IndexSlots& slots) const;
    // The path of the entry's file; nullopt when the stored name is not the slot's own.
    std::optional<std::filesystem::path> ownPath(const ScheduleEntry& entry) const;
    // As ownPath, but a stored name that is not the slot's own is thrown.
    std::filesystem::path schedulePath(const ScheduleEntry& entry) const;
    // The entry's changes file beside its schedule file; a stored name that is not the slot's own
    // is thrown.
    std::filesystem::path changesPath(const ScheduleEntry& entry) const;
    // Under the folder's change lock.
    void deleteChangesFile(const ScheduleEntry& entry) const;
    // What a change starts from, under the folder's change lock.
    DayChanges changesToChange(const ScheduleEntry& entry, const rasprec& schedule,
                               DamagedChanges damaged) const;
    // The changes put in place whole; no changes, no file.
    void writeChanges(const std::filesystem::path& path, const DayChanges& changes) const;
    // The entry's schedule file rewritten with one mode's bytes changed by the patch.
    rasprec rewriteMode(const ScheduleEntry& entry, int mode,
                        const std::function<void(std::span<std::uint8_t>)>& patch) const;
    void removeLeftoverChangesTemporaries() const;
    IndexSlots readIndexFrom(ExclusiveFile& file) const;
    void writeIndexTo(ExclusiveFile& file, const IndexSlots& slots) const;

    std::filesystem::path dir;
    std::chrono::milliseconds busyWait;
};
