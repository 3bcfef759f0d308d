#pragma once

#include <QString>
#include <calendar_export/ics_export.h>
#include <cstdint>
#include <map>
#include <optional>
#include <store/dates.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <vector>

// Each listed schedule's calendar file kept current in the folder that the user chose (one synced
// to a phone, or served for a subscription): every mode, as import's export starts it, rewritten
// whole after each change, named after the schedule and its slot, removed with the schedule. The
// calendar module is loaded at the first file to write, never while no folder is chosen.
class CalendarFolder {
public:
    CalendarFolder(SettingsFile settings, QString moduleFolder, TodayFunction today);

    // Empty while no files are kept. Throws StoreError when the settings cannot be read.
    QString folder() const;
    // Throws StoreError when the settings cannot be written.
    void keepIn(const QString& folder);
    void stopKeeping();

    // Writes the file of each listed schedule whose calendar is not the one its file holds and
    // removes the files of this folder's schedules that are not listed. A schedule whose files
    // cannot be read keeps its calendar file as it was. The failure to keep the folder, in
    // Russian, the first time after a success; nullopt otherwise, so that it is told once.
    std::optional<QString> update(const ScheduleStore& store,
                                  const std::vector<ScheduleEntry>& listed);

private:
    struct Written {
        QString fileName;
        CalendarExport calendar;
    };
    void forgetWritten();
    void updateIn(const QString& folder, const ScheduleStore& store,
                  const std::vector<ScheduleEntry>& listed);
    void keepCurrent(const QString& folder, std::uint16_t slot, const QString& fileName,
                     const CalendarExport& calendar);
    bool isCurrent(std::uint16_t slot, const QString& fileName,
                   const CalendarExport& calendar) const;

    SettingsFile settings;
    QString moduleFolder;
    TodayFunction today;
    // What each slot's file holds as this run last wrote or found it.
    std::map<std::uint16_t, Written> written;
    bool failureTold = false;
};

// The name of a schedule's calendar file: its name made safe as a file name, and its slot, so
// that two schedules of one name keep files of their own.
QString calendarFileName(const ScheduleEntry& entry);
