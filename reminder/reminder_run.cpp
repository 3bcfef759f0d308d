/*
 * Works out which schedules to remind of, asks the store's functions what is due and passes each
 * text to the notifier. runReminders reads the settings first and stops there when reminders are
 * off; otherwise ScheduleReminders handles one schedule at a time, adding to a shared
 * ReminderOutcome. The sent file keeps two values a slot, so that the next run knows what has gone
 * out.
 */
#include "reminder_run.h"

#include <chrono>
#include <platform/qt_text.h>
#include <store/reminders.h>
#include <store/schedule_store.h>
#include <store/selection.h>
#include <store/settings.h>
#include <string>

namespace {

constexpr std::string_view kSentSection = "sent";
constexpr std::string_view kEveningKey = "evening_";
constexpr std::string_view kBeforeShiftKey = "shift_";
constexpr auto kBusyWait = std::chrono::seconds(1);
const QString kScheduleFailure = QStringLiteral("«%1»: %2");

// Slot 3 gives evening_3 or shift_3, so schedules do not share a record.
std::string sentKey(std::string_view kind, int slot) {
    return std::string(kind) + std::to_string(slot);
}

SentReminders readSent(const SettingsFile& sent, int slot) {
    // 0 stands for a slot with no record yet.
    return {
        static_cast<TDateTime>(sent.readInteger(kSentSection, sentKey(kEveningKey, slot), 0)),
        static_cast<TDateTime>(sent.readInteger(kSentSection, sentKey(kBeforeShiftKey, slot), 0))};
}

void writeSent(const SettingsFile& sent, int slot, const SentReminders& reminders) {
    sent.writeInteger(kSentSection, sentKey(kEveningKey, slot),
                      static_cast<int>(reminders.evening));
    sent.writeInteger(kSentSection, sentKey(kBeforeShiftKey, slot),
                      static_cast<int>(reminders.beforeShift));
}

// The schedules that the user picked, else the one selected in the viewer.
std::vector<ScheduleEntry> remindedEntries(const std::vector<ScheduleEntry>& entries,
                                           const ReminderSettings& reminders,
                                           const SettingsFile& settings) {
    // Without entries there is nothing for restoredPosition to index.
    if (entries.empty())
        return {};
    if (reminders.slotMask == 0)
        return {entries[restoredPosition(settings.savedSelection(), entries.size())]};
    // A mask that matches no used slot gives an empty list, not the viewer's selection.
    std::vector<ScheduleEntry> picked;
    for (const ScheduleEntry& entry : entries)
        if (reminders.remindsOf(entry.slot))
            picked.push_back(entry);
    return picked;
}

class ScheduleReminders {
public:
    ScheduleReminders(const ReminderSettings& reminders, const SettingsFile& sent, UnixSeconds now,
                      Notifier& notifier, ReminderOutcome& outcome)
        : reminders(reminders), sent(sent), now(now), notifier(notifier), outcome(outcome) {}

    void remind(const ScheduleStore& store, const ScheduleEntry& entry) {
        // Changes and hours are read against the schedule, so it comes first. A StoreError from
        // here leaves the method before anything is recorded or sent.
        const rasprec schedule = store.readSchedule(entry);
        const DayChanges changes = store.readChanges(entry, schedule);
        const ScheduleHours hours = store.readHours(entry, schedule);
        const SentReminders before = readSent(sent, entry.slot);
        const TDateTime today = localDayOf(now);
        const ReminderRun run =
            reminderRun(remindersDue(schedule, changes, hours, reminders, now), before, today);
        if (run.sent == before)
            return;
        // Remembered before it goes, so that a run killed while sending never sends it twice.
        writeSent(sent, entry.slot, run.sent);
        std::vector<Reminder> shown;
        for (const Reminder& reminder : run.send) {
            const QString failure = notifier.notify(
                toQString(reminderText(reminder, schedule, hours, today)), toQString(entry.name));
            if (!failure.isEmpty()) {
                // Rebuilds the record from the reminders shown so far: if the first of two went
                // out and the second failed, only the first stays remembered. Those after the
                // failure are not tried in this run.
                writeSent(sent, entry.slot, reminderRun(shown, before, today).sent);
                outcome.failures << failure;
                return;
            }
            shown.push_back(reminder);
            ++outcome.sent;
        }
    }

private:
    // References to runReminders' locals and arguments, so the object must not outlive that call.
    const ReminderSettings& reminders;
    const SettingsFile& sent;
    UnixSeconds now;
    Notifier& notifier;
    ReminderOutcome& outcome;
};

} // namespace

ReminderOutcome runReminders(const ReminderPlaces& places, UnixSeconds now, Notifier& notifier) {
    // Declared outside the try, so that what was sent before an error is still reported.
    ReminderOutcome outcome;
    try {
        const SettingsFile settings(places.settingsFile);
        const ReminderSettings reminders = readReminderSettings(settings);
        if (!reminders.enabled)
            return outcome;
        const ScheduleStore store(places.storeFolder, kBusyWait);
        const SettingsFile sent(places.sentFile);
        ScheduleReminders schedules(reminders, sent, now, notifier, outcome);
        for (const ScheduleEntry& entry :
             remindedEntries(store.loadUsedSlots(), reminders, settings)) {
            // A schedule that cannot be read adds its reason and the loop goes on with the next.
            try {
                schedules.remind(store, entry);
            } catch (const StoreError& error) {
                // Both arguments go in at once, so a %2 within a name is not taken for a place
                // marker.
                outcome.failures << kScheduleFailure.arg(toQString(entry.name),
                                                         toQString(error.what()));
            }
        }
    } catch (const StoreError& error) {
        outcome.failures << toQString(error.what());
    }
    return outcome;
}
