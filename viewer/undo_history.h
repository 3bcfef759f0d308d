#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <store/absence.h>
#include <store/colors.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <store/working_times.h>
#include <string>
#include <variant>
#include <vector>

// The changes that a window can take back, each as what its target held before and after.
struct DaysChange {
    TDateTime first = 0;
    TDateTime last = 0;
    std::vector<DayChange> before; // the run's changes, in date order
    std::vector<DayChange> after;
};
// What storing a run of days changed; nullopt when the run already held the marks.
std::optional<DaysChange> daysChangeOf(TDateTime first, TDateTime last, const MarkedDays& marked);

struct ScheduleRename {
    std::string before;
    std::string after;
};
struct ModeRename {
    int mode = 1;
    std::string before;
    std::string after;
};
struct ModeRecolor {
    int mode = 1;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
};
struct WorkingTimeChange {
    int mode = 1;
    std::optional<WorkingTime> before;
    std::optional<WorkingTime> after;
};
struct CycleShift {
    int days = 0;
};
// Kept in the settings, for every schedule.
struct AbsenceRecolor {
    Absence absence = Absence::Leave;
    TColor before = 0;
    TColor after = 0;
};
using UndoableChange = std::variant<DaysChange, ScheduleRename, ModeRename, ModeRecolor,
                                    WorkingTimeChange, CycleShift, AbsenceRecolor>;

// What a change is called after "Отменить: " and "Повторить: ".
std::string undoableChangeName(const UndoableChange& change);

// The changes made in this run, to be taken back and made again, last first. Each undo and redo
// is a compare-and-set in the store: it writes only while its target still holds what the change
// left (the days' marks, the working time; for a name, a colour or a start date, the whole
// schedule as the last write of this history left it), so that another program's change is
// never overwritten. A schedule that another program rewrote before a later change of this run
// counts as changed for the steps before it. An absence's colour is compared and set in the
// settings, under their lock.
class UndoHistory {
public:
    UndoHistory(ScheduleStore store, SettingsFile settings);

    // A change written through written that left the schedule as left (with its name and bytes as
    // now stored). The changes undone so far can no longer be made again.
    void record(const ScheduleEntry& written, const ScheduleEntry& left, UndoableChange change);
    void record(AbsenceRecolor change);
    // The schedule is gone: its changes can no longer be taken back.
    void forgetSlot(std::uint16_t slot);

    // The name of what undo or redo would do; nullopt when there is nothing.
    std::optional<std::string> undoName() const;
    std::optional<std::string> redoName() const;

    // Takes the last change back and returns the schedule as now stored, or nullopt for a change
    // of the settings. ChangedMeanwhileError when its target was changed meanwhile: nothing is
    // written, and the change is dropped. Any other failure keeps it for another try.
    std::optional<ScheduleEntry> undo();
    // Makes the last change taken back again, as undo does.
    std::optional<ScheduleEntry> redo();

private:
    struct Step {
        std::uint16_t slot = 0; // none for a change of the settings
        unsigned generation = 0;
        UndoableChange change;
    };
    // The schedule of a slot as the last write of this history left it, and how often another
    // program was seen to have rewritten it.
    struct KnownSchedule {
        ScheduleEntry entry;
        unsigned generation = 0;
    };
    enum class Direction { Back, Again };

    // A new change: the ones undone can no longer be made again.
    void addStep(Step step);

    std::optional<ScheduleEntry> replay(std::vector<Step>& from, std::vector<Step>& to,
                                        Direction direction);
    ScheduleEntry replaySchedule(const Step& step, Direction direction);
    // The change written back or again: through the entry, or in the settings without one.
    void write(ScheduleEntry* entry, const UndoableChange& change, Direction direction) const;

    ScheduleStore store;
    SettingsFile settings;
    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;
    std::map<std::uint16_t, KnownSchedule> known;
};
