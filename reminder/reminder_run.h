#pragma once

#include "notifier.h"

#include <QStringList>
#include <filesystem>
#include <store/local_clock.h>

// Where one run reads and remembers: the shared settings file, the store (only read) and the
// file of what was sent, outside the store.
struct ReminderPlaces {
    std::filesystem::path settingsFile;
    std::filesystem::path storeFolder;
    std::filesystem::path sentFile;
};

// What one run came to: the reasons, in Russian, of what could not be read or shown.
struct ReminderOutcome {
    int sent = 0;
    QStringList failures;
};

// Sends what is due at the instant for the schedules that the settings name, once each: what is
// sent is remembered before it goes, and forgotten again when it could not be shown, so that a
// later run gives it while it is still relevant. Reminders off: nothing is read beyond the
// settings, and nothing written.
ReminderOutcome runReminders(const ReminderPlaces& places, UnixSeconds now, Notifier& notifier);
