// A run of the store's operations on a real folder, against a model of what the folder holds:
// adds, deletes, reads, checks, day changes and their compare-and-set, renames and recolours of
// schedules and modes, schedules written back whole with their day changes and their cycles
// shifted, schedule files removed behind the store's back, another program that replaces,
// renames or recolours a schedule between a read and a write, and writes and deletions that fail
// or a kill where the input says. After every operation the store lists what the model holds,
// every listed schedule reads back as it was saved with its day changes, and no temporary file is
// left; a write through an entry that its slot no longer holds as read is refused and writes
// nothing; a killed operation leaves, after the next check, the folder as before it or as after
// it, whole.
#include "store/cp1251.h"
#include "store/dates.h"
#include "store/day_changes.h"
#include "store/file_access.h"
#include "store/records.h"
#include "store/schedule_store.h"
#include "store/store_error.h"

#include <array>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMaxOperations = 48;
constexpr std::size_t kMaxSeenEntries = 4;
constexpr int kDayRange = 32;

void check(bool condition) {
    if (!condition)
        std::abort();
}

void ignoreMessage(const std::string&) {}

// One folder for the whole run, in memory where the system offers it, emptied for each input.
class Folder {
public:
    Folder() {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(base) + "/smenograd-fuzz-XXXXXX";
            if (::mkdtemp(pattern.data()) != nullptr) {
                path = pattern;
                return;
            }
        }
        std::abort();
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            std::filesystem::remove(entry.path());
    }
    bool holdsTemporaryFiles() const {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                return true;
        return false;
    }
    bool holdsStagedFiles() const {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.path().extension() == ".new")
                return true;
        return false;
    }
    bool holds(const std::string& fileName) const {
        return std::filesystem::exists(std::filesystem::symlink_status(path / fileName));
    }

    std::filesystem::path path;
};

// Thrown where the process would have been killed: no catch of the store's failures stops it.
struct Killed {};

// The store on a disk that fails the given write (counted from 0 in each operation) or the next
// deletion, or is killed before the given step (a write, deletion or rename of a file) when armed.
class FaultyStore : public ScheduleStore {
public:
    using ScheduleStore::ScheduleStore;

    void arm(int failingWrite, bool failingDeletion, int killingStep) {
        writesToFailure = failingWrite;
        deletionFails = failingDeletion;
        stepsToKill = killingStep;
    }

protected:
    void writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const override {
        step();
        if (writesToFailure-- == 0)
            throw StoreError("injected write failure");
        ScheduleStore::writeFile(file, bytes);
    }
    bool deleteFile(const std::filesystem::path& path) const override {
        deletionStep(path);
        return ScheduleStore::deleteFile(path);
    }
    bool setFileAside(const std::filesystem::path& path,
                      const std::filesystem::path& aside) const override {
        deletionStep(path);
        return ScheduleStore::setFileAside(path, aside);
    }
    void putInPlace(const std::filesystem::path& staged,
                    const std::filesystem::path& target) const override {
        step();
        ScheduleStore::putInPlace(staged, target);
    }

private:
    void step() const {
        if (stepsToKill-- == 0)
            throw Killed{};
    }
    // Only a file that is there makes a step: the check tries every free slot's left-overs.
    void deletionStep(const std::filesystem::path& path) const {
        if (!fileExists(path))
            return;
        step();
        if (std::exchange(deletionFails, false))
            throw StoreError("injected deletion failure");
    }

    mutable int writesToFailure = -1;
    mutable bool deletionFails = false;
    mutable int stepsToKill = -1;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool done() const { return position >= size; }
    std::uint8_t next() { return position < size ? data[position++] : 0; }
    std::string text(std::size_t length) {
        std::string bytes;
        while (length-- > 0 && !done())
            bytes += static_cast<char>(next());
        return bytes;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

rasprec recordFrom(Input& input) {
    rasprec record;
    record.startdate = 30000 + input.next() * 256 + input.next();
    record.cyclelen = static_cast<std::uint16_t>(1 + input.next() % kMaxCycleLength);
    record.modecount = static_cast<std::uint16_t>(1 + input.next() % kMaxModes);
    for (std::size_t day = 0; day < record.cyclelen; ++day)
        record.cycle[day] = static_cast<std::uint16_t>(1 + input.next() % record.modecount);
    for (std::size_t mode = 0; mode < record.modecount; ++mode)
        record.modes[mode] = makeMode(input.text(input.next() % 8), input.next() * 65793u);
    return record;
}

std::vector<std::uint8_t> bytesOf(const rasprec& record) {
    const auto bytes = writeRasprec(record);
    return {bytes.begin(), bytes.end()};
}

struct Saved {
    std::string name;
    std::vector<std::uint8_t> bytes;
    DayChanges changes{};
    bool fileGone = false; // removed behind the store's back

    int modeCount() const { return readRasprec(bytes, "model").modecount; }
};

// What the folder holds, by slot, and what each operation does to it.
class Model {
public:
    std::map<std::uint16_t, Saved> slots;

    std::size_t missingFiles() const {
        std::size_t count = 0;
        for (const auto& [slot, saved] : slots)
            count += saved.fileGone ? 1 : 0;
        return count;
    }
    void forgetMissingFiles() {
        std::erase_if(slots, [](const auto& entry) { return entry.second.fileGone; });
    }
    std::optional<std::uint16_t> lowestFreeSlot() const {
        for (std::uint16_t slot = 1; slot <= kSlotCount; ++slot)
            if (!slots.contains(slot))
                return slot;
        return std::nullopt;
    }
    // Whether a write through the entry may land: its slot holds it as it was read.
    bool holds(const ScheduleEntry& entry) const {
        const auto saved = slots.find(entry.slot);
        if (saved == slots.end() || saved->second.name != entry.name)
            return false;
        return entry.contents.empty() || saved->second.fileGone ||
               entry.contents == saved->second.bytes;
    }
};

class Run {
public:
    Run(const Folder& folder, Input& input)
        : folder(folder), input(input), store(folder.path), plain(folder.path) {}

    // One operation, or the faults of the next one.
    void operate() {
        const std::array<void (Run::*)(), 14> operations = {
            &Run::add,          &Run::remove,      &Run::readOne,   &Run::checkIndex,
            &Run::loseFile,     &Run::changeDays,  &Run::swapDays,  &Run::rename,
            &Run::renameMode,   &Run::recolorMode, &Run::writeBack, &Run::shiftCycle,
            &Run::otherProgram, &Run::armFaults};
        const std::size_t code = input.next() % operations.size();
        if (operations[code] == &Run::armFaults) {
            armFaults();
            return;
        }
        store.arm(failingWrite, failingDeletion, killingStep);
        before = model;
        (this->*operations[code])();
        disarm();
        compare();
    }

private:
    // One fault at a time: a write that fails, a deletion that fails, or a kill before a step.
    void armFaults() {
        disarm();
        switch (input.next() % 3) {
        case 0:
            failingWrite = input.next() % 3;
            break;
        case 1:
            failingDeletion = true;
            break;
        default:
            killingStep = input.next() % 6;
            break;
        }
    }
    void disarm() {
        failingWrite = -1;
        failingDeletion = false;
        killingStep = -1;
        store.arm(-1, false, -1);
    }
    bool armed() const { return failingWrite >= 0 || failingDeletion || killingStep >= 0; }
    std::vector<ScheduleEntry> listed() const { return plain.loadUsedSlots(); }
    std::optional<ScheduleEntry> pickListed() {
        const std::vector<ScheduleEntry> entries = listed();
        if (entries.empty())
            return std::nullopt;
        return entries[input.next() % entries.size()];
    }
    // An entry as a program holds one: kept from earlier (and maybe stale by now), or listed now
    // and maybe read, so that it knows the file's bytes.
    ScheduleEntry* pickEntry() {
        const std::uint8_t how = input.next();
        if (!seen.empty() && how % 2 == 0)
            return &seen[(how / 2) % seen.size()];
        std::optional<ScheduleEntry> entry = pickListed();
        if (!entry)
            return nullptr;
        if (how & 4) {
            try {
                plain.readShownSchedule(*entry);
            } catch (const StoreError&) {
                check(model.slots.at(entry->slot).fileGone);
            }
        }
        if (seen.size() == kMaxSeenEntries)
            seen.erase(seen.begin());
        seen.push_back(*entry);
        return &seen.back();
    }
    ShowMessage counter() {
        messages = 0;
        return [this](const std::string&) { ++messages; };
    }

    // A write through the entry: refused when its slot no longer holds it, else expected to end
    // as `after`; a failure that the faults or a missing file explain leaves the model as it was.
    void write(const ScheduleEntry& entry, const Model& after, const std::function<void()>& run) {
        const bool stale = !model.holds(entry);
        const bool fileGone = !stale && model.slots.at(entry.slot).fileGone;
        try {
            run();
        } catch (const StaleEntryError&) {
            check(stale);
            return;
        } catch (const StoreError&) {
            check(!stale && (armed() || fileGone));
            return;
        } catch (const Killed&) {
            check(!stale);
            recoverFromKill(after);
            return;
        }
        check(!stale);
        model = after;
    }

    // The next program's check finishes or undoes what the kill cut short.
    void recoverFromKill(Model after) {
        disarm();
        plain.CheckIndexFile(ignoreMessage);
        before.forgetMissingFiles();
        after.forgetMissingFiles();
        if (holds(after))
            model = after;
        else if (holds(before))
            model = before;
        else
            std::abort();
        checkNoFilesOfFreeSlots();
    }

    // An add writes the index once for its check when that frees slots, then the schedule
    // file, then the index with the new slot.
    void add() {
        const std::string name = input.text(input.next() % 120);
        const rasprec record = recordFrom(input);
        const std::size_t missing = model.missingFiles();
        Model after = model;
        after.forgetMissingFiles();
        const std::optional<std::uint16_t> slot = after.lowestFreeSlot();
        if (slot)
            after.slots[*slot] = {storedForm(name, kScheduleNameBytes), bytesOf(record)};
        std::optional<ScheduleEntry> entry;
        try {
            entry = store.AddSchedule(name, record, counter());
        } catch (const StoreError&) {
            check(armed() && messages == missing);
            if (missing > 0 && failingWrite != 0)
                model.forgetMissingFiles();
            return;
        } catch (const Killed&) {
            recoverFromKill(after);
            return;
        }
        check(messages == missing);
        check(entry.has_value() == slot.has_value());
        check(!entry || entry->slot == *slot);
        model = after;
    }

    // All or nothing: a failure leaves the schedule with everything it had.
    void remove() {
        ScheduleEntry* entry = pickEntry();
        if (!entry)
            return;
        Model after = model;
        after.slots.erase(entry->slot);
        write(*entry, after, [&] { store.freeSlot(*entry); });
    }

    void readOne() {
        const std::optional<ScheduleEntry> entry = pickListed();
        if (!entry)
            return;
        const Saved& saved = model.slots.at(entry->slot);
        try {
            check(bytesOf(store.readSchedule(*entry)) == saved.bytes);
            check(!saved.fileGone);
        } catch (const StoreError&) {
            check(saved.fileGone);
        }
    }

    void checkIndex() {
        const std::size_t missing = model.missingFiles();
        Model after = model;
        after.forgetMissingFiles();
        try {
            store.CheckIndexFile(counter());
        } catch (const StoreError&) {
            check(failingWrite == 0 && missing > 0 && messages == missing);
            return;
        } catch (const Killed&) {
            recoverFromKill(after);
            return;
        }
        check(messages == missing);
        model = after;
        if (!failingDeletion)
            checkNoFilesOfFreeSlots();
    }

    void loseFile() {
        const std::optional<ScheduleEntry> entry = pickListed();
        if (!entry)
            return;
        ::unlink((folder.path / entry->filename).c_str());
        model.slots.at(entry->slot).fileGone = true;
    }

    void changeDays() {
        ScheduleEntry* entry = pickEntry();
        if (!entry)
            return;
        const TDateTime first = EncodeDate(2027, 1, 1) + input.next() % kDayRange;
        const TDateTime last = first + input.next() % 4;
        const std::uint8_t choice = input.next();
        Model after = model;
        std::optional<std::uint16_t> mode;
        std::optional<Absence> absence;
        if (const auto saved = after.slots.find(entry->slot); saved != after.slots.end()) {
            // Back to the cycle, a mode, no mode or an absence.
            const int count = saved->second.fileGone ? 1 : saved->second.modeCount();
            const int options = count + 2 + static_cast<int>(kAbsenceCount);
            const int chosen = choice % options;
            if (chosen > count + 1)
                absence = kAbsenceKinds[static_cast<std::size_t>(chosen - count - 2)].absence;
            else if (chosen > 0)
                mode = static_cast<std::uint16_t>(chosen > count ? kNoMode : chosen);
            for (TDateTime date = first; date <= last; ++date) {
                if (absence)
                    saved->second.changes.set(date, *absence);
                else if (mode)
                    saved->second.changes.set(date, *mode);
                else
                    saved->second.changes.clear(date);
            }
        }
        write(*entry, after, [&] {
            if (absence)
                store.setDayChanges(*entry, first, last, *absence);
            else
                store.setDayChanges(*entry, first, last, mode);
        });
    }

    static void setChange(DayChanges& changes, const DayChange& change) {
        if (change.absence)
            changes.set(change.date, *change.absence);
        else
            changes.set(change.date, change.mode);
    }

    // A compare-and-set of a run, expecting what the run holds or, at the input's word, not
    // quite: a run that does not hold the expected changes is refused and written nothing.
    void swapDays() {
        ScheduleEntry* entry = pickEntry();
        if (!entry)
            return;
        const TDateTime first = EncodeDate(2027, 1, 1) + input.next() % kDayRange;
        const int length = 1 + input.next() % 4;
        const TDateTime last = first + length - 1;
        Model after = model;
        const auto saved = after.slots.find(entry->slot);
        const int count =
            saved == after.slots.end() || saved->second.fileGone ? 1 : saved->second.modeCount();
        DayChanges expected;
        if (saved != after.slots.end())
            for (const DayChange& change : saved->second.changes.between(first, last))
                setChange(expected, change);
        if (input.next() % 4 == 0)
            expected.set(first + input.next() % length,
                         static_cast<std::uint16_t>(input.next() % (count + 1)));
        DayChanges replacement;
        for (int changes = input.next() % 4; changes > 0; --changes)
            replacement.set(first + input.next() % length,
                            static_cast<std::uint16_t>(input.next() % (count + 1)));
        const bool held = saved != after.slots.end() &&
                          std::ranges::equal(saved->second.changes.between(first, last),
                                             expected.between(first, last));
        if (held) {
            for (TDateTime date = first; date <= last; ++date)
                saved->second.changes.clear(date);
            for (const DayChange& change : replacement.all())
                saved->second.changes.set(change.date, change.mode);
        }
        write(*entry, held ? after : model, [&] {
            try {
                store.swapDayChanges(*entry, first, last, expected.between(first, last),
                                     replacement.all());
                check(held);
            } catch (const ChangedMeanwhileError&) {
                check(!held);
            }
        });
    }

    void rename() {
        ScheduleEntry* entry = pickEntry();
        if (!entry)
            return;
        const std::string name = input.text(input.next() % 120);
        const std::string stored = storedForm(controlsAsSpaces(name), kScheduleNameBytes);
        Model after = model;
        if (const auto saved = after.slots.find(entry->slot); saved != after.slots.end())
            saved->second.name = stored;
        write(*entry, after, [&] {
            const ScheduleEntry renamed = store.renameSchedule(*entry, name);
            check(renamed.name == stored && renamed.contents == entry->contents);
            *entry = renamed;
        });
    }

    // A rewrite of a mode's bytes in the file, through the entry, which then knows the new bytes.
    void rewriteMode(const std::function<void(std::vector<std::uint8_t>&, int mode)>& patch,
                     const std::function<rasprec(ScheduleEntry&, int mode)>& run) {
        ScheduleEntry* entry = pickEntry();
        if (!entry)
            return;
        Model after = model;
        int mode = 1;
        if (const auto saved = after.slots.find(entry->slot); saved != after.slots.end()) {
            if (!saved->second.fileGone)
                mode = 1 + input.next() % saved->second.modeCount();
            patch(saved->second.bytes, mode);
        }
        write(*entry, after, [&] {
            const rasprec rewritten = run(*entry, mode);
            check(bytesOf(rewritten) == bytesOf(readRasprec(entry->contents, "entry")));
            check(entry->contents == after.slots.at(entry->slot).bytes);
        });
    }

    void renameMode() {
        const std::string name = input.text(input.next() % 60);
        const std::vector<std::uint8_t> encoded = encodeCut(controlsAsSpaces(name), kModeNameBytes);
        rewriteMode(
            [&](std::vector<std::uint8_t>& bytes, int mode) {
                writeModeName(bytes, mode, encoded);
            },
            [&](ScheduleEntry& entry, int mode) { return store.renameMode(entry, mode, name); });
    }

    void recolorMode() {
        const std::uint32_t color = input.next() * 65793u;
        rewriteMode(
            [&](std::vector<std::uint8_t>& bytes, int mode) { writeModeColor(bytes, mode, color); },
            [&](ScheduleEntry& entry, int mode) { return store.recolorMode(entry, mode, color); });
    }

    // A failure after the write back counted leaves it to the next check: once that has run,
    // the schedule is the old one or the new one, whole.
    void writeBack() {
        ScheduleEntry* entry = pickEntry();
        if (!entry)
            return;
        const rasprec record = recordFrom(input);
        DayChanges changes;
        for (int count = input.next() % 4; count > 0; --count)
            changes.set(EncodeDate(2027, 1, 1) + input.next() % kDayRange,
                        static_cast<std::uint16_t>(input.next() % (record.modecount + 1)));
        Model after = model;
        if (const auto saved = after.slots.find(entry->slot); saved != after.slots.end()) {
            saved->second.bytes = bytesOf(record);
            saved->second.changes = changes;
            saved->second.fileGone = false;
        }
        const bool stale = !model.holds(*entry);
        try {
            check(bytesOf(store.replaceSchedule(*entry, record, changes, {})) == bytesOf(record));
        } catch (const StaleEntryError&) {
            check(stale);
            return;
        } catch (const StoreError&) {
            check(!stale && armed());
            recoverFromKill(after);
            return;
        } catch (const Killed&) {
            check(!stale);
            recoverFromKill(after);
            return;
        }
        check(!stale && entry->contents == bytesOf(record));
        model = after;
    }

    void shiftCycle() {
        ScheduleEntry* entry = pickEntry();
        if (!entry)
            return;
        const int days = input.next() % 17 - 8;
        Model after = model;
        if (const auto saved = after.slots.find(entry->slot);
            saved != after.slots.end() && !saved->second.fileGone)
            writeStartDate(saved->second.bytes,
                           readRasprec(saved->second.bytes, "model").startdate + days);
        write(*entry, after, [&] {
            store.shiftCycle(*entry, days);
            check(entry->contents == after.slots.at(entry->slot).bytes);
        });
    }

    // Another program, with a sound disk, between this one's reads and writes.
    void otherProgram() {
        std::optional<ScheduleEntry> entry = pickListed();
        if (!entry)
            return;
        Saved& saved = model.slots.at(entry->slot);
        try {
            switch (input.next() % 3) {
            case 0:
                replace(*entry);
                break;
            case 1:
                saved.name = plain.renameSchedule(*entry, input.text(input.next() % 120)).name;
                break;
            default:
                if (saved.fileGone)
                    return;
                const std::uint32_t color = input.next() * 65793u;
                plain.recolorMode(*entry, 1, color);
                writeModeColor(saved.bytes, 1, color);
                break;
            }
        } catch (const StoreError&) {
            std::abort();
        }
    }

    // Deletes the schedule and adds another, under the same name or a new one, which may take
    // its slot.
    void replace(const ScheduleEntry& entry) {
        plain.freeSlot(entry);
        model.slots.erase(entry.slot);
        const std::string name = input.next() % 2 == 0 ? entry.name : input.text(input.next() % 20);
        const rasprec record = recordFrom(input);
        const std::optional<ScheduleEntry> added = plain.AddSchedule(name, record, ignoreMessage);
        model.forgetMissingFiles();
        check(added.has_value());
        model.slots[added->slot] = {added->name, bytesOf(record)};
    }

    // Whether the store lists what the model holds, each schedule with its file and changes.
    bool holds(const Model& expected) const {
        const std::vector<ScheduleEntry> entries = listed();
        if (entries.size() != expected.slots.size())
            return false;
        for (ScheduleEntry entry : entries) {
            const auto saved = expected.slots.find(entry.slot);
            if (saved == expected.slots.end() || saved->second.name != entry.name ||
                entry.filename != scheduleFileName(entry.slot) ||
                folder.holds(entry.filename) == saved->second.fileGone)
                return false;
            if (!saved->second.fileGone) {
                plain.readShownSchedule(entry);
                if (entry.contents != saved->second.bytes)
                    return false;
            }
            const rasprec schedule = readRasprec(saved->second.bytes, "model");
            if (plain.readChanges(entry, schedule) != saved->second.changes)
                return false;
        }
        return true;
    }

    void compare() const {
        check(holds(model));
        check(!folder.holdsTemporaryFiles());
        check(!folder.holdsStagedFiles());
    }

    // What a deletion sets aside and a free slot's changes are gone once a check has run.
    void checkNoFilesOfFreeSlots() const {
        for (int slot = 1; slot <= static_cast<int>(kSlotCount); ++slot) {
            if (model.slots.contains(static_cast<std::uint16_t>(slot)))
                continue;
            check(!folder.holds(changesFileName(slot)));
            check(!folder.holds(setAsideFileName(scheduleFileName(slot))));
            check(!folder.holds(setAsideFileName(changesFileName(slot))));
        }
    }

    const Folder& folder;
    Input& input;
    FaultyStore store;
    const ScheduleStore plain;
    Model model;
    Model before;
    std::vector<ScheduleEntry> seen;
    std::size_t messages = 0;
    int failingWrite = -1;
    bool failingDeletion = false;
    int killingStep = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    folder.empty();
    Input input(data, size);
    ScheduleStore(folder.path).CheckIndexFile(ignoreMessage);
    Run run(folder, input);
    for (std::size_t operation = 0; operation < kMaxOperations && !input.done(); ++operation)
        run.operate();
    return 0;
}
