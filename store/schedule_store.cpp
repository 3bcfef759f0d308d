#include "schedule_store.h"

#include "cp1251.h"
#include "file_access.h"
#include "store_error.h"
#include "texts.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kIndexFileName = "rasps.skd";

bool isFreeSlot(const raspslot& slot) {
    return slot.used == 0;
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

ScheduleEntry entryOf(const raspslot& slot, std::size_t index) {
    return {slot.name.text(), slot.filename.text(), static_cast<std::uint16_t>(index + 1)};
}

} // namespace

std::string scheduleFileName(int slot) {
    return "rasp" + std::to_string(slot) + ".skd";
}

ScheduleStore::ScheduleStore(std::filesystem::path directory, std::chrono::milliseconds busyWait)
    : dir(std::move(directory)), busyWait(busyWait) {}

std::filesystem::path ScheduleStore::indexPath() const {
    return dir / kIndexFileName;
}

IndexSlots ScheduleStore::readIndexFrom(ExclusiveFile& file) const {
    return readIndex(file.read(kIndexSize));
}

void ScheduleStore::writeIndexTo(ExclusiveFile& file, const IndexSlots& slots) const {
    writeFile(file, writeIndex(slots));
}

void ScheduleStore::writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const {
    file.write(bytes);
}

bool ScheduleStore::deleteFile(const std::filesystem::path& path) const {
    return removeFile(path);
}

void ScheduleStore::CheckIndexFile(const ShowMessage& showMessage) const {
    IndexSlots slots;
    openCheckedIndex(showMessage, slots, false);
}

ExclusiveFile ScheduleStore::openCheckedIndex(const ShowMessage& showMessage, IndexSlots& slots,
                                              bool forChange) const {
    if (!fileExists(indexPath())) {
        showMessage(std::string(kFirstRunMessage));
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Create, busyWait);
        slots = IndexSlots{};
        writeIndexTo(file, slots);
        return file;
    }
    ExclusiveFile file(indexPath(),
                       forChange ? ExclusiveFile::Mode::ReadWrite
                                 : ExclusiveFile::Mode::ReadWriteOrRead,
                       busyWait);
    checkHeldIndex(file, showMessage, slots);
    return file;
}

// A store that may only be read is checked all the same, so that its schedules still show.
void ScheduleStore::checkHeldIndex(ExclusiveFile& file, const ShowMessage& showMessage,
                                   IndexSlots& slots) const {
    const std::vector<std::uint8_t> stored = file.read(kIndexSize);
    slots = readIndex(stored);
    std::vector<std::string> fileNames;
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        fileNames.push_back(scheduleFileName(static_cast<int>(n) + 1));
        raspslot& slot = slots[n];
        if (isFreeSlot(slot) || fileExists(dir / fileNames.back()))
            continue;
        showMessage(missingScheduleMessage(slot.name.text()));
        slot.used = 0;
    }
    const auto checked = writeIndex(slots);
    if (!std::equal(checked.begin(), checked.end(), stored.begin(), stored.end())) {
        if (const std::optional<std::string> refusal = file.writeRefusal()) {
            showMessage(*refusal);
            return;
        }
        writeIndexTo(file, slots);
    }
    // The index is held, so no save is under way whose temporary file this could take.
    removeLeftoverTemporaries(dir, fileNames);
}

bool ScheduleStore::HasFreeSlot() const {
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Read, busyWait);
    const IndexSlots slots = readIndexFrom(file);
    return std::any_of(slots.begin(), slots.end(), isFreeSlot);
}

std::vector<ScheduleEntry> ScheduleStore::loadUsedSlots() const {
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
                                                        const ShowMessage& showMessage) const {
    IndexSlots slots;
    ExclusiveFile index = openCheckedIndex(showMessage, slots, true);
    const auto slot = std::find_if(slots.begin(), slots.end(), isFreeSlot);
    if (slot == slots.end())
        return std::nullopt;
    const auto position = static_cast<std::size_t>(slot - slots.begin());
    slot->used = 1;
    slot->name.assign(encodeCut(name, kScheduleNameBytes));
    slot->filename.assign(bytesOf(scheduleFileName(static_cast<int>(position) + 1)));
    const ScheduleEntry entry = entryOf(*slot, position);
    writeSchedule(entry, record);
    try {
        writeIndexTo(index, slots);
    } catch (const StoreError&) {
        // The slot stays free, so its new file would only be in the way of the next save.
        try {
            deleteFile(schedulePath(entry));
        } catch (const StoreError&) {
            // The index's failure is what the user is told; the next save replaces the file.
        }
        throw;
    }
    return entry;
}

void ScheduleStore::freeSlot(const ScheduleEntry& entry) const {
    ExclusiveFile index(indexPath(), ExclusiveFile::Mode::ReadWrite, busyWait);
    IndexSlots slots = readIndexFrom(index);
    // A stored name that is not the slot's own names no file of this store: the slot goes, and
    // whatever the name points at stays untouched.
    if (const std::optional<std::filesystem::path> path = ownPath(entry))
        deleteFile(*path);
    slots[entry.slot - 1u].used = 0;
    writeIndexTo(index, slots);
}

rasprec ScheduleStore::readSchedule(const ScheduleEntry& entry) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Read, busyWait);
    return readRasprec(file.read(kRasprecSize), entry.filename);
}

void ScheduleStore::writeSchedule(const ScheduleEntry& entry, const rasprec& record) const {
    ReplacementFile file(schedulePath(entry));
    writeFile(file, writeRasprec(record));
    file.commit();
}

// Only the slot's own file name in this directory is ever opened, created or deleted, whatever
// a damaged index may say.
std::optional<std::filesystem::path> ScheduleStore::ownPath(const ScheduleEntry& entry) const {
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
