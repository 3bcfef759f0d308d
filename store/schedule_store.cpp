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

void ScheduleStore::writeFile(ExclusiveFile& file, std::span<const std::uint8_t> bytes) const {
    file.writeAtStart(bytes);
}

void ScheduleStore::CheckIndexFile(const ShowMessage& showMessage) const {
    if (!fileExists(indexPath())) {
        showMessage(std::string(kFirstRunMessage));
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Create, busyWait);
        writeIndexTo(file, IndexSlots{});
        return;
    }
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite, busyWait);
    IndexSlots slots = readIndexFrom(file);
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        raspslot& slot = slots[n];
        if (isFreeSlot(slot) || fileExists(dir / scheduleFileName(static_cast<int>(n) + 1)))
            continue;
        showMessage(missingScheduleMessage(slot.name.text()));
        slot.used = 0;
    }
    writeIndexTo(file, slots);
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
    CheckIndexFile(showMessage);
    const std::optional<ScheduleEntry> entry = claimSlot(name);
    if (entry)
        writeOrGiveBack(*entry, record);
    return entry;
}

std::optional<ScheduleEntry> ScheduleStore::claimSlot(std::string_view name) const {
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite, busyWait);
    IndexSlots slots = readIndexFrom(file);
    const auto freeSlot = std::find_if(slots.begin(), slots.end(), isFreeSlot);
    if (freeSlot == slots.end())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(freeSlot - slots.begin());
    freeSlot->used = 1;
    freeSlot->name.assign(encodeCut(name, kScheduleNameBytes));
    freeSlot->filename.assign(bytesOf(scheduleFileName(static_cast<int>(index) + 1)));
    writeIndexTo(file, slots);
    return entryOf(*freeSlot, index);
}

void ScheduleStore::writeOrGiveBack(const ScheduleEntry& entry, const rasprec& record) const {
    try {
        writeSchedule(entry, record);
    } catch (const StoreError&) {
        giveBack(entry);
        throw;
    }
}

// A schedule file that could not be written whole holds nothing to keep, so it goes first.
void ScheduleStore::giveBack(const ScheduleEntry& entry) const {
    removeDurably(schedulePath(entry));
    try {
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite, busyWait);
        clearUsed(file, entry);
    } catch (const StoreError&) {
        // The write's failure is what the user is told. The slot, its file gone, is freed by
        // the next CheckIndexFile.
    }
}

void ScheduleStore::freeSlot(const ScheduleEntry& entry) const {
    const std::filesystem::path path = schedulePath(entry);
    // The index is held first, so that a delete it cannot finish leaves the schedule whole.
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite, busyWait);
    removeDurably(path);
    clearUsed(file, entry);
}

void ScheduleStore::clearUsed(ExclusiveFile& indexFile, const ScheduleEntry& entry) const {
    IndexSlots slots = readIndexFrom(indexFile);
    slots[entry.slot - 1u].used = 0;
    writeIndexTo(indexFile, slots);
}

rasprec ScheduleStore::readSchedule(const ScheduleEntry& entry) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Read, busyWait);
    return readRasprec(file.read(kRasprecSize), entry.filename);
}

void ScheduleStore::writeSchedule(const ScheduleEntry& entry, const rasprec& record) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Create, busyWait);
    writeFile(file, writeRasprec(record));
}

std::filesystem::path ScheduleStore::schedulePath(const ScheduleEntry& entry) const {
    // Only the slot's own file name in this directory is ever opened, created or deleted,
    // whatever a damaged index may say.
    if (entry.slot < 1 || entry.slot > kSlotCount || entry.filename != scheduleFileName(entry.slot))
        throw StoreError(damagedScheduleMessage(
            entry.name, "в индексе указан недопустимый файл \"" + entry.filename + "\""));
    return dir / entry.filename;
}
