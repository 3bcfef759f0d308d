// A second program at the store, for the tests of what crosses processes: saves that are
// killed, a save that another program meets half made, a store that may only be read, and
// settings written from two processes at once. One command per run:
//   save-loop DIR          saves numbered schedules until killed (waiting for it once the store
//                          is full); prints "ready" first
//   save-paused DIR        saves one, stopping before its file is written until standard input
//                          closes; prints "writing" at the stop and "saved N" at the end
//   read-only DIR          as an unprivileged user when run as root: checks, lists, reads each
//                          schedule, then tries to add and to delete one; prints what happened
//   change-loop DIR SLOT   sets the slot's day changes one after another (numberedChange, from
//                          the first it has not made) until killed; prints "ready" first
//   replace-loop DIR SLOT  writes the slot's schedule back as numberedWriteBack, one after
//                          another from the one after that stored, until killed; prints "ready"
//                          first
//   set-days DIR SLOT FIRST STEP COUNT MODE
//                          sets COUNT dates FIRST, FIRST + STEP, ... (day numbers) to MODE,
//                          a millisecond apart
//   write-setting FILE NAME N
//                          writes 1 to N into the setting NAME/NAME of the settings file FILE,
//                          waiting out a busy file
//   change DIR SLOT WHAT   as another program that changes the slot's schedule: "replace" deletes
//                          it and adds "новое" (numberedSchedule(7)), which takes the slot;
//                          "readd" does the same under the old name; "rename" names it "новое";
//                          "recolour" gives mode 1 another colour; prints "changed"
//   delete-paused DIR SLOT STEP
//                          deletes the slot's schedule, stopping before the STEP-th (from 0) of
//                          its writes, renames and deletions of files until standard input
//                          closes; prints "paused" at the stop and "deleted" at the end
//   delete-as-other DIR SLOT
//                          as an unprivileged user when run as root: deletes the slot's schedule;
//                          prints what happened
#include "store/file_access.h"
#include "store/schedule_store.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "support/schedules.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

void ignoreMessage(const std::string&) {}

int saveLoop(const std::string& dir) {
    const ScheduleStore store(dir);
    store.CheckIndexFile(ignoreMessage);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int n = 1; store.AddSchedule(numberedScheduleName(n), numberedSchedule(n), ignoreMessage);
         ++n) {
    }
    for (;;)
        ::pause();
}

// Stops at the write of the schedule file, the moment at which the slot is claimed but neither
// the file nor the index is written.
class PausingStore : public ScheduleStore {
public:
    using ScheduleStore::ScheduleStore;

protected:
    void writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const override {
        if (file.path().filename() != "rasps.skd") {
            std::printf("writing\n");
            std::fflush(stdout);
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        }
        ScheduleStore::writeFile(file, bytes);
    }
};

int savePaused(const std::string& dir) {
    const PausingStore store(dir);
    const auto entry =
        store.AddSchedule(numberedScheduleName(1), numberedSchedule(1), ignoreMessage);
    std::printf("saved %d\n", entry ? entry->slot : 0);
    return 0;
}

void dropPrivileges() {
    if (::geteuid() != 0)
        return;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        std::perror("setuid");
        std::exit(2);
    }
}

template <typename Action> void report(const char* what, Action&& action) {
    try {
        action();
        std::printf("%s: ok\n", what);
    } catch (const StoreError& error) {
        std::printf("%s: %s\n", what, error.what());
    }
}

int readOnly(const std::string& dir) {
    dropPrivileges();
    const ScheduleStore store(dir);
    report("check", [&] {
        store.CheckIndexFile(
            [](const std::string& text) { std::printf("message: %s\n", text.c_str()); });
    });
    std::vector<ScheduleEntry> entries;
    report("list", [&] { entries = store.loadUsedSlots(); });
    for (const ScheduleEntry& entry : entries)
        report(("read " + entry.name).c_str(), [&] { store.readSchedule(entry); });
    report("add", [&] { store.AddSchedule("новое", numberedSchedule(0), ignoreMessage); });
    if (!entries.empty())
        report("delete", [&] { store.freeSlot(entries.front()); });
    return 0;
}

// As the terminal program waits: a second worker may be changing the index.
constexpr std::chrono::seconds kBusyWait(1);

ScheduleEntry entryOfSlot(const ScheduleStore& store, int slot) {
    for (const ScheduleEntry& entry : store.loadUsedSlots())
        if (entry.slot == slot)
            return entry;
    throw StoreError("no schedule in slot " + std::to_string(slot));
}

int changeSchedule(const std::string& dir, int slot, const std::string& what) {
    const ScheduleStore store(dir, kBusyWait);
    ScheduleEntry entry = entryOfSlot(store, slot);
    if (what == "rename") {
        store.renameSchedule(entry, "новое");
    } else if (what == "recolour") {
        store.recolorMode(entry, 1, 0x123456);
    } else {
        store.freeSlot(entry);
        if (!store.AddSchedule(what == "readd" ? entry.name : "новое", numberedSchedule(7),
                               ignoreMessage))
            throw StoreError("no free slot");
    }
    std::printf("changed\n");
    return 0;
}

// Stops before the given one of the files' steps, with the locks of the deletion held.
class StoppingStore : public ScheduleStore {
public:
    StoppingStore(const std::string& dir, int stopAt) : ScheduleStore(dir), stepsToStop(stopAt) {}

protected:
    void writeFile(WritableFile& file, std::span<const std::uint8_t> bytes) const override {
        step();
        ScheduleStore::writeFile(file, bytes);
    }
    bool deleteFile(const std::filesystem::path& path) const override {
        step();
        return ScheduleStore::deleteFile(path);
    }
    bool setFileAside(const std::filesystem::path& path,
                      const std::filesystem::path& aside) const override {
        step();
        return ScheduleStore::setFileAside(path, aside);
    }

private:
    void step() const {
        if (stepsToStop-- != 0)
            return;
        std::printf("paused\n");
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }

    mutable int stepsToStop;
};

int deletePaused(const std::string& dir, int slot, int step) {
    const ScheduleEntry entry = entryOfSlot(ScheduleStore(dir), slot);
    StoppingStore(dir, step).freeSlot(entry);
    std::printf("deleted\n");
    return 0;
}

int deleteAsOther(const std::string& dir, int slot) {
    dropPrivileges();
    const ScheduleStore store(dir);
    report("delete", [&] { store.freeSlot(entryOfSlot(store, slot)); });
    return 0;
}

int changeLoop(const std::string& dir, int slot) {
    const ScheduleStore store(dir, kBusyWait);
    const ScheduleEntry entry = entryOfSlot(store, slot);
    std::size_t n = store.readChanges(entry, store.readSchedule(entry)).size();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;; ++n)
        store.setDayChange(entry, numberedChange(n).date, numberedChange(n).mode);
}

int replaceLoop(const std::string& dir, int slot) {
    const ScheduleStore store(dir, kBusyWait);
    ScheduleEntry entry = entryOfSlot(store, slot);
    int n = numberOfSchedule(store.readShownSchedule(entry));
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const ScheduleWithSideFiles next = numberedWriteBack(++n);
        store.replaceSchedule(entry, next.schedule, next.changes, next.hours);
    }
}

int setDays(const std::string& dir, int slot, TDateTime first, int step, int count, int mode) {
    const ScheduleStore store(dir, kBusyWait);
    const ScheduleEntry entry = entryOfSlot(store, slot);
    for (int n = 0; n < count; ++n) {
        store.setDayChange(entry, first + n * step, static_cast<std::uint16_t>(mode));
        // As quick as clicks can come: a program that changed days without a pause for a whole
        // second would keep the other out for longer than it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

int writeSetting(const SettingsFile& settings, const std::string& name, int count) {
    for (int value = 1; value <= count; ++value) {
        for (;;) {
            try {
                settings.writeInteger(name, name, value);
                break;
            } catch (const StoreError& error) {
                if (std::string(error.what()).find("занят") == std::string::npos)
                    throw;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "save-loop" && argc == 3)
            return saveLoop(argv[2]);
        if (command == "save-paused" && argc == 3)
            return savePaused(argv[2]);
        if (command == "read-only" && argc == 3)
            return readOnly(argv[2]);
        if (command == "change-loop" && argc == 4)
            return changeLoop(argv[2], std::atoi(argv[3]));
        if (command == "replace-loop" && argc == 4)
            return replaceLoop(argv[2], std::atoi(argv[3]));
        if (command == "set-days" && argc == 8)
            return setDays(argv[2], std::atoi(argv[3]), std::atof(argv[4]), std::atoi(argv[5]),
                           std::atoi(argv[6]), std::atoi(argv[7]));
        if (command == "write-setting" && argc == 5)
            return writeSetting(SettingsFile(argv[2]), argv[3], std::atoi(argv[4]));
        if (command == "change" && argc == 5)
            return changeSchedule(argv[2], std::atoi(argv[3]), argv[4]);
        if (command == "delete-paused" && argc == 5)
            return deletePaused(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
        if (command == "delete-as-other" && argc == 4)
            return deleteAsOther(argv[2], std::atoi(argv[3]));
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(
        stderr,
        "usage: %s save-loop|save-paused|read-only DIR | change-loop|replace-loop DIR SLOT | "
        "set-days DIR "
        "SLOT FIRST STEP COUNT MODE | write-setting FILE NAME N | change DIR SLOT WHAT | "
        "delete-paused DIR SLOT STEP | delete-as-other DIR SLOT\n",
        argv[0]);
    return 2;
}
