/*
 * Keeps schedules in one folder: an index of 30 slots, a schedule file per used slot, and optional
 * side files with its day changes and working hours. A change takes the index file first and the
 * folder lock second, checks that the caller's entry still matches the disk, and only then writes.
 * Single files are replaced whole, while a change of several files is staged beside the old ones
 * and settled by settleReplacement, which later checks and writes repeat after an interruption. An
 * entry's contents are the schedule bytes last read or written, and serve to notice another
 * program's change.
 */
#include "schedule_store.h"

#include "changes_file.h"
#include "cp1251.h"
#include "file_access.h"
#include "store_error.h"
#include "texts.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace {

constexpr const char* kIndexFileName = "rasps.skd";
// Far more than the 440 bytes of a schedule file, so that a rewrite keeps whatever follows them.
constexpr std::size_t kMaxScheduleFileBytes = 64 * 1024;

std::string outsideYearsMessage() {
    return "Обе даты должны лежать в годах от " + std::to_string(kEarliestYear) + " до " +
           std::to_string(kLatestYear) + ".";
}

std::string reversedRangeMessage(TDateTime first, TDateTime last) {
    return "Первый день (" + dateText(first) + ") позже последнего (" + dateText(last) + ").";
}

// The count is a TDateTime, a floating-point number; the cast prints it as a whole one.
std::string longRangeMessage(TDateTime days) {
    return "За один раз можно изменить не больше " + std::to_string(kMaxChangeRangeDays) +
           " дней, а выбрано " + std::to_string(static_cast<long long>(days)) + ".";
}

std::string missingModeMessage(std::string_view scheduleName, int mode) {
    return "У расписания \"" + std::string(scheduleName) + "\" нет режима " + std::to_string(mode) +
           ".";
}

std::string staleEntryMessage(std::string_view scheduleName) {
    return "Расписание \"" + std::string(scheduleName) +
           "\" изменила или удалила другая программа: ничего не записано.";
}

std::string changedMeanwhileMessage(std::string_view scheduleName) {
    return "Расписание \"" + std::string(scheduleName) +
           "\" с тех пор изменила другая программа: ничего не записано.";
}

std::string refusedHoursMessage(std::string_view scheduleName, std::string_view problem) {
    return "Часы расписания \"" + std::string(scheduleName) +
           "\" не записаны: " + std::string(problem) + ".";
}

std::string shiftedOutsideYearsMessage(int days) {
    return "Сдвиг на " + std::to_string(days) + " дн. уводит начало графика за годы от " +
           std::to_string(kEarliestYear) + " до " + std::to_string(kLatestYear) +
           ": ничего не записано.";
}

std::string tooLongScheduleFileMessage(std::string_view fileName) {
    return damagedFileMessage(fileName,
                              "он длиннее " + std::to_string(kMaxScheduleFileBytes) + " байт");
}

// The limit is this schedule's own mode count, not the format's 7. kNoMode is no mode number, so
// callers that allow it test for it first.
void checkMode(const ScheduleEntry& entry, const rasprec& schedule, int mode) {
    if (mode < 1 || mode > schedule.modecount)
        throw StoreError(missingModeMessage(entry.name, mode));
}

void checkChangesModes(const ScheduleEntry& entry, const rasprec& schedule,
                       const DayChanges& changes) {
    for (const DayChange& change : changes.all())
        if (change.mode != kNoMode)
            checkMode(entry, schedule, change.mode);
}

// Refuses, before anything is staged, a record that readRasprec would later refuse to read.
void checkRecord(const ScheduleEntry& entry, const rasprec& record) {
    if (const std::optional<std::string> fault = scheduleFault(record))
        throw StoreError(damagedScheduleMessage(entry.name, *fault));
}

// A side file's bytes as a write back stages them: none for no file.
std::vector<std::uint8_t> changesFileBytes(const DayChanges& changes) {
    return changes.empty() ? std::vector<std::uint8_t>{} : writeChangesFile(changes);
}

// Default hours are stored as no file at all, so they too become empty bytes.
std::vector<std::uint8_t> hoursFileBytes(const ScheduleHours& hours) {
    return hours.isDefault() ? std::vector<std::uint8_t>{} : writeHoursFile(hours);
}

// Called after a successful write: the entry then holds the same 440 bytes as the file, and its
// next change is not taken for stale.
void keepWrittenBytes(ScheduleEntry& entry, const rasprec& record) {
    const std::array<std::uint8_t, kRasprecSize> bytes = writeRasprec(record);
    entry.contents.assign(bytes.begin(), bytes.end());
}

bool isFreeSlot(const raspslot& slot) {
    return slot.used == 0;
}

// A view, not a copy: the text must live as long as the result is used. The bytes are not encoded,
// which is enough for the ASCII file names passed here.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Index 0 is slot 1. The contents stay empty, which holdsContentsRead takes as a schedule not read
// yet.
ScheduleEntry entryOf(const raspslot& slot, std::size_t index) {
    return {slot.name.text(), slot.filename.text(), static_cast<std::uint16_t>(index + 1)};
}

std::optional<VersionedBytes> readChangesBytes(const std::filesystem::path& path) {
    // One byte more than the largest sound file tells a larger one.
    return readReplacedFileVersion(path, kMaxChangesFileBytes + 1);
}

} // namespace

// The dates are checked before they are compared or subtracted. Both ends count, so the 1st to the
// 3rd is 3 days and a run with first equal to last is 1.
std::optional<std::string> dayRunProblem(TDateTime first, TDateTime last) {
    if (!isValidStoredDate(first) || !isValidStoredDate(last))
        return outsideYearsMessage();
    if (first > last)
        return reversedRangeMessage(first, last);
    if (const TDateTime days = last - first + 1; days > kMaxChangeRangeDays)
        return longRangeMessage(days);
    return std::nullopt;
}

// The longest name, "rasp30.skd", is exactly the 10 bytes that the index has for a file name.
std::string scheduleFileName(int slot) {
    return "rasp" + std::to_string(slot) + ".skd";
}

std::string changesFileName(int slot) {
    return "rasp" + std::to_string(slot) + ".chg";
}

std::string hoursFileName(int slot) {
    return "rasp" + std::to_string(slot) + ".hrs";
}

// The suffix goes after the whole name, as in "rasp3.skd.del", so the three files of a slot keep
// distinct names when set aside or staged.
std::string setAsideFileName(std::string_view fileName) {
    return std::string(fileName) + ".del";
}

std::string stagedFileName(std::string_view fileName) {
    return std::string(fileName) + ".new";
}

StaleEntryError::StaleEntryError(std::string_view scheduleName)
    : StoreError(staleEntryMessage(scheduleName)) {}

ChangedMeanwhileError::ChangedMeanwhileError(std::string_view scheduleName)
    : StoreError(changedMeanwhileMessage(scheduleName)) {}

ChangedMeanwhileError::ChangedMeanwhileError()
    : StoreError("Настройку с тех пор изменила другая программа: ничего не записано.") {}

ScheduleStore::ScheduleStore(std::filesystem::path directory, std::chrono::milliseconds busyWait)
    : dir(std::move(directory)), busyWait(busyWait) {}

std::filesystem::path ScheduleStore::indexPath() const {
    return dir / kIndexFileName;
}

// Whoever holds the index may be waiting for the folder lock as well, so a writer waits at least
// as long as that lock's own constant, even in a store made with a shorter busyWait.
std::chrono::milliseconds ScheduleStore::writeWait() const {
    return std::max(busyWait, std::chrono::milliseconds(FolderLock::kFolderLockWait));
}

IndexSlots ScheduleStore::readIndexFrom(ExclusiveFile& file) const {
    return readIndex(file.read(kIndexSize));
}

// Written through the handle that holds the index, not by replacing the file, so the index stays
// held throughout.
void ScheduleStore::writeIndexTo(ExclusiveFile& file, const IndexSlots& slots) const {
    writeFile(file, writeIndex(slots));
}

void ScheduleStore::writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const {
    file.write(bytes);
}

bool ScheduleStore::deleteFile(const std::filesystem::path& path) const {
    return removeFile(path);
}

bool ScheduleStore::setFileAside(const std::filesystem::path& path,
                                 const std::filesystem::path& aside) const {
    return setAside(path, aside);
}

// The same move as setting aside, with the staged file taking the target's name. Its result is not
// needed: settling has already seen the staged file under the folder lock.
void ScheduleStore::putInPlace(const std::filesystem::path& staged,
                               const std::filesystem::path& target) const {
    setAside(staged, target);
}

void ScheduleStore::CheckIndexFile(const ShowMessage& showMessage) const {
    IndexSlots slots;
    // The returned file is dropped at once, which lets go of the index; the check is wanted for
    // its repairs and messages.
    openCheckedIndex(showMessage, slots, false);
}

// The file returned still holds the index and slots is what it contains after the check, so a
// caller can go on to change it with no other program in between. A missing index is created with
// 30 free slots after the first-run message.
ExclusiveFile ScheduleStore::openCheckedIndex(const ShowMessage& showMessage, IndexSlots& slots,
                                              bool forChange) const {
    if (!fileExists(indexPath())) {
        showMessage(std::string(kFirstRunMessage));
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Create, writeWait());
        slots = IndexSlots{};
        writeIndexTo(file, slots);
        return file;
    }
    // A plain check may fall back to reading, but a caller about to change the index must get it
    // writable or fail here.
    ExclusiveFile file(indexPath(),
                       forChange ? ExclusiveFile::Mode::ReadWrite
                                 : ExclusiveFile::Mode::ReadWriteOrRead,
                       writeWait());
    checkHeldIndex(file, showMessage, slots);
    return file;
}

// A store that may only be read is checked all the same, so that its schedules still show.
void ScheduleStore::checkHeldIndex(ExclusiveFile& file, const ShowMessage& showMessage,
                                   IndexSlots& slots) const {
    // The raw bytes are kept beside the decoded slots to tell below whether the check changed
    // anything.
    const std::vector<std::uint8_t> stored = file.read(kIndexSize);
    slots = readIndex(stored);
    std::vector<std::string> fileNames;
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        // Names of free slots are collected too, since a temporary file may be left over in any
        // slot.
        fileNames.push_back(scheduleFileName(static_cast<int>(n) + 1));
        raspslot& slot = slots[n];
        if (isFreeSlot(slot) || fileExists(dir / fileNames.back()))
            continue;
        // A deletion that a kill stopped after setting the file aside was asked for: it goes on.
        if (!fileExists(dir / setAsideFileName(fileNames.back())))
            showMessage(missingScheduleMessage(slot.name.text()));
        // The name and file name stay in the freed slot; the used byte alone decides.
        slot.used = 0;
    }
    const auto checked = writeIndex(slots);
    // Decoding keeps the bytes behind each name, so an untouched full index compares equal and is
    // not written. A short one differs in length and is written out to its full 3390 bytes.
    if (!std::equal(checked.begin(), checked.end(), stored.begin(), stored.end())) {
        // If the index cannot be written, the freed slots still reach the caller in memory, and
        // the clean-up below is skipped.
        if (const std::optional<std::string> refusal = file.writeRefusal()) {
            showMessage(*refusal);
            return;
        }
        writeIndexTo(file, slots);
    }
    // The index is held, so no save is under way whose temporary file this could take.
    removeLeftoverTemporaries(dir, fileNames);
    removeChangesLeftovers(slots);
}

// A file that cannot be removed is left for the next check: a free slot's files show nowhere, and
// an add into the slot replaces them.
void ScheduleStore::removeFilesOfFreeSlot(int slot) const {
    // The schedule file itself is not in this list: one lying in a free slot stays until an add
    // replaces it. Each name has its own try, so a file that cannot be removed does not keep the
    // others.
    for (const std::string& name :
         {setAsideFileName(scheduleFileName(slot)), setAsideFileName(changesFileName(slot)),
          setAsideFileName(hoursFileName(slot)), stagedFileName(scheduleFileName(slot)),
          stagedFileName(changesFileName(slot)), stagedFileName(hoursFileName(slot)),
          changesFileName(slot), hoursFileName(slot)}) {
        try {
            deleteFile(dir / name);
        } catch (const StoreError&) {
        }
    }
}

// Side files and staged files are written under the folder's change lock, not the index's.
void ScheduleStore::removeChangesLeftovers(const IndexSlots& slots) const {
    std::vector<std::string> fileNames;
    for (int slot = 1; slot <= static_cast<int>(kSlotCount); ++slot) {
        fileNames.insert(fileNames.end(), {changesFileName(slot), hoursFileName(slot),
                                           stagedFileName(changesFileName(slot)),
                                           stagedFileName(hoursFileName(slot)),
                                           stagedFileName(scheduleFileName(slot))});
    }
    try {
        // The index is already held here, which keeps the order of locks: index first, folder
        // second. Taking them the other way round elsewhere could leave two programs waiting for
        // each other.
        const FolderLock lock(dir, dir / fileNames.front());
        removeLeftoverTemporaries(dir, fileNames);
        for (std::size_t n = 0; n < kSlotCount; ++n) {
            const int slot = static_cast<int>(n) + 1;
            if (isFreeSlot(slots[n])) {
                removeFilesOfFreeSlot(slot);
                continue;
            }
            // Caught per slot, so that one slot that cannot be settled does not stop the clean-up
            // of the rest.
            try {
                settleReplacement(slot);
            } catch (const StoreError&) {
                // A store that may not be written: the next write of the slot settles it.
            }
        }
    } catch (const StoreError&) {
        // A change under way for longer than the wait; its left-overs go the next time.
    }
}

// Tells the state of this moment and reserves nothing: another program may take the slot before
// AddSchedule, which then returns nullopt itself.
bool ScheduleStore::HasFreeSlot() const {
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Read, busyWait);
    const IndexSlots slots = readIndexFrom(file);
    return std::any_of(slots.begin(), slots.end(), isFreeSlot);
}

std::vector<ScheduleEntry> ScheduleStore::loadUsedSlots() const {
    // The index is closed at the end of the inner block, so no other program waits while the
    // entries are built.
    IndexSlots slots;
    {
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Read, busyWait);
        slots = readIndexFrom(file);
    }
    std::vector<ScheduleEntry> entries;
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        if (!isFreeSlot(slots[n]))
            entries.push_back(entryOf(slots[n], n));
    }
    return entries;
}

std::optional<ScheduleEntry> ScheduleStore::AddSchedule(std::string_view name,
                                                        const rasprec& record,
                                                        const ShowMessage& showMessage,
                                                        const DayChanges& changes,
                                                        const ScheduleHours& hours) const {
    IndexSlots slots;
    ExclusiveFile index = openCheckedIndex(showMessage, slots, true);
    // Taken after the index and held until the new files and the index are written.
    const FolderLock lock(dir, indexPath());
    return addToFreeSlot(index, slots, name, record, changes, hours);
}

std::optional<ScheduleEntry> ScheduleStore::copySchedule(const ScheduleEntry& entry,
                                                         std::string_view name,
                                                         const ShowMessage& showMessage) const {
    IndexSlots slots;
    ExclusiveFile index = openCheckedIndex(showMessage, slots, true);
    const FolderLock lock(dir, ownPath(entry).value_or(indexPath()));
    // The copy is made from what the disk holds now, so an entry changed by another program is
    // refused, not copied in a state the user has not seen.
    checkStillHeld(slots, entry);
    // Asked before any schedule or side file is read: a full index gives nullopt even if those
    // files are damaged.
    if (std::none_of(slots.begin(), slots.end(), isFreeSlot))
        return std::nullopt;
    const rasprec schedule = readRasprec(readScheduleBytes(entry, writeWait()), entry.filename);
    const DayChanges changes = readChanges(entry, schedule);
    const ScheduleHours hours = readHours(entry, schedule);
    return addToFreeSlot(index, slots, name, schedule, changes, hours);
}

std::optional<std::vector<ScheduleEntry>>
ScheduleStore::addBrigades(const ScheduleEntry& entry, std::span<const Brigade> brigades,
                           const ShowMessage& showMessage) const {
    IndexSlots slots;
    ExclusiveFile index = openCheckedIndex(showMessage, slots, true);
    const FolderLock lock(dir, ownPath(entry).value_or(indexPath()));
    checkStillHeld(slots, entry);
    const rasprec rota = readRasprec(readScheduleBytes(entry, writeWait()), entry.filename);
    const ScheduleHours hours = readHours(entry, rota);
    // The records are complete before any NewSchedule is made from them, so that growing this
    // vector cannot move one already handed on.
    std::vector<rasprec> records;
    for (const Brigade& brigade : brigades) {
        rasprec record = rota;
        // A start moved from 1 June to 5 June by a shift of 4 puts this brigade four cycle days
        // behind the original.
        record.startdate += brigade.shiftDays;
        // Checked for the whole list before anything is written: one brigade out of range refuses
        // them all.
        if (!isValidStoredDate(record.startdate))
            throw StoreError(shiftedOutsideYearsMessage(brigade.shiftDays));
        records.push_back(record);
    }
    // Brigades take over the cycle, modes and hours of the schedule, but not its day changes.
    const DayChanges noChanges;
    std::vector<NewSchedule> schedules;
    for (std::size_t n = 0; n < brigades.size(); ++n)
        schedules.push_back({brigades[n].name, records[n], noChanges, hours});
    return addAllToFreeSlots(index, slots, schedules);
}

std::optional<ScheduleEntry> ScheduleStore::addToFreeSlot(ExclusiveFile& index, IndexSlots& slots,
                                                          std::string_view name,
                                                          const rasprec& record,
                                                          const DayChanges& changes,
                                                          const ScheduleHours& hours) const {
    const NewSchedule schedule{name, record, changes, hours};
    std::optional<std::vector<ScheduleEntry>> added =
        addAllToFreeSlots(index, slots, {&schedule, 1});
    if (!added)
        return std::nullopt;
    // On success there is one entry for each schedule given, here exactly one.
    return added->front();
}

std::optional<std::vector<ScheduleEntry>>
ScheduleStore::addAllToFreeSlots(ExclusiveFile& index, IndexSlots& slots,
                                 std::span<const NewSchedule> schedules) const {
    // Counted up front so that nothing is written unless all fit: four schedules with three free
    // slots give nullopt.
    if (static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), isFreeSlot)) <
        schedules.size())
        return std::nullopt;
    std::vector<ScheduleEntry> entries;
    try {
        // Each call claims its slot in slots, so the next one finds the next free slot.
        for (const NewSchedule& schedule : schedules)
            entries.push_back(putInFreeSlot(slots, schedule));
        // Written once, after all the files. Until then the index on disk shows the slots as free,
        // so an interruption leaves files in free slots but no entry without its file.
        writeIndexTo(index, slots);
    } catch (const StoreError&) {
        // The slots stay free, so their new files would only be in the way of the next save.
        for (const ScheduleEntry& entry : entries)
            removeNewFiles(entry);
        throw;
    }
    return entries;
}

// Needs at least one free slot, which addAllToFreeSlots has counted; with none, the search result
// could not be dereferenced.
ScheduleEntry ScheduleStore::putInFreeSlot(IndexSlots& slots, const NewSchedule& schedule) const {
    const auto slot = std::find_if(slots.begin(), slots.end(), isFreeSlot);
    const auto position = static_cast<std::size_t>(slot - slots.begin());
    raspslot claimed = *slot;
    claimed.used = 1;
    claimed.name.assign(encodeCut(schedule.name, kScheduleNameBytes));
    claimed.filename.assign(bytesOf(scheduleFileName(static_cast<int>(position) + 1)));
    // Built from the encoded and cut slot name, not from the name asked for, because
    // checkStillHeld later compares the entry with the index's text.
    const ScheduleEntry entry = entryOf(claimed, position);
    // The changes and hours are checked against the new record before any file of the slot is
    // touched.
    checkChangesModes(entry, schedule.record, schedule.changes);
    checkHours(entry, schedule.record, schedule.hours);
    // A new schedule starts without the side files of one that was in its slot before.
    deleteChangesFile(entry);
    deleteHoursFile(entry);
    writeSchedule(entry, schedule.record);
    // Claimed in memory only once its file is there, so that a failure leaves nothing to undo.
    *slot = claimed;
    // The caller gets no entry for this schedule if a side file fails, so its files are removed
    // here; addAllToFreeSlots removes those of the schedules before it.
    try {
        if (!schedule.changes.empty())
            writeChanges(changesPath(entry), schedule.changes);
        putHours(entry, schedule.hours);
    } catch (const StoreError&) {
        removeNewFiles(entry);
        throw;
    }
    return entry;
}

void ScheduleStore::removeNewFiles(const ScheduleEntry& entry) const {
    try {
        deleteChangesFile(entry);
        deleteHoursFile(entry);
        deleteFile(schedulePath(entry));
    } catch (const StoreError&) {
        // The first failure is what the user is told; the next save replaces the files.
    }
}

// The frame of every change to an existing schedule: what write does runs with the index and the
// folder lock held and the entry confirmed. Mode Read is enough where the index itself does not
// change; opening it still keeps other writers out.
void ScheduleStore::writeHeld(
    const ScheduleEntry& entry, ExclusiveFile::Mode indexMode,
    const std::function<void(ExclusiveFile& index, IndexSlots& slots)>& write) const {
    ExclusiveFile index(indexPath(), indexMode, writeWait());
    IndexSlots slots = readIndexFrom(index);
    const FolderLock lock(dir, ownPath(entry).value_or(indexPath()));
    // Must come before checkStillHeld, which compares the schedule file's bytes: a replacement cut
    // short earlier is first finished or dropped, so that the comparison sees the settled file.
    if (ownPath(entry))
        settleReplacement(entry.slot);
    checkStillHeld(slots, entry);
    write(index, slots);
}

void ScheduleStore::checkStillHeld(const IndexSlots& slots, const ScheduleEntry& entry) const {
    // The range test comes first because slot 0 or 31 has no place in the array. The name counts
    // too, so a rename by another program also makes the entry stale.
    const bool listed = entry.slot >= 1 && entry.slot <= kSlotCount &&
                        !isFreeSlot(slots[entry.slot - 1u]) &&
                        slots[entry.slot - 1u].name.text() == entry.name &&
                        slots[entry.slot - 1u].filename.text() == entry.filename;
    if (!listed || !holdsContentsRead(entry))
        throw StaleEntryError(entry.name);
}

// Schedule files are only ever replaced whole, and not while the index is held: the bytes read
// without a lock are the file's. A file that is gone or cannot be read is left to the write,
// which tells it, or deletes it all the same.
bool ScheduleStore::holdsContentsRead(const ScheduleEntry& entry) const {
    // The entry comes from the index alone and its schedule was not read, so there is nothing to
    // compare.
    if (entry.contents.empty())
        return true;
    try {
        // Reads 440 bytes, as many as readScheduleBytes gives an entry, so a longer file still
        // compares equal.
        const std::optional<std::vector<std::uint8_t>> stored =
            readReplacedFile(schedulePath(entry), kRasprecSize);
        return !stored || *stored == entry.contents;
    } catch (const StoreError&) {
        return true;
    }
}

void ScheduleStore::freeSlot(const ScheduleEntry& entry) const {
    writeHeld(entry, ExclusiveFile::Mode::ReadWrite, [&](ExclusiveFile& index, IndexSlots& slots) {
        // Changed in memory so far; the index is written in one of the two branches below.
        slots[entry.slot - 1u].used = 0;
        // A stored name that is not the slot's own names no file of this store: the slot goes,
        // and whatever the name points at stays untouched.
        if (const std::optional<std::filesystem::path> path = ownPath(entry))
            deleteOwnFiles(entry, *path, index, slots);
        else
            writeIndexTo(index, slots);
    });
}

// Renaming needs what removing needs, so a file that may not be removed fails before the slot
// changes; once it is free, the set-aside files are only left-overs.
void ScheduleStore::deleteOwnFiles(const ScheduleEntry& entry, const std::filesystem::path& path,
                                   ExclusiveFile& index, const IndexSlots& slots) const {
    std::vector<std::filesystem::path> setAside;
    try {
        // The schedule file goes first. If a kill stops the work right after it, the next check
        // finds the slot's file missing and its ".del" there, and frees the slot without a
        // message.
        for (const std::filesystem::path& file : {path, changesPath(entry), hoursPath(entry)}) {
            const std::filesystem::path aside = dir / setAsideFileName(file.filename().string());
            // Side files often do not exist; only the files really moved are listed, so the way
            // back touches no others.
            if (setFileAside(file, aside))
                setAside.push_back(file);
        }
        // The deletion counts from here. A failure before or in this write moves the files back.
        writeIndexTo(index, slots);
    } catch (const StoreError&) {
        // The schedule file last: until it is back, the next check would finish the deletion.
        for (auto file = setAside.rbegin(); file != setAside.rend(); ++file) {
            // Each file has its own try, so one that will not move back does not keep the rest
            // from returning.
            try {
                setFileAside(dir / setAsideFileName(file->filename().string()), *file);
            } catch (const StoreError&) {
                // The next check finishes the deletion; the user is told of the first failure.
            }
        }
        throw;
    }
    // Runs after the index is written, and its failures are swallowed, so a file that resists does
    // not turn a finished deletion into an error.
    removeFilesOfFreeSlot(entry.slot);
}

// Gives at most the first 440 bytes. Showing passes the store's short wait; changes under the lock
// pass writeWait.
std::vector<std::uint8_t> ScheduleStore::readScheduleBytes(const ScheduleEntry& entry,
                                                           std::chrono::milliseconds wait) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Read, wait);
    return file.read(kRasprecSize);
}

rasprec ScheduleStore::readSchedule(const ScheduleEntry& entry) const {
    return readRasprec(readScheduleBytes(entry, busyWait), entry.filename);
}

rasprec ScheduleStore::readShownSchedule(ScheduleEntry& entry) const {
    std::vector<std::uint8_t> bytes = readScheduleBytes(entry, busyWait);
    const rasprec schedule = readRasprec(bytes, entry.filename);
    // Set after readRasprec has accepted the bytes, so a damaged file leaves the entry as it was.
    entry.contents = std::move(bytes);
    return schedule;
}

void ScheduleStore::writeSchedule(const ScheduleEntry& entry, const rasprec& record) const {
    ReplacementFile file(schedulePath(entry));
    writeFile(file, writeRasprec(record));
    file.commit();
}

// A write back stages its new files beside the old ones, the schedule file last, and then puts
// them in place, the schedule file last. The staged schedule file is what makes it count: before
// it is there, the next check or write drops what was staged and the old schedule stays; once it
// is there, they put the staged files that are left in place. So every step that a kill can stop
// at is rolled back or finished, and a staged file never outlives the settling that follows.
// An empty staged side file stands for none: no sound side file is empty.
rasprec ScheduleStore::replaceSchedule(ScheduleEntry& entry, const rasprec& record,
                                       const DayChanges& changes,
                                       const ScheduleHours& hours) const {
    // The three checks need nothing from the disk, so a wrong record, change or hour is refused
    // before any lock is taken.
    checkRecord(entry, record);
    checkChangesModes(entry, record, changes);
    checkHours(entry, record, hours);
    writeHeld(entry, ExclusiveFile::Mode::Read, [&](ExclusiveFile&, IndexSlots&) {
        putReplacementInPlace(entry, record, changesFileBytes(changes), hoursFileBytes(hours));
    });
    // Reached only when writeHeld did not throw; after a failure the entry keeps its old contents.
    keepWrittenBytes(entry, record);
    return record;
}

rasprec ScheduleStore::writeBackSchedule(ScheduleEntry& entry, const rasprec& record, int keptModes,
                                         RemovedModeDays removed) const {
    checkRecord(entry, record);
    // A mode is kept only if the new record still has it: keptModes 6 with a record of 3 modes
    // keeps 3.
    const int kept = std::min<int>(keptModes, record.modecount);
    writeHeld(entry, ExclusiveFile::Mode::Read, [&](ExclusiveFile&, IndexSlots&) {
        const rasprec stored = scheduleAsRead(entry);
        // With every stored mode kept, the side files stay as they are, unread.
        if (kept >= stored.modecount) {
            // nullopt leaves a side file alone, while empty bytes would delete it. Unread also
            // means that a damaged side file does not block this write.
            putReplacementInPlace(entry, record, std::nullopt, std::nullopt);
            return;
        }
        // With 4 stored modes and 3 kept, the side files are read by the old count of 4 and then
        // reduced to 3; reading them by the new count could refuse entries of mode 4.
        const DayChanges changes = changesOfKeptModes(readChanges(entry, stored), kept, removed);
        const ScheduleHours hours = hoursOfKeptModes(readHours(entry, stored), kept);
        // Checked again because the new record may differ from the stored one, and still before
        // anything is staged.
        checkChangesModes(entry, record, changes);
        checkHours(entry, record, hours);
        putReplacementInPlace(entry, record, changesFileBytes(changes), hoursFileBytes(hours));
    });
    keepWrittenBytes(entry, record);
    return record;
}

rasprec ScheduleStore::scheduleAsRead(const ScheduleEntry& entry) const {
    // Contents that were read were just compared with the file by checkStillHeld, so reading them
    // again would give nothing new.
    if (entry.contents.empty())
        return readRasprec(readScheduleBytes(entry, writeWait()), entry.filename);
    return readRasprec(entry.contents, entry.filename);
}

void ScheduleStore::putReplacementInPlace(const ScheduleEntry& entry, const rasprec& record,
                                          const SideFileBytes& changes,
                                          const SideFileBytes& hours) const {
    stageReplacement(entry, record, changes, hours);
    settleReplacement(entry.slot);
}

// A file that would be staged as it stands is left out: a side file not staged counts as in
// place, and without any new file there is nothing to stage at all.
void ScheduleStore::stageReplacement(const ScheduleEntry& entry, const rasprec& record,
                                     const SideFileBytes& changes,
                                     const SideFileBytes& hours) const {
    try {
        const bool changesStaged = changes && stageChangedFile(changesPath(entry), *changes);
        const bool hoursStaged = hours && stageChangedFile(hoursPath(entry), *hours);
        const std::array<std::uint8_t, kRasprecSize> scheduleBytes = writeRasprec(record);
        // The schedule is staged even with unchanged bytes when a side file was: settleReplacement
        // drops staged side files that come without it. If just the hours changed, both ".hrs.new"
        // and ".skd.new" are made.
        if (changesStaged || hoursStaged || !holdsBytes(schedulePath(entry), scheduleBytes))
            stageFile(schedulePath(entry), scheduleBytes);
    } catch (const StoreError&) {
        try {
            // Still under the folder lock, so nobody else sees the half-staged set, and the old
            // files remain in force.
            dropStaged(entry.slot);
        } catch (const StoreError&) {
            // The next check or write settles what is left; the user is told the first failure.
        }
        throw;
    }
}

void ScheduleStore::stageFile(const std::filesystem::path& target,
                              std::span<const std::uint8_t> bytes) const {
    // The staged file is itself made through a replacement, so its name appears with complete
    // bytes. That matters most for the schedule, whose presence alone makes the set count.
    ReplacementFile file(target.parent_path() / stagedFileName(target.filename().string()));
    writeFile(file, bytes);
    file.commit();
}

bool ScheduleStore::stageChangedFile(const std::filesystem::path& target,
                                     std::span<const std::uint8_t> bytes) const {
    // Returns whether something was staged, which decides if the schedule file must be staged too.
    if (holdsBytes(target, bytes))
        return false;
    stageFile(target, bytes);
    return true;
}

// Empty bytes stand for no file, as a staged side file's do.
bool ScheduleStore::holdsBytes(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes) const {
    // One byte more than the bytes tells a longer file.
    const std::optional<std::vector<std::uint8_t>> stored =
        readReplacedFile(path, bytes.size() + 1);
    // A missing file matches only empty bytes. A file that exists but is empty matches nothing, so
    // a leftover of zero length gets replaced or removed.
    if (!stored)
        return bytes.empty();
    return !bytes.empty() && std::ranges::equal(*stored, bytes);
}

void ScheduleStore::dropStaged(int slot) const {
    // The schedule file goes first. If a side file went first and a kill followed, the staged
    // schedule would still count and be put in place with old side files.
    for (const std::string& name :
         {scheduleFileName(slot), changesFileName(slot), hoursFileName(slot)}) {
        const std::filesystem::path staged = dir / stagedFileName(name);
        if (fileExists(staged))
            deleteFile(staged);
    }
}

void ScheduleStore::settleReplacement(int slot) const {
    const std::filesystem::path staged = dir / stagedFileName(scheduleFileName(slot));
    // The staged schedule file is the mark of a complete set; without it, what is staged is
    // unfinished and goes.
    if (!fileExists(staged)) {
        dropStaged(slot);
        return;
    }
    // Side files first: moving the schedule removes the mark. After a kill in between, the next
    // call finds the mark still there and repeats the remaining steps.
    putStagedSideFileInPlace(dir / changesFileName(slot));
    putStagedSideFileInPlace(dir / hoursFileName(slot));
    putInPlace(staged, dir / scheduleFileName(slot));
}

// A staged side file that is gone was put in place before a kill.
void ScheduleStore::putStagedSideFileInPlace(const std::filesystem::path& target) const {
    const std::filesystem::path staged =
        target.parent_path() / stagedFileName(target.filename().string());
    // One byte is enough to tell an empty file, which asks for deletion, from one with contents.
    const std::optional<std::vector<std::uint8_t>> bytes = readReplacedFile(staged, 1);
    if (!bytes)
        return;
    if (!bytes->empty()) {
        putInPlace(staged, target);
        return;
    }
    // The old file goes before the staged one. In the other order, a kill in between would leave
    // the old side file looking as if it were in place.
    if (fileExists(target))
        deleteFile(target);
    deleteFile(staged);
}

// Only the slot's own file name in this directory is ever opened, created or deleted, whatever
// a damaged index may say.
std::optional<std::filesystem::path> ScheduleStore::ownPath(const ScheduleEntry& entry) const {
    // Slot 3 accepts just "rasp3.skd"; a path or another slot's file in the index gives nullopt.
    if (entry.slot < 1 || entry.slot > kSlotCount || entry.filename != scheduleFileName(entry.slot))
        return std::nullopt;
    return dir / entry.filename;
}

std::filesystem::path ScheduleStore::schedulePath(const ScheduleEntry& entry) const {
    if (std::optional<std::filesystem::path> path = ownPath(entry))
        return *path;
    throw StoreError(damagedScheduleMessage(entry.name, "в индексе указан недопустимый файл \"" +
                                                            entry.filename + "\""));
}

std::filesystem::path ScheduleStore::changesPath(const ScheduleEntry& entry) const {
    // Goes through schedulePath, so an entry with a foreign file name throws here as well and no
    // side file of the slot is touched for it.
    return schedulePath(entry).parent_path() / changesFileName(entry.slot);
}

std::filesystem::path ScheduleStore::hoursPath(const ScheduleEntry& entry) const {
    return schedulePath(entry).parent_path() / hoursFileName(entry.slot);
}

// Most schedules have no changes: their deletion touches nothing more than before.
void ScheduleStore::deleteChangesFile(const ScheduleEntry& entry) const {
    const std::filesystem::path path = changesPath(entry);
    if (fileExists(path))
        deleteFile(path);
}

void ScheduleStore::deleteHoursFile(const ScheduleEntry& entry) const {
    const std::filesystem::path path = hoursPath(entry);
    if (fileExists(path))
        deleteFile(path);
}

DayChanges ScheduleStore::readChanges(const ScheduleEntry& entry, const rasprec& schedule) const {
    return readVersionedChanges(entry, schedule).changes;
}

DayChanges ScheduleStore::readChangesBetween(const ScheduleEntry& entry, const rasprec& schedule,
                                             TDateTime first, TDateTime last) const {
    const std::filesystem::path path = changesPath(entry);
    const std::optional<VersionedBytes> read = readChangesBytes(path);
    // No file means no changes, the normal state of most schedules, not an error.
    if (!read)
        return {};
    return readChangesFileBetween(read->bytes, path.filename().string(), schedule.modecount, first,
                                  last);
}

VersionedChanges ScheduleStore::readVersionedChanges(const ScheduleEntry& entry,
                                                     const rasprec& schedule) const {
    const std::filesystem::path path = changesPath(entry);
    const std::optional<VersionedBytes> read = readChangesBytes(path);
    if (!read)
        return {};
    // The version comes from the same read as the bytes, so a caller can compare it with
    // changesVersion later to see whether its changes are out of date.
    return {readChangesFile(read->bytes, path.filename().string(), schedule.modecount),
            read->version};
}

std::optional<FileVersion> ScheduleStore::changesVersion(const ScheduleEntry& entry) const {
    return fileVersion(changesPath(entry));
}

DayChanges ScheduleStore::setDayChange(const ScheduleEntry& entry, TDateTime date,
                                       std::optional<std::uint16_t> mode,
                                       DamagedChanges damaged) const {
    return setDayChanges(entry, date, date, mode, damaged);
}

DayChanges ScheduleStore::setDayChange(const ScheduleEntry& entry, TDateTime date, Absence absence,
                                       DamagedChanges damaged) const {
    return setDayChanges(entry, date, date, absence, damaged);
}

DayChanges ScheduleStore::setDayChanges(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                                        std::optional<std::uint16_t> mode,
                                        DamagedChanges damaged) const {
    // No mode becomes no mark, which clears the days. kNoMode is different: it is a mark and gets
    // stored.
    return markDays(entry, first, last, mode ? DayMark(*mode) : std::nullopt, damaged).changes;
}

DayChanges ScheduleStore::setDayChanges(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                                        Absence absence, DamagedChanges damaged) const {
    return markDays(entry, first, last, absence, damaged).changes;
}

MarkedDays ScheduleStore::markDays(const ScheduleEntry& entry, TDateTime first, TDateTime last,
                                   const DayMark& mark, DamagedChanges damaged) const {
    if (const std::optional<std::string> problem = dayRunProblem(first, last))
        throw StoreError(*problem);
    // Worked out before the locks, so an entry with a foreign file name is refused without
    // waiting.
    const std::filesystem::path path = changesPath(entry);
    MarkedDays marked;
    writeHeld(entry, ExclusiveFile::Mode::Read, [&](ExclusiveFile&, IndexSlots&) {
        const rasprec schedule = readRasprec(readScheduleBytes(entry, writeWait()), entry.filename);
        const auto* mode = mark ? std::get_if<std::uint16_t>(&*mark) : nullptr;
        // The mode is checked against the schedule as it is on disk now, read under the lock.
        if (mode && *mode != kNoMode)
            checkMode(entry, schedule, *mode);
        DayChanges& changes = marked.changes;
        changes = changesToChange(entry, schedule, damaged);
        // between gives a view into changes, so the old marks are copied out before the loop below
        // alters them.
        const std::span<const DayChange> before = changes.between(first, last);
        marked.before.assign(before.begin(), before.end());
        // Both ends are included, and dayRunProblem has bounded the number of steps.
        for (TDateTime date = first; date <= last; ++date) {
            if (mark)
                std::visit([&](auto value) { changes.set(date, value); }, *mark);
            else
                changes.clear(date);
        }
        writeChanges(path, changes);
    });
    return marked;
}

DayChanges ScheduleStore::swapDayChanges(const ScheduleEntry& entry, TDateTime first,
                                         TDateTime last, std::span<const DayChange> expected,
                                         std::span<const DayChange> replacement) const {
    if (const std::optional<std::string> problem = dayRunProblem(first, last))
        throw StoreError(*problem);
    DayChanges changes;
    writeHeld(entry, ExclusiveFile::Mode::Read, [&](ExclusiveFile&, IndexSlots&) {
        const rasprec schedule = readRasprec(readScheduleBytes(entry, writeWait()), entry.filename);
        changes = readChanges(entry, schedule);
        // The whole run must match: a day added, removed or changed by another program since then
        // refuses the swap before anything is altered.
        if (!std::ranges::equal(changes.between(first, last), expected))
            throw ChangedMeanwhileError(entry.name);
        // Cleared first, so a day that the replacement does not mention ends without a change; an
        // empty replacement clears the run.
        for (TDateTime date = first; date <= last; ++date)
            changes.clear(date);
        for (const DayChange& change : replacement) {
            // A change that carries an absence is set by it and its mode is not looked at; the
            // others are set by mode, checked unless it is kNoMode.
            if (change.absence) {
                changes.set(change.date, *change.absence);
            } else {
                if (change.mode != kNoMode)
                    checkMode(entry, schedule, change.mode);
                changes.set(change.date, change.mode);
            }
        }
        writeChanges(changesPath(entry), changes);
    });
    return changes;
}

DayChanges ScheduleStore::changesToChange(const ScheduleEntry& entry, const rasprec& schedule,
                                          DamagedChanges damaged) const {
    try {
        return readChanges(entry, schedule);
    } catch (const DamagedChangesError& error) {
        // A damaged file is given up only if the caller agreed and the error does not ask for
        // repair by hand. The change then starts from an empty list, and the write replaces the
        // damaged file with it.
        if (damaged == DamagedChanges::Refuse || error.repair() == ChangesRepair::ByHand)
            throw;
        return {};
    }
}

void ScheduleStore::writeChanges(const std::filesystem::path& path,
                                 const DayChanges& changes) const {
    // An empty list is stored as no file, the form that readChanges reads back as no changes.
    if (changes.empty()) {
        deleteFile(path);
        return;
    }
    ReplacementFile file(path);
    writeFile(file, writeChangesFile(changes));
    file.commit();
}

ScheduleHours ScheduleStore::readHours(const ScheduleEntry& entry, const rasprec& schedule) const {
    const std::filesystem::path path = hoursPath(entry);
    // One byte more than the largest sound file tells a larger one.
    const std::optional<std::vector<std::uint8_t>> bytes =
        readReplacedFile(path, kMaxHoursFileBytes + 1);
    if (!bytes)
        return {};
    return readHoursFile(*bytes, path.filename().string(), schedule.modecount);
}

void ScheduleStore::writeHours(const ScheduleEntry& entry, const ScheduleHours& hours,
                               DamagedHours damaged) const {
    writeHeld(entry, ExclusiveFile::Mode::Read, [&](ExclusiveFile&, IndexSlots&) {
        const rasprec schedule = readRasprec(readScheduleBytes(entry, writeWait()), entry.filename);
        checkHours(entry, schedule, hours);
        try {
            // Read for its errors alone, and the result is dropped: damaged hours are overwritten
            // only when the caller has not chosen Refuse. Other errors pass through in either
            // case.
            readHours(entry, schedule);
        } catch (const DamagedHoursError&) {
            if (damaged == DamagedHours::Refuse)
                throw;
        }
        putHours(entry, hours);
    });
}

ScheduleHours ScheduleStore::swapWorkingTime(const ScheduleEntry& entry, int mode,
                                             const std::optional<WorkingTime>& expected,
                                             const std::optional<WorkingTime>& replacement) const {
    ScheduleHours hours;
    writeHeld(entry, ExclusiveFile::Mode::Read, [&](ExclusiveFile&, IndexSlots&) {
        const rasprec schedule = readRasprec(readScheduleBytes(entry, writeWait()), entry.filename);
        // Must come before the index mode - 1 below.
        checkMode(entry, schedule, mode);
        hours = readHours(entry, schedule);
        // Compares this one mode's time; another program's change to a different mode's hours does
        // not refuse the swap and is kept.
        if (hours.timeOf(mode) != expected)
            throw ChangedMeanwhileError(entry.name);
        hours.modes[static_cast<std::size_t>(mode - 1)] = replacement;
        // The full set is checked again with the new time in it, before the file is written.
        checkHours(entry, schedule, hours);
        putHours(entry, hours);
    });
    return hours;
}

void ScheduleStore::checkHours(const ScheduleEntry& entry, const rasprec& schedule,
                               const ScheduleHours& hours) const {
    if (const std::optional<std::string> problem = hoursProblem(hours, schedule.modecount))
        throw StoreError(refusedHoursMessage(entry.name, *problem));
}

void ScheduleStore::putHours(const ScheduleEntry& entry, const ScheduleHours& hours) const {
    // Going back to the defaults removes the file, so readHours finds none and returns the
    // defaults.
    if (hours.isDefault()) {
        deleteHoursFile(entry);
        return;
    }
    ReplacementFile file(hoursPath(entry));
    writeFile(file, writeHoursFile(hours));
    file.commit();
}

ScheduleEntry ScheduleStore::renameSchedule(const ScheduleEntry& entry,
                                            std::string_view name) const {
    const std::vector<std::uint8_t> encoded = encodeCut(controlsAsSpaces(name), kScheduleNameBytes);
    writeHeld(entry, ExclusiveFile::Mode::ReadWrite, [&](ExclusiveFile& index, IndexSlots&) {
        // Patches the raw index bytes, so the other slots go back as they were; a short index is
        // first filled up with zeros, since writeSlotName needs all 3390. The slot number was
        // checked by checkStillHeld.
        std::vector<std::uint8_t> bytes = index.read(kIndexSize);
        bytes.resize(kIndexSize);
        writeSlotName(bytes, entry.slot, encoded);
        writeFile(index, bytes);
    });
    // The name is decoded from the encoded and cut bytes, so the new entry matches what the index
    // now holds and can be used for the next change.
    return {fromCp1251(encoded), entry.filename, entry.slot, entry.contents};
}

rasprec ScheduleStore::renameMode(ScheduleEntry& entry, int mode, std::string_view name) const {
    const std::vector<std::uint8_t> encoded = encodedModeName(name);
    return rewriteSchedule(entry, [&](const rasprec& schedule, std::span<std::uint8_t> bytes) {
        // Runs inside the patch, against the schedule just read from the file; a throw here leaves
        // the file unwritten.
        checkMode(entry, schedule, mode);
        writeModeName(bytes, mode, encoded);
    });
}

rasprec ScheduleStore::recolorMode(ScheduleEntry& entry, int mode, std::uint32_t color) const {
    return rewriteSchedule(entry, [&](const rasprec& schedule, std::span<std::uint8_t> bytes) {
        checkMode(entry, schedule, mode);
        writeModeColor(bytes, mode, color);
    });
}

// The cycle is aligned on the start date alone, so moving it moves every day of the cycle.
rasprec ScheduleStore::shiftCycle(ScheduleEntry& entry, int days) const {
    return rewriteSchedule(entry, [&](const rasprec& schedule, std::span<std::uint8_t> bytes) {
        // With days 1, a start of 10 June becomes 11 June, and a date that was cycle day 3 becomes
        // cycle day 2. Negative days move it the other way.
        const TDateTime start = schedule.startdate + days;
        if (!isValidStoredDate(start))
            throw StoreError(shiftedOutsideYearsMessage(days));
        writeStartDate(bytes, start);
    });
}

// Changes a few bytes of the schedule file and keeps the rest, including what follows the first
// 440 bytes. With a single file to replace, no staging is needed.
rasprec ScheduleStore::rewriteSchedule(
    ScheduleEntry& entry,
    const std::function<void(const rasprec&, std::span<std::uint8_t>)>& patch) const {
    const std::filesystem::path path = schedulePath(entry);
    std::vector<std::uint8_t> bytes;
    writeHeld(entry, ExclusiveFile::Mode::Read, [&](ExclusiveFile&, IndexSlots&) {
        {
            // The block closes the file before its replacement is put under the same name.
            ExclusiveFile file(path, ExclusiveFile::Mode::Read, writeWait());
            bytes = file.read(kMaxScheduleFileBytes + 1);
        }
        if (bytes.size() > kMaxScheduleFileBytes)
            throw StoreError(tooLongScheduleFileMessage(entry.filename));
        // readRasprec goes first and refuses fewer than 440 bytes, so the offsets that the patch
        // writes to exist. The patch gets the record as it was before the change.
        patch(readRasprec(bytes, entry.filename), bytes);
        ReplacementFile file(path);
        writeFile(file, bytes);
        file.commit();
    });
    // Cut to 440 bytes because holdsContentsRead compares that many; keeping the tail would make
    // the entry look stale at its next use.
    bytes.resize(std::min(bytes.size(), kRasprecSize));
    entry.contents = std::move(bytes);
    return readRasprec(entry.contents, entry.filename);
}
