/*
 * Keeps two stacks of changes to schedules and settings and writes them back or again through the
 * store. A recorded change goes on the undo stack and empties the redo stack; undo and redo share
 * one replay routine, which writes the top step and then moves it to the other stack. A map holds,
 * by slot, the schedule as last left from here and a generation number, and a schedule's step is
 * written only while its own generation matches.
 */
#include "undo_history.h"

#include <algorithm>
#include <span>
#include <store/absence_colors.h>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kDayChangeName = "изменение дня ";
constexpr std::string_view kDaysChangeName = "изменение дней ";
constexpr std::string_view kScheduleRenameName = "переименование расписания";
constexpr std::string_view kModeRenameName = "переименование режима";
constexpr std::string_view kModeRecolorName = "цвет режима";
constexpr std::string_view kWorkingTimeName = "время работы режима";
constexpr std::string_view kCycleShiftName = "сдвиг графика";
constexpr std::string_view kAbsenceRecolorName = "цвет \"%\"";

bool sameSchedule(const ScheduleEntry& a, const ScheduleEntry& b) {
    return a.slot == b.slot && a.name == b.name && a.filename == b.filename &&
           a.contents == b.contents;
}

// What a write back or again sets, and what it expects to find.
template <typename Value> const Value& setTo(const Value& before, const Value& after, bool back) {
    // With before A and after B, taking back expects to find B and sets A; making again expects A
    // and sets B.
    return back ? before : after;
}
template <typename Value> const Value& foundAs(const Value& before, const Value& after, bool back) {
    return back ? after : before;
}

} // namespace

std::optional<DaysChange> daysChangeOf(TDateTime first, TDateTime last, const MarkedDays& marked) {
    const std::span<const DayChange> after = marked.changes.between(first, last);
    if (std::ranges::equal(after, marked.before))
        return std::nullopt;
    // The span does not own the marks, so they are copied: the step has to outlive marked.
    return DaysChange{first, last, marked.before, {after.begin(), after.end()}};
}

std::string undoableChangeName(const UndoableChange& change) {
    // Each alternative of UndoableChange needs an overload here and in the Writer below;
    // std::visit does not compile without one.
    struct Namer {
        std::string operator()(const DaysChange& days) const {
            if (days.first == days.last)
                return std::string(kDayChangeName) + dateText(days.first);
            return std::string(kDaysChangeName) + dateText(days.first) + "–" + dateText(days.last);
        }
        std::string operator()(const ScheduleRename&) const {
            return std::string(kScheduleRenameName);
        }
        std::string operator()(const ModeRename&) const { return std::string(kModeRenameName); }
        std::string operator()(const ModeRecolor&) const { return std::string(kModeRecolorName); }
        std::string operator()(const WorkingTimeChange&) const {
            return std::string(kWorkingTimeName);
        }
        std::string operator()(const CycleShift&) const { return std::string(kCycleShiftName); }
        std::string operator()(const AbsenceRecolor& recolor) const {
            std::string name(kAbsenceRecolorName);
            // Swaps the one '%' for the absence's name, inside the quotes. Without a '%' in the
            // text, find would give npos and replace would throw std::out_of_range.
            return name.replace(name.find('%'), 1, kindOf(recolor.absence).name);
        }
    };
    return std::visit(Namer{}, change);
}

UndoHistory::UndoHistory(ScheduleStore storeToUse, SettingsFile settingsToUse)
    : store(std::move(storeToUse)), settings(std::move(settingsToUse)) {}

// A write through other bytes or another name than this history last left means that another
// program rewrote the schedule in between, which the store's check of the bytes no longer sees.
void UndoHistory::record(const ScheduleEntry& written, const ScheduleEntry& left,
                         UndoableChange change) {
    // A slot met for the first time starts at generation 0 and has nothing to compare with. For a
    // known slot a mismatch raises the number: steps stored at 0 then fail in replaySchedule,
    // while this new one, stored at 1, can still be undone.
    const auto [place, added] = known.try_emplace(left.slot, KnownSchedule{left});
    KnownSchedule& schedule = place->second;
    if (!added && !sameSchedule(schedule.entry, written))
        ++schedule.generation;
    schedule.entry = left;
    addStep({left.slot, schedule.generation, std::move(change)});
}

void UndoHistory::record(AbsenceRecolor change) {
    addStep({0, 0, change});
}

void UndoHistory::addStep(Step step) {
    undoSteps.push_back(std::move(step));
    redoSteps.clear();
}

void UndoHistory::forgetSlot(std::uint16_t slot) {
    // The map entry and the steps go together, since replaySchedule looks the slot up with at,
    // which throws for a missing key. A later schedule in the same slot starts afresh at
    // generation 0.
    known.erase(slot);
    for (std::vector<Step>* steps : {&undoSteps, &redoSteps})
        std::erase_if(*steps, [slot](const Step& step) { return step.slot == slot; });
}

std::optional<std::string> UndoHistory::undoName() const {
    if (undoSteps.empty())
        return std::nullopt;
    return undoableChangeName(undoSteps.back().change);
}

std::optional<std::string> UndoHistory::redoName() const {
    if (redoSteps.empty())
        return std::nullopt;
    return undoableChangeName(redoSteps.back().change);
}

std::optional<ScheduleEntry> UndoHistory::undo() {
    return replay(undoSteps, redoSteps, Direction::Back);
}

std::optional<ScheduleEntry> UndoHistory::redo() {
    return replay(redoSteps, undoSteps, Direction::Again);
}

std::optional<ScheduleEntry> UndoHistory::replay(std::vector<Step>& from, std::vector<Step>& to,
                                                 Direction direction) {
    // The stack must not be empty here, as back needs an element; undoName and redoName return
    // nullopt in that case.
    Step& step = from.back();
    std::optional<ScheduleEntry> stored;
    try {
        if (std::holds_alternative<AbsenceRecolor>(step.change))
            write(nullptr, step.change, direction);
        else
            stored = replaySchedule(step, direction);
    } catch (const ChangedMeanwhileError&) {
        // Only this exception drops the step. Any other passes by the handler and leaves both
        // stacks as they were.
        from.pop_back();
        throw;
    }
    // Reached only after a successful write. step refers into from, so it has to be moved out
    // before pop_back destroys it.
    to.push_back(std::move(step));
    from.pop_back();
    return stored;
}

ScheduleEntry UndoHistory::replaySchedule(const Step& step, Direction direction) {
    KnownSchedule& schedule = known.at(step.slot);
    if (step.generation != schedule.generation)
        throw ChangedMeanwhileError(schedule.entry.name);
    // The write works on a copy, so a failure leaves the known entry unchanged for another try.
    ScheduleEntry entry = schedule.entry;
    try {
        write(&entry, step.change, direction);
    } catch (const StaleEntryError&) {
        // Turned into the exception type for which replay drops the step.
        throw ChangedMeanwhileError(schedule.entry.name);
    }
    // The next step of this slot, in either direction, has to go through the schedule as this
    // write left it.
    schedule.entry = std::move(entry);
    return schedule.entry;
}

void UndoHistory::write(ScheduleEntry* entryToWrite, const UndoableChange& change,
                        Direction direction) const {
    const bool back = direction == Direction::Back;
    struct Writer {
        const ScheduleStore& store;
        const SettingsFile& settings;
        ScheduleEntry* entry;
        bool back;

        void operator()(const DaysChange& days) const {
            store.swapDayChanges(*entry, days.first, days.last,
                                 foundAs(days.before, days.after, back),
                                 setTo(days.before, days.after, back));
        }
        void operator()(const ScheduleRename& rename) const {
            *entry = store.renameSchedule(*entry, setTo(rename.before, rename.after, back));
        }
        void operator()(const ModeRename& rename) const {
            store.renameMode(*entry, rename.mode, setTo(rename.before, rename.after, back));
        }
        void operator()(const ModeRecolor& recolor) const {
            store.recolorMode(*entry, recolor.mode, setTo(recolor.before, recolor.after, back));
        }
        void operator()(const WorkingTimeChange& time) const {
            store.swapWorkingTime(*entry, time.mode, foundAs(time.before, time.after, back),
                                  setTo(time.before, time.after, back));
        }
        void operator()(const CycleShift& shift) const {
            // A shift has no before value; its inverse is the negated count, so a shift of 3 days
            // is taken back with -3.
            store.shiftCycle(*entry, back ? -shift.days : shift.days);
        }
        void operator()(const AbsenceRecolor& recolor) const {
            // This is the only overload that leaves entry alone, which is why replay may pass
            // nullptr for it.
            if (!swapAbsenceColor(settings, recolor.absence,
                                  foundAs(recolor.before, recolor.after, back),
                                  setTo(recolor.before, recolor.after, back)))
                throw ChangedMeanwhileError();
        }
    };
    std::visit(Writer{store, settings, entryToWrite, back}, change);
}
