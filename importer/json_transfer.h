#pragma once

#include <QByteArray>
#include <QString>
#include <store/records.h>

// A stored schedule as a small self-describing JSON file, for passing it to another machine.
struct TransferSchedule {
    QString name;
    rasprec record;
};

// What reading a transfer file gave: the schedule, or a Russian message naming the faulty field.
struct TransferReading {
    TransferSchedule schedule;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

inline constexpr int kTransferFormatVersion = 1;

QByteArray WriteTransferJson(const TransferSchedule& schedule);
// Checks every field against the store's limits; a sound file gives a record whose bytes are
// those the editor would have written for the same schedule.
TransferReading ReadTransferJson(const QByteArray& bytes);
