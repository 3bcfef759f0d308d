#pragma once

#include "records.h"

#include <QDir>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One used slot of the index: what the viewer's list needs of it.
struct ScheduleEntry {
    QString name;
    QString filename;
    std::uint16_t slot = 0; // 1 to 30
};

// The name of slot N's schedule file: "rasp" + N + ".skd".
QString ScheduleFileName(int slot);

using ShowMessage = std::function<void(const QString&)>;

// The schedule store in one directory (the working directory of the programs):
// the index "rasps.skd" and one file per used slot. Every open is exclusive and lasts for one
// whole-file read or write. Platform failures throw StoreError.
class ScheduleStore {
public:
    explicit ScheduleStore(QDir directory = QDir::current());

    // Creates the index on the first run (with kFirstRunMessage) and frees the used slots whose
    // file is missing (one message each, in slot order); always rewrites the index.
    void CheckIndexFile(const ShowMessage& showMessage) const;
    bool HasFreeSlot() const;
    // The used slots, in slot order.
    std::vector<ScheduleEntry> LoadUsedSlots() const;
    // Claims the lowest free slot for the name (cut to 100 bytes); nullopt when none is free,
    // and then nothing is written.
    std::optional<ScheduleEntry> ClaimSlot(const QString& name) const;
    // Deletes the entry's schedule file (its result ignored), then clears the slot's used byte.
    void FreeSlot(const ScheduleEntry& entry) const;

    rasprec ReadSchedule(const ScheduleEntry& entry) const;
    // Creates (or empties and replaces) the entry's schedule file and writes the record.
    void WriteSchedule(const ScheduleEntry& entry, const rasprec& record) const;

    QString indexPath() const;
    const QDir& directory() const { return dir; }

private:
    // The path of the entry's file; throws when the stored name is not the slot's own.
    QString schedulePath(const ScheduleEntry& entry) const;
    IndexSlots readIndexFrom(class ExclusiveFile& file) const;

    QDir dir;
};
