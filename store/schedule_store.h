#pragma once

#include "day_changes.h"
#include "file_access.h"
#include "file_version.h"
#include "records.h"
#include "store_error.h"
#include "working_times.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One used slot of the index: what the programs' lists need of it, and what a write through it
// checks, so that it lands only on the schedule that the user sees.
struct ScheduleEntry {
    std::string name; // UTF-8
    std::string filename;
    std::uint16_t slot = 0; // 1 to 30
    // The schedule file's bytes as last read through this entry (readShownSchedule); empty until
    // then: a list shows its schedules by their names alone.
    std::vector<std::uint8_t> contents{};
};

// A write named a schedule that its slot no longer holds as read: another program deleted,
// replaced, renamed or rewrote it since. Nothing was written.
class StaleEntryError : public StoreError {
public:
    explicit StaleEntryError(std::string_view scheduleName);
};

// A compare-and-set found its target no longer as the change that it takes back or makes again
// left it: another program changed it since. Nothing was written.
class ChangedMeanwhileError : public StoreError {
public:
    explicit ChangedMeanwhileError(std::string_view scheduleName);
    // A target outside every schedule: a setting.
    ChangedMeanwhileError();
};

// What a change of a run of days did: the changes that the run held before it, in date order, and
// the schedule's changes as now stored.
struct MarkedDays {
    std::vector<DayChange> before;
    DayChanges changes;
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
// The name of slot N's hours file: "rasp" + N + ".hrs" (working_times.h).
std::string hoursFileName(int slot);
// The name under which a deletion sets a schedule's file aside: its name + ".del".
std::string setAsideFileName(std::string_view fileName);
// The name under which a schedule written back stages one of its files: its name + ".new".
std::string stagedFileName(std::string_view fileName);

// The longest run of days that one range change sets: a year's leave at most.
inline constexpr int kMaxChangeRangeDays = 366;

// Why the days from first to last, both included, cannot be changed at once: not both whole days
// in years 1 to 9999, the first after the last, or more than kMaxChangeRangeDays of them. nullopt
// when they can.
std::optional<std::string> dayRunProblem(TDateTime first, TDateTime last);

// What a change of a schedule's days does with a damaged changes file: refuses it (throwing
// DamagedChangesError, so that the user can be asked), or replaces it once the user agreed. One
// to mend by hand (ChangesRepair::ByHand) is refused either way.
enum class DamagedChanges { Refuse, Replace };
// The same for a damaged hours file.
enum class DamagedHours { Refuse, Replace };

using ShowMessage = std::function<void(const std::string&)>;

// The schedule store in one folder (the working directory of the programs): the index
// "rasps.skd" and one file "raspN.skd" per used slot N. Every open is exclusive and lasts for one
// whole-file read or write, except that a change of the index holds it from its check to its
// write. A file that another program holds is waited for: by a read up to busyWait, by every
// write up to the folder's change lock's wait (or busyWait, when longer); then it fails.
// Failures throw StoreError.
//
// Its parts:
// - the index check that every program runs first: CheckIndexFile;
// - the list: HasFreeSlot, loadUsedSlots;
// - adding, copying and deleting a schedule: AddSchedule, copySchedule, freeSlot;
// - one schedule file: readSchedule, readShownSchedule, writeSchedule;
// - a schedule written back whole with its side files: replaceSchedule, shiftCycle;
// - a schedule's day changes: readChanges, setDayChange, setDayChanges, markDays;
// - compare-and-set, for taking a change back: swapDayChanges, swapWorkingTime;
// - names and colours: renameSchedule, renameMode, recolorMode.
//
// Every change of a schedule's days or modes holds the index and the folder's change lock (flock
// on the folder itself, which stays the same file across the renames that put new files in place,
// and which the kernel releases when its holder dies) from reading to the rename of the new file,
// so that two programs never lose each other's change. A second program waits for it up to about
// a second, then gets a "busy" message.
//
// Every write that names an entry (deletion, day changes, renames, recolours) first checks, under
// those locks, that the slot still holds it: used, under its name and file, and with the file's
// bytes as the entry read them. Otherwise it throws StaleEntryError and writes nothing.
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
    // file is left. nullopt when no slot is free; then nothing is written. Day changes and hours
    // given (an imported schedule's) are put in place with the schedule file, before the index.
    std::optional<ScheduleEntry> AddSchedule(std::string_view name, const rasprec& record,
                                             const ShowMessage& showMessage,
                                             const DayChanges& changes = {},
                                             const ScheduleHours& hours = {}) const;
    // A copy of the entry's schedule with its day changes and hours, under the name, into the
    // lowest free slot, all or nothing as AddSchedule. The entry is checked as a write checks it,
    // and a damaged side file is thrown with nothing written. nullopt when no slot is free.
    std::optional<ScheduleEntry> copySchedule(const ScheduleEntry& entry, std::string_view name,
                                              const ShowMessage& showMessage) const;
    // One brigade of a rota: its name, and by how many days its cycle lies later than the rota's.
    struct Brigade {
        std::string name;
        int shiftDays = 0;
    };
    // A schedule for each brigade: the entry's rota with its cycle moved by the brigade's days and
    // its hours, without its day changes, which are the swaps of the people who follow it. All or
    // nothing into the lowest free slots, in the order given, as AddSchedule adds one; nullopt,
    // with nothing written, when fewer slots are free than brigades are given. A start outside
    // years 1 to 9999 is refused with nothing written.
    std::optional<std::vector<ScheduleEntry>> addBrigades(const ScheduleEntry& entry,
                                                          std::span<const Brigade> brigades,
                                                          const ShowMessage& showMessage) const;
    // Deletes the schedule, all or nothing: sets its schedule file and its side files aside (a
    // file that may not be removed stops it there, with everything put back), clears the slot's
    // used byte, then removes the set-aside files; the index is held throughout. A kill after a
    // file was set aside leaves a deletion that the next check finishes. An entry whose stored
    // file name is not its slot's own has its slot cleared and no file touched.
    void freeSlot(const ScheduleEntry& entry) const;

    rasprec readSchedule(const ScheduleEntry& entry) const;
    // As readSchedule, for a program that shows the schedule: the entry keeps the bytes read.
    rasprec readShownSchedule(ScheduleEntry& entry) const;
    // Puts a file with the record in place of the entry's schedule file, whole.
    void writeSchedule(const ScheduleEntry& entry, const rasprec& record) const;
    // Writes the schedule back into the entry's own slot with its day changes and hours, all or
    // nothing, under the same locks and checks as a day change; the index stays as it was. No
    // changes and default hours leave no side file. A kill in the middle leaves the old schedule
    // or the new one whole once the next check or write has run. Returns the schedule as now
    // stored, and the entry keeps its new bytes.
    rasprec replaceSchedule(ScheduleEntry& entry, const rasprec& record, const DayChanges& changes,
                            const ScheduleHours& hours) const;
    // As replaceSchedule, with the day changes and hours as their files hold them under the locks,
    // not as they were read, so that a day or a working time that another program changed
    // meanwhile stays. Modes 1 to keptModes are the same modes as before; the changes of the
    // others are made as removed says (changesOfKeptModes) and their working times go. With
    // every stored mode kept the side files are left as they are; otherwise a damaged one is
    // thrown with nothing written.
    rasprec writeBackSchedule(ScheduleEntry& entry, const rasprec& record, int keptModes,
                              RemovedModeDays removed) const;
    // Moves the cycle by the days, later when positive: the start date moves and the day changes
    // stay on their dates. A start outside years 1 to 9999 is refused with nothing written.
    // Returns the schedule as now stored, and the entry keeps its new bytes.
    rasprec shiftCycle(ScheduleEntry& entry, int days) const;

    // The schedule's day changes; none when it has no changes file. A damaged file throws
    // DamagedChangesError (the schedule is then shown without changes). The schedule is the one
    // read from the entry's file: it gives the highest mode number.
    DayChanges readChanges(const ScheduleEntry& entry, const rasprec& schedule) const;
    // As readChanges, keeping only the changes from first to last (readChangesFileBetween): the
    // whole file is still checked.
    DayChanges readChangesBetween(const ScheduleEntry& entry, const rasprec& schedule,
                                  TDateTime first, TDateTime last) const;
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
    // Marks one date as the absence instead of a mode, as setDayChange does otherwise.
    DayChanges setDayChange(const ScheduleEntry& entry, TDateTime date, Absence absence,
                            DamagedChanges damaged = DamagedChanges::Refuse) const;
    // As setDayChange for every date from first to last, both included; a run that dayRunProblem
    // refuses throws its message.
    DayChanges setDayChanges(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                             std::optional<std::uint16_t> mode,
                             DamagedChanges damaged = DamagedChanges::Refuse) const;
    DayChanges setDayChanges(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                             Absence absence,
                             DamagedChanges damaged = DamagedChanges::Refuse) const;
    // As setDayChanges with whichever of a mode, an absence or the cycle the mark gives, telling
    // also what the run held before, as read under the same locks.
    MarkedDays markDays(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                        const DayMark& mark, DamagedChanges damaged = DamagedChanges::Refuse) const;
    // Compare-and-set of a run of days: only while the changes from first to last are expected
    // (in date order) does the run get the replacement (changes dated within it) instead;
    // otherwise ChangedMeanwhileError. The other days stay as stored.
    DayChanges swapDayChanges(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                              std::span<const DayChange> expected,
                              std::span<const DayChange> replacement) const;

    // The schedule's hours; the defaults when it has no hours file. A damaged file throws
    // DamagedHoursError (the schedule is then shown without hours).
    ScheduleHours readHours(const ScheduleEntry& entry, const rasprec& schedule) const;
    // Puts the hours in place whole, under the same locks and checks as a day change; default
    // hours remove the file. Hours that hoursProblem refuses for the schedule throw their
    // message, and a damaged file stays unless the user agreed to its replacement.
    void writeHours(const ScheduleEntry& entry, const ScheduleHours& hours,
                    DamagedHours damaged = DamagedHours::Refuse) const;
    // Compare-and-set of a mode's working time: only while it is expected does it become the
    // replacement, the other hours staying as stored; otherwise ChangedMeanwhileError.
    ScheduleHours swapWorkingTime(const ScheduleEntry& entry, int mode,
                                  const std::optional<WorkingTime>& expected,
                                  const std::optional<WorkingTime>& replacement) const;

    // Rewrites the name of the entry's slot in the index in place (Windows-1251, cut to 100
    // bytes, control characters as spaces); every other byte of the index stays. Returns the
    // entry with the name as stored.
    ScheduleEntry renameSchedule(const ScheduleEntry& entry, std::string_view name) const;
    // Mode 1 to modecount of the entry's schedule: its name (cut to 50 bytes, control characters
    // as spaces) or its colour. The schedule file is put in place whole, with only that mode's
    // bytes changed: a rename sets the length and the bytes up to it, a recolour the 4 colour
    // bytes; the bytes after a name's length stay as read. Returns the schedule as now stored, and
    // the entry keeps its new bytes.
    rasprec renameMode(ScheduleEntry& entry, int mode, std::string_view name) const;
    rasprec recolorMode(ScheduleEntry& entry, int mode, std::uint32_t color) const;

    std::filesystem::path indexPath() const;
    const std::filesystem::path& directory() const { return dir; }

protected:
    // Every write and every deletion of a store file passes here: a test puts a failing disk in
    // their place.
    virtual void writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const;
    virtual bool deleteFile(const std::filesystem::path& path) const;
    // Renames a file that is to be deleted; false when there is none.
    virtual bool setFileAside(const std::filesystem::path& path,
                              const std::filesystem::path& aside) const;
    // Renames a staged file over the file that it replaces.
    virtual void putInPlace(const std::filesystem::path& staged,
                            const std::filesystem::path& target) const;

private:
    // What every write waits for a file that another program holds.
    std::chrono::milliseconds writeWait() const;
    // The index held (opened in the mode) and the folder's change lock taken, once the slot is
    // checked to hold the entry; the write runs with both held.
    void writeHeld(const ScheduleEntry& entry, ExclusiveFile::Mode indexMode,
                   const std::function<void(ExclusiveFile& index, IndexSlots& slots)>& write) const;
    // Throws StaleEntryError unless the slot holds the entry as it was read.
    void checkStillHeld(const IndexSlots& slots, const ScheduleEntry& entry) const;
    bool holdsContentsRead(const ScheduleEntry& entry) const;
    std::vector<std::uint8_t> readScheduleBytes(const ScheduleEntry& entry,
                                                std::chrono::milliseconds wait) const;
    // A free slot's set-aside files and side files: what an add or a deletion that a kill cut
    // short left. Under the index and the folder's change lock.
    void removeFilesOfFreeSlot(int slot) const;
    // The entry's own schedule file and side files set aside, then the slot written free; on a
    // failure what was set aside is put back.
    void deleteOwnFiles(const ScheduleEntry& entry, const std::filesystem::path& path,
                        ExclusiveFile& index, const IndexSlots& slots) const;
    // The schedule and its side files into the lowest free slot, with the index and the folder's
    // change lock held; nullopt when there is none.
    std::optional<ScheduleEntry> addToFreeSlot(ExclusiveFile& index, IndexSlots& slots,
                                               std::string_view name, const rasprec& record,
                                               const DayChanges& changes,
                                               const ScheduleHours& hours) const;
    // What one new schedule is made of.
    struct NewSchedule {
        std::string_view name;
        const rasprec& record;
        const DayChanges& changes;
        const ScheduleHours& hours;
    };
    // Each schedule with its side files into the lowest free slot left, then the index written
    // once; on a failure no slot is claimed and no new file is left. nullopt, with nothing
    // written, when there are fewer free slots than schedules.
    std::optional<std::vector<ScheduleEntry>>
    addAllToFreeSlots(ExclusiveFile& index, IndexSlots& slots,
                      std::span<const NewSchedule> schedules) const;
    // The schedule's files in the lowest free slot, claimed in the slots given (not yet in the
    // index).
    ScheduleEntry putInFreeSlot(IndexSlots& slots, const NewSchedule& schedule) const;
    void removeNewFiles(const ScheduleEntry& entry) const;
    // A side file's new bytes in a write back: empty for no file; nullopt leaves it as it is.
    using SideFileBytes = std::optional<std::vector<std::uint8_t>>;
    // The new files of a write back under their staged names, the schedule file last, those that
    // hold what is stored already left out; on a failure none is left.
    void stageReplacement(const ScheduleEntry& entry, const rasprec& record,
                          const SideFileBytes& changes, const SideFileBytes& hours) const;
    // Stages the new files of a write back and settles them; with the locks held.
    void putReplacementInPlace(const ScheduleEntry& entry, const rasprec& record,
                               const SideFileBytes& changes, const SideFileBytes& hours) const;
    // The schedule as the entry read it, which writeHeld checked to be the file's.
    rasprec scheduleAsRead(const ScheduleEntry& entry) const;
    void stageFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) const;
    // Stages the bytes unless the target holds them already; whether it did.
    bool stageChangedFile(const std::filesystem::path& target,
                          std::span<const std::uint8_t> bytes) const;
    bool holdsBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) const;
    // Staged files that a write back left, the schedule file first: while it stays, the write
    // back counts as made.
    void dropStaged(int slot) const;
    // Finishes a write back of the slot that is staged whole, or drops one that is not. Under the
    // index and the folder's change lock.
    void settleReplacement(int slot) const;
    void putStagedSideFileInPlace(const std::filesystem::path& target) const;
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
    std::filesystem::path hoursPath(const ScheduleEntry& entry) const;
    // Under the folder's change lock.
    void deleteChangesFile(const ScheduleEntry& entry) const;
    void deleteHoursFile(const ScheduleEntry& entry) const;
    // The hours put in place whole; default hours, no file.
    void putHours(const ScheduleEntry& entry, const ScheduleHours& hours) const;
    // Throws the hours' problem for the schedule, before anything is written.
    void checkHours(const ScheduleEntry& entry, const rasprec& schedule,
                    const ScheduleHours& hours) const;
    // What a change starts from, under the folder's change lock.
    DayChanges changesToChange(const ScheduleEntry& entry, const rasprec& schedule,
                               DamagedChanges damaged) const;
    // The changes put in place whole; no changes, no file.
    void writeChanges(const std::filesystem::path& path, const DayChanges& changes) const;
    // The entry's schedule file rewritten with the bytes changed by the patch, which is given the
    // schedule as read and may refuse the change by throwing.
    rasprec rewriteSchedule(
        ScheduleEntry& entry,
        const std::function<void(const rasprec&, std::span<std::uint8_t>)>& patch) const;
    // What killed changes of side files left, and the files of the free slots.
    void removeChangesLeftovers(const IndexSlots& slots) const;
    IndexSlots readIndexFrom(ExclusiveFile& file) const;
    void writeIndexTo(ExclusiveFile& file, const IndexSlots& slots) const;

    std::filesystem::path dir;
    std::chrono::milliseconds busyWait;
};
