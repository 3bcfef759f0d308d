#include "schedule_store.h"

#include "cp1251.h"
#include "file_access.h"
#include "store_error.h"
#include "texts.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kIndexFileName = "rasps.skd";

void writeIndexTo(ExclusiveFile& file, const IndexSlots& slots) {
    file.writeAtStart(writeIndex(slots));
}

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

ScheduleStore::ScheduleStore(std::filesystem::path directory) : dir(std::move(directory)) {}

std::filesystem::path ScheduleStore::indexPath() const {
    return dir / kIndexFileName;
}

IndexSlots ScheduleStore::readIndexFrom(ExclusiveFile& file) const {
    return readIndex(file.read(kIndexSize));
}

void ScheduleStore::CheckIndexFile(const ShowMessage& showMessage) const {
    if (!fileExists(indexPath())) {
        showMessage(std::string(kFirstRunMessage));
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Create);
        writeIndexTo(file, IndexSlots{});
        return;
    }
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite);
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
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Read);
    const IndexSlots slots = readIndexFrom(file);
    return std::any_of(slots.begin(), slots.end(), isFreeSlot);
}

std::vector<ScheduleEntry> ScheduleStore::loadUsedSlots() const {
    IndexSlots slots;
    {
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Read);
        slots = readIndexFrom(file);
    }
    std::vector<ScheduleEntry> entries;
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        if (!isFreeSlot(slots[n]))
            entries.push_back(entryOf(slots[n], n));
    }
    return entries;
}

std::optional<ScheduleEntry> ScheduleStore::claimSlot(std::string_view name) const {
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite);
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

void ScheduleStore::freeSlot(const ScheduleEntry& entry) const {
    const std::filesystem::path path = schedulePath(entry);
    // The index is held first, so that a delete it cannot finish leaves the schedule whole.
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite);
    removeDurably(path);
    IndexSlots slots = readIndexFrom(file);
    slots[entry.slot - 1u].used = 0;
    writeIndexTo(file, slots);
}

rasprec ScheduleStore::readSchedule(const ScheduleEntry& entry) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Read);
    return readRasprec(file.read(kRasprecSize), entry.filename);
}

void ScheduleStore::writeSchedule(const ScheduleEntry& entry, const rasprec& record) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Create);
    file.writeAtStart(writeRasprec(record));
}

std::filesystem::path ScheduleStore::schedulePath(const ScheduleEntry& entry) const {
    // Only the slot's own file name in this directory is ever opened, created or deleted,
    // whatever a damaged index may say.
    if (entry.slot < 1 || entry.slot > kSlotCount || entry.filename != scheduleFileName(entry.slot))
        throw StoreError("Расписание \"" + entry.name +
                         "\" повреждено: в индексе указан недопустимый файл \"" + entry.filename +
                         "\".");
    return dir / entry.filename;
}
