#include "schedule_store.h"

#include "cp1251.h"
#include "exclusive_file.h"
#include "store_error.h"
#include "texts.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kIndexFileName = QStringLiteral("rasps.skd");

QByteArray toBytes(const std::array<std::uint8_t, kIndexSize>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::span<const std::uint8_t> asSpan(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

void writeIndexTo(ExclusiveFile& file, const IndexSlots& slots) {
    file.writeAtStart(toBytes(WriteIndex(slots)));
}

bool isFreeSlot(const raspslot& slot) {
    return slot.used == 0;
}

// A removal is on disk only once its directory is flushed.
void removeDurably(const QString& path) {
    if (!QFile::remove(path))
        return;
    const int dirFd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

QString ScheduleFileName(int slot) {
    return QStringLiteral("rasp%1.skd").arg(slot);
}

ScheduleStore::ScheduleStore(QDir directory) : dir(std::move(directory)) {}

QString ScheduleStore::indexPath() const {
    return dir.filePath(kIndexFileName);
}

IndexSlots ScheduleStore::readIndexFrom(ExclusiveFile& file) const {
    return ReadIndex(asSpan(file.read(static_cast<qint64>(kIndexSize))));
}

void ScheduleStore::CheckIndexFile(const ShowMessage& showMessage) const {
    if (!QFileInfo::exists(indexPath())) {
        showMessage(kFirstRunMessage);
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Create);
        writeIndexTo(file, IndexSlots{});
        return;
    }
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite);
    IndexSlots slots = readIndexFrom(file);
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        raspslot& slot = slots[n];
        if (isFreeSlot(slot) || QFileInfo::exists(dir.filePath(ScheduleFileName(int(n) + 1))))
            continue;
        showMessage(MissingScheduleMessage(slot.name.text()));
        slot.used = 0;
    }
    writeIndexTo(file, slots);
}

bool ScheduleStore::HasFreeSlot() const {
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Read);
    const IndexSlots slots = readIndexFrom(file);
    return std::any_of(slots.begin(), slots.end(), isFreeSlot);
}

std::vector<ScheduleEntry> ScheduleStore::LoadUsedSlots() const {
    IndexSlots slots;
    {
        ExclusiveFile file(indexPath(), ExclusiveFile::Mode::Read);
        slots = readIndexFrom(file);
    }
    std::vector<ScheduleEntry> entries;
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        if (!isFreeSlot(slots[n]))
            entries.push_back({slots[n].name.text(), slots[n].filename.text(),
                               static_cast<std::uint16_t>(n + 1)});
    }
    return entries;
}

std::optional<ScheduleEntry> ScheduleStore::ClaimSlot(const QString& name) const {
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite);
    IndexSlots slots = readIndexFrom(file);
    const auto freeSlot = std::find_if(slots.begin(), slots.end(), isFreeSlot);
    if (freeSlot == slots.end())
        return std::nullopt;
    const int number = static_cast<int>(freeSlot - slots.begin()) + 1;
    freeSlot->used = 1;
    freeSlot->name.assign(EncodeCut(name, kScheduleNameBytes));
    freeSlot->filename.assign(ScheduleFileName(number).toLatin1());
    writeIndexTo(file, slots);
    return ScheduleEntry{freeSlot->name.text(), freeSlot->filename.text(),
                         static_cast<std::uint16_t>(number)};
}

void ScheduleStore::FreeSlot(const ScheduleEntry& entry) const {
    const QString path = schedulePath(entry);
    // The index is held first, so that a delete it cannot finish leaves the schedule whole.
    ExclusiveFile file(indexPath(), ExclusiveFile::Mode::ReadWrite);
    removeDurably(path);
    IndexSlots slots = readIndexFrom(file);
    slots[entry.slot - 1u].used = 0;
    writeIndexTo(file, slots);
}

rasprec ScheduleStore::ReadSchedule(const ScheduleEntry& entry) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Read);
    const QByteArray bytes = file.read(static_cast<qint64>(kRasprecSize));
    return ReadRasprec(asSpan(bytes), entry.filename);
}

void ScheduleStore::WriteSchedule(const ScheduleEntry& entry, const rasprec& record) const {
    ExclusiveFile file(schedulePath(entry), ExclusiveFile::Mode::Create);
    const auto bytes = WriteRasprec(record);
    file.writeAtStart(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
}

QString ScheduleStore::schedulePath(const ScheduleEntry& entry) const {
    // Only the slot's own file name in this directory is ever opened, created or deleted,
    // whatever a damaged index may say.
    if (entry.slot < 1 || entry.slot > kSlotCount || entry.filename != ScheduleFileName(entry.slot))
        throw StoreError(
            QStringLiteral("Расписание \"%1\" повреждено: в индексе указан недопустимый файл "
                           "\"%2\".")
                .arg(entry.name, entry.filename));
    return dir.filePath(entry.filename);
}
