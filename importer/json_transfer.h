#pragma once

#include <QByteArray>
#include <QString>
#include <store/day_changes.h>
#include <store/records.h>
#include <store/working_times.h>

// A stored schedule as a small self-describing JSON file, for passing it to another machine.
//
// The file is one object:
//   "version":   1, 2, 3 or 4;
//   "name":      the schedule's name;
//   "startdate": its first day, "YYYY-MM-DD";
//   "cycle":     the mode number (1 to the number of modes) of each cycle day;
//   "modes":     [{"name": "в день", "color": "#rrggbb"}, ...];
//   "changes":   from version 2: the day changes, one object a date, e.g.
//                [{"date": "2027-01-14", "mode": 2}, {"date": "2027-01-15", "mode": 0}],
//                where mode 0 is "без режима"; from version 4 a day may instead be an absence
//                by the store's ASCII word, {"date": "2027-01-16", "absence": "leave"};
//   "hours":     from version 3: the production calendar ("ru", "by", "kz" or "none"), the
//                working week in hours (40, 36 or 24), the accounting period ("month",
//                "quarter", "half-year" or "year") and the modes' working times, e.g.
//                {"calendar": "ru", "period": "quarter", "week": 40, "times":
//                 [{"mode": 1, "start": "08:00", "end": "20:00", "break": 60}]}.
// A schedule with an absence is written as version 4; one without is written as version 3 when it
// has hours, as version 2 when it has changes, else as version 1, byte for byte as before, so that
// an importer that knows only those still reads it.
struct TransferSchedule {
    QString name;
    rasprec record;
    DayChanges changes;
    ScheduleHours hours{};
};

// What reading a transfer file gave: the schedule, or a Russian message naming the faulty field.
struct TransferReading {
    TransferSchedule schedule;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

inline constexpr int kTransferFormatVersion = 4;

QByteArray writeTransferJson(const TransferSchedule& schedule);
// True when the two would be written as the same file: bytes that a transfer file does not carry
// (those after a name's length) do not tell them apart.
bool sameTransferContents(const TransferSchedule& one, const TransferSchedule& other);
// Checks every field against the store's limits; a sound file gives a record whose bytes are
// those the editor would have written for the same schedule, and names without control
// characters.
TransferReading readTransferJson(const QByteArray& bytes);
