// A run of the store's operations on a real folder, against a model of what the folder holds:
// adds, deletes, reads, checks, schedule files removed behind the store's back, and writes and
// deletions that fail where the input says. After every operation the store lists what the
// model holds, every listed schedule reads back as it was saved, and no temporary file is left.
#include "store/cp1251.h"
#include "store/records.h"
#include "store/schedule_store.h"
#include "store/store_error.h"

#include <array>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMaxOperations = 48;

void check(bool condition) {
    if (!condition)
        std::abort();
}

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

    std::filesystem::path path;
};

// The store with a disk that fails the given write (counted from 0 in each operation) and the
// next deletion when armed.
class FaultyStore : public ScheduleStore {
public:
    using ScheduleStore::ScheduleStore;

    void arm(int failingWrite, bool failingDeletion) {
        writesToFailure = failingWrite;
        deletionFails = failingDeletion;
    }

protected:
    void writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const override {
        if (writesToFailure-- == 0)
            throw StoreError("injected write failure");
        ScheduleStore::writeFile(file, bytes);
    }
    bool deleteFile(const std::filesystem::path& path) const override {
        if (std::exchange(deletionFails, false))
            throw StoreError("injected deletion failure");
        return ScheduleStore::deleteFile(path);
    }

private:
    mutable int writesToFailure = -1;
    mutable bool deletionFails = false;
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

struct Saved {
    std::string name;
    std::array<std::uint8_t, kRasprecSize> bytes;
    bool fileGone = false; // removed behind the store's back, or by a delete cut short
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
};

class Run {
public:
    Run(const Folder& folder, Input& input) : folder(folder), input(input), store(folder.path) {}

    // One operation, or the faults of the next one.
    void operate() {
        const int code = input.next() % 6;
        if (code == 5) {
            failingWrite = input.next() % 3;
            failingDeletion = input.next() % 2 == 0;
            return;
        }
        store.arm(failingWrite, failingDeletion);
        const std::array<void (Run::*)(), 5> operations = {&Run::add, &Run::remove, &Run::readOne,
                                                           &Run::checkIndex, &Run::loseFile};
        (this->*operations[static_cast<std::size_t>(code)])();
        failingWrite = -1;
        failingDeletion = false;
        store.arm(-1, false);
        compare();
    }

private:
    bool armed() const { return failingWrite >= 0 || failingDeletion; }
    std::vector<ScheduleEntry> listed() const { return store.loadUsedSlots(); }
    std::optional<ScheduleEntry> pick() {
        const std::vector<ScheduleEntry> entries = listed();
        if (entries.empty())
            return std::nullopt;
        return entries[input.next() % entries.size()];
    }
    ShowMessage counter() {
        messages = 0;
        return [this](const std::string&) { ++messages; };
    }

    // An add writes the index once for its check when that frees slots, then the schedule
    // file, then the index with the new slot.
    void add() {
        const std::string name = input.text(input.next() % 120);
        const rasprec record = recordFrom(input);
        const std::size_t missing = model.missingFiles();
        std::optional<ScheduleEntry> entry;
        try {
            entry = store.AddSchedule(name, record, counter());
        } catch (const StoreError&) {
            check(armed() && messages == missing);
            if (missing > 0 && failingWrite != 0)
                model.forgetMissingFiles();
            return;
        }
        check(messages == missing);
        model.forgetMissingFiles();
        const std::optional<std::uint16_t> slot = model.lowestFreeSlot();
        check(entry.has_value() == slot.has_value());
        if (!entry)
            return;
        check(entry->slot == *slot && entry->name == storedForm(name, kScheduleNameBytes));
        model.slots[*slot] = {entry->name, writeRasprec(record)};
    }

    void remove() {
        const std::optional<ScheduleEntry> entry = pick();
        if (!entry)
            return;
        try {
            store.freeSlot(*entry);
            model.slots.erase(entry->slot);
        } catch (const StoreError&) {
            check(armed());
            // A deletion that failed leaves the file; an index write that failed, the slot.
            if (!std::filesystem::exists(folder.path / entry->filename))
                model.slots.at(entry->slot).fileGone = true;
        }
    }

    void readOne() {
        const std::optional<ScheduleEntry> entry = pick();
        if (!entry)
            return;
        const Saved& saved = model.slots.at(entry->slot);
        try {
            check(writeRasprec(store.readSchedule(*entry)) == saved.bytes);
            check(!saved.fileGone);
        } catch (const StoreError&) {
            check(saved.fileGone);
        }
    }

    void checkIndex() {
        const std::size_t missing = model.missingFiles();
        try {
            store.CheckIndexFile(counter());
        } catch (const StoreError&) {
            check(failingWrite == 0 && missing > 0 && messages == missing);
            return;
        }
        check(messages == missing);
        model.forgetMissingFiles();
    }

    void loseFile() {
        const std::optional<ScheduleEntry> entry = pick();
        if (!entry)
            return;
        ::unlink((folder.path / entry->filename).c_str());
        model.slots.at(entry->slot).fileGone = true;
    }

    void compare() const {
        const std::vector<ScheduleEntry> entries = listed();
        check(entries.size() == model.slots.size());
        for (const ScheduleEntry& entry : entries) {
            const auto saved = model.slots.find(entry.slot);
            check(saved != model.slots.end() && saved->second.name == entry.name);
            check(entry.filename == scheduleFileName(entry.slot));
            check(std::filesystem::exists(folder.path / entry.filename) != saved->second.fileGone);
        }
        check(!folder.holdsTemporaryFiles());
    }

    const Folder& folder;
    Input& input;
    FaultyStore store;
    Model model;
    std::size_t messages = 0;
    int failingWrite = -1;
    bool failingDeletion = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    folder.empty();
    Input input(data, size);
    ScheduleStore(folder.path).CheckIndexFile([](const std::string&) {});
    Run run(folder, input);
    for (std::size_t operation = 0; operation < kMaxOperations && !input.done(); ++operation)
        run.operate();
    return 0;
}
