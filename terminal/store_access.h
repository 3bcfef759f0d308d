#pragma once

#include "day_source.h"
#include "shown_schedule.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <store/production_calendar.h>
#include <store/schedule_store.h>
#include <string>
#include <vector>

// Where the store is looked for when no folder is given.
struct StorePlaces {
    std::optional<std::string> xdgDataHome; // $XDG_DATA_HOME
    std::optional<std::string> home;        // $HOME
    std::filesystem::path currentFolder;
};

// The store, read only: every file is held just while it is read, and a file that another
// program holds is waited for up to a second.
ScheduleStore openStore(const std::optional<std::string>& givenFolder, const StorePlaces& places);

// The used slots in the store's order. Throws SmenaError when there is none.
std::vector<ScheduleEntry> storedSchedules(const ScheduleStore& store);

// The schedule that the user names (a slot number, a name or the beginning of one name alone:
// schedulesNamed), else the viewer's saved selection, else the first. savedSelection is asked
// only when no schedule is named. Throws SmenaError when there is none, or when the word begins
// several names.
ScheduleEntry chooseSchedule(const ScheduleStore& store, const std::optional<std::string>& named,
                             const std::function<int()>& savedSelection);

// One schedule read from the store: what is shown of it and the mode of each of its days.
struct ReadSchedule {
    ShownSchedule shown;
    DaySource days;
    // Why the days are shown without their changes or holidays (a damaged changes, hours or
    // calendar file); none otherwise.
    std::vector<std::string> warnings;
};
// Loads the production calendar of a country with the years the user added to the store; a
// damaged file throws DamagedCalendarError.
using CalendarLoader =
    std::function<ProductionCalendar(CalendarCountry, const std::filesystem::path& storeFolder)>;
// The schedule with its changes and the calendar that its hours name.
ReadSchedule readSchedule(const ScheduleStore& store, const ScheduleEntry& entry,
                          const CalendarLoader& calendarOf);
// As readSchedule, for the days from first to last alone: the changes of other days are not kept.
ReadSchedule readSchedule(const ScheduleStore& store, const ScheduleEntry& entry,
                          const CalendarLoader& calendarOf, TDateTime first, TDateTime last);
