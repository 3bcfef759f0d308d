/*
 * Finds the store, picks a schedule in it and reads that schedule with its changes and calendar.
 * openStore comes first, chooseSchedule turns a name or the saved selection into an entry of that
 * store, and readSchedule reads the entry. Damage to what the days can be shown without, the
 * changes and the calendar, becomes a warning inside the ReadSchedule; a missing store, an unknown
 * name or an unreadable schedule is thrown.
 */
#include "store_access.h"

#include "errors.h"
#include "schedule_names.h"

#include <chrono>
#include <store/changes_file.h>
#include <store/file_access.h>
#include <store/production_calendar.h>
#include <store/selection.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <store/user_folders.h>
#include <store/working_times.h>

namespace {

constexpr auto kBusyWait = std::chrono::seconds(1);

std::string noIndexMessage(const std::filesystem::path& folder, const std::string& indexName) {
    return "в папке «" + folder.string() + "» нет хранилища расписаний (файла " + indexName + ")";
}

std::string noStoreMessage(const std::optional<std::filesystem::path>& dataFolder,
                           const std::string& indexName) {
    // Without a data folder only the current one was searched, so only that one is named.
    const std::string places = dataFolder
                                   ? "ни в папке «" + dataFolder->string() + "», ни в текущей папке"
                                   : "в текущей папке";
    return "хранилище расписаний не найдено: нет файла " + indexName + " " + places +
           "; укажите папку параметром --store";
}

std::string emptyStoreMessage(const std::filesystem::path& folder) {
    return "в хранилище «" + folder.string() +
           "» нет ни одного расписания; создайте его кнопкой «добавить» в программе smenograd";
}

std::string unknownScheduleMessage(const std::string& named) {
    return "расписание «" + named + "» не найдено; список расписаний: smena --list";
}

// With the slots, which tell apart two schedules of one name.
std::string ambiguousNameMessage(const std::string& named,
                                 const std::vector<ScheduleEntry>& candidates) {
    std::string names;
    for (const ScheduleEntry& candidate : candidates)
        names += (names.empty() ? "«" : ", «") + candidate.name + "» (ячейка " +
                 std::to_string(candidate.slot) + ")";
    return "«" + named + "» начинает названия нескольких расписаний: " + names +
           "; укажите название точнее или номер ячейки";
}

std::optional<std::filesystem::path> dataFolder(const StorePlaces& places) {
    return dataFolderOf({.xdgDataHome = places.xdgDataHome, .home = places.home});
}

bool holdsIndex(const ScheduleStore& store) {
    return fileExists(store.indexPath());
}

std::string indexNameOf(const ScheduleStore& store) {
    return store.indexPath().filename().string();
}

ScheduleStore storeIn(const std::filesystem::path& folder) {
    return ScheduleStore(folder, kBusyWait);
}

} // namespace

ScheduleStore openStore(const std::optional<std::string>& givenFolder, const StorePlaces& places) {
    // A given folder is the only one tried: without an index there the call fails and does not
    // fall back to the data folder or the current one.
    if (givenFolder) {
        ScheduleStore given = storeIn(*givenFolder);
        if (!holdsIndex(given))
            throw SmenaError(noIndexMessage(*givenFolder, indexNameOf(given)));
        return given;
    }
    const std::optional<std::filesystem::path> data = dataFolder(places);
    // The data folder wins when both places hold an index, and is passed over without a message
    // when it holds none.
    if (data && holdsIndex(storeIn(*data)))
        return storeIn(*data);
    ScheduleStore current = storeIn(places.currentFolder);
    if (!holdsIndex(current))
        throw SmenaError(noStoreMessage(data, indexNameOf(current)));
    return current;
}

namespace {

// A listed schedule whose file is gone is named as the store names it to the viewer; smena
// frees no slot for it, as it writes nothing.
rasprec scheduleRecord(const ScheduleStore& store, const ScheduleEntry& entry) {
    try {
        return store.readSchedule(entry);
    } catch (const StoreError&) {
        // Looked at only after the read has failed. Both must hold: the entry uses the file name
        // that belongs to its slot, and that file is absent. A file that is there but cannot be
        // read, or an entry with another file name, keeps the store's own error.
        const bool ownFileGone = entry.filename == scheduleFileName(entry.slot) &&
                                 !fileExists(store.directory() / entry.filename);
        if (ownFileGone)
            throw SmenaError(missingScheduleMessage(entry.name));
        // A bare throw passes on the same exception with its own type, so handlers for narrower
        // errors still match.
        throw;
    }
}

} // namespace

std::vector<ScheduleEntry> storedSchedules(const ScheduleStore& store) {
    std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    // After this check callers may rely on at least one entry, as chooseSchedule does when it
    // indexes the list.
    if (entries.empty())
        throw SmenaError(emptyStoreMessage(store.directory()));
    return entries;
}

ScheduleEntry chooseSchedule(const ScheduleStore& store, const std::optional<std::string>& named,
                             const std::function<int()>& savedSelection) {
    const std::vector<ScheduleEntry> entries = storedSchedules(store);
    // savedSelection is called only on this path. The result of restoredPosition indexes the list
    // unchecked, so it must lie between 0 and entries.size() - 1.
    if (!named)
        return entries[restoredPosition(savedSelection(), entries.size())];
    const std::vector<ScheduleEntry> found = schedulesNamed(entries, *named);
    // More than one can come only from the rules that ignore case, since those for a slot and for
    // an exact name stop at their first match.
    if (found.size() == 1)
        return found.front();
    throw SmenaError(found.empty() ? unknownScheduleMessage(*named)
                                   : ambiguousNameMessage(*named, found));
}

namespace {

// As in the viewer, a damaged hours or calendar file is told and the days shown without holidays.
std::shared_ptr<const ProductionCalendar>
calendarOf(const ScheduleStore& store, const ScheduleEntry& entry, const rasprec& record,
           const CalendarLoader& load, std::vector<std::string>& warnings) {
    try {
        const CalendarCountry country = store.readHours(entry, record).country;
        // None gives a null pointer without calling load. A damaged file gives null too, so only
        // the added warning tells the two apart.
        if (country == CalendarCountry::None)
            return nullptr;
        return std::make_shared<const ProductionCalendar>(load(country, store.directory()));
    } catch (const DamagedHoursError& error) {
        warnings.emplace_back(error.what());
    } catch (const DamagedCalendarError& error) {
        warnings.emplace_back(error.what());
    }
    return nullptr;
}

// The schedule with the changes that readChanges reads for its record.
template <typename ReadChanges>
ReadSchedule readScheduleWith(const ScheduleStore& store, const ScheduleEntry& entry,
                              const CalendarLoader& load, const ReadChanges& readChanges) {
    // Read first because the changes and the hours are both read against this record; its errors
    // are not caught, as there is nothing to show without it.
    const rasprec record = scheduleRecord(store, entry);
    ReadSchedule read{{entry.name, {}}, {record, {}}, {}};
    // Keeps the record's order, which ShownSchedule::modeOf counts on: mode 1 of a day is found at
    // modes[0].
    for (std::size_t mode = 0; mode < record.modecount; ++mode)
        read.shown.modes.push_back({record.modes[mode].name.text(), record.modes[mode].color});
    // As in the viewer, a damaged changes file is told and the cycle shown without it.
    try {
        // When this throws, changes stays empty as it was created.
        read.days.changes = readChanges(record);
    } catch (const DamagedChangesError& error) {
        read.warnings.emplace_back(error.what());
    }
    // Comes after the changes, so a warning about them stands before one about the hours or the
    // calendar.
    read.days.calendar = calendarOf(store, entry, record, load, read.warnings);
    return read;
}

} // namespace

ReadSchedule readSchedule(const ScheduleStore& store, const ScheduleEntry& entry,
                          const CalendarLoader& load) {
    // The two overloads differ only in this callback. It may capture by reference because
    // readScheduleWith calls it before returning and does not keep it.
    return readScheduleWith(store, entry, load, [&](const rasprec& record) {
        return store.readChanges(entry, record);
    });
}

ReadSchedule readSchedule(const ScheduleStore& store, const ScheduleEntry& entry,
                          const CalendarLoader& load, TDateTime first, TDateTime last) {
    return readScheduleWith(store, entry, load, [&](const rasprec& record) {
        // Limits the changes to the days from first to last; the record and the calendar are read
        // as in the other overload.
        return store.readChangesBetween(entry, record, first, last);
    });
}
