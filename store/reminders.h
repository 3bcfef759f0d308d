#pragma once

#include "day_changes.h"
#include "local_clock.h"
#include "records.h"
#include "working_times.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SettingsFile;

// What the user asked to be reminded of, in section "reminders" of the settings file. Off until
// the user turns it on, so that the installed timer does nothing.
struct ReminderSettings {
    bool enabled = false;
    std::optional<int> eveningMinute = 20 * 60; // the evening before a working day, 0 to 1439
    std::optional<int> hoursBefore = 2;         // before a shift's start, 1 to kMaxHoursBefore
    // The slots whose schedules remind, each a bit (slot 1 the lowest); none: the one selected in
    // the viewer.
    std::uint32_t slotMask = 0;

    bool remindsOf(int slot) const { return (slotMask >> (slot - 1)) & 1U; }

    friend bool operator==(const ReminderSettings&, const ReminderSettings&) = default;
};

// So that a reminder before a shift never comes before the evening before the day.
inline constexpr int kMaxHoursBefore = 12;

// Values out of their ranges read as their defaults.
ReminderSettings readReminderSettings(const SettingsFile& settings);
void writeReminderSettings(const SettingsFile& settings, const ReminderSettings& reminders);

enum class ReminderKind { Evening, BeforeShift };

// One reminder of one working day of a schedule.
struct Reminder {
    ReminderKind kind = ReminderKind::Evening;
    TDateTime day = 0;            // the working day
    std::uint16_t mode = kNoMode; // its effective mode
    UnixSeconds dueAt = 0;
    // Past this, the reminder tells of what has begun: the day's midnight for the evening before,
    // the shift's start for the other.
    UnixSeconds relevantUntil = 0;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

// The reminders of the schedule that are due at the instant and still relevant, in the order of
// their times. A day reminds when its effective mode is worked: no absence, no rest mode
// (isRestMode); before a shift only with a working time. Times are the machine's local clock; a
// shift's start less the hours is elapsed time.
std::vector<Reminder> remindersDue(const rasprec& schedule, const DayChanges& changes,
                                   const ScheduleHours& hours, const ReminderSettings& settings,
                                   UnixSeconds now);

// The last working day of a schedule reminded of, of each kind; 0 for none yet.
struct SentReminders {
    TDateTime evening = 0;
    TDateTime beforeShift = 0;

    friend bool operator==(const SentReminders&, const SentReminders&) = default;
};

// What one run sends of the due reminders, and what is then remembered as sent. A day is
// reminded of once by each kind, and an evening reminder of a day whose shift was, or is now,
// reminded of before its start is dropped, so that one shift never gives the same words twice.
// A day remembered after tomorrow, which only a clock once set ahead leaves, is forgotten.
struct ReminderRun {
    std::vector<Reminder> send;
    SentReminders sent;
};
ReminderRun reminderRun(const std::vector<Reminder>& due, SentReminders sent, TDateTime today);

// The notification's words: "Завтра: в ночь, 20:00–08:00", "Сегодня: в день, 08:00–20:00", or
// the mode's name alone when it has no working time. Today is the local day of the run.
std::string reminderText(const Reminder& reminder, const rasprec& schedule,
                         const ScheduleHours& hours, TDateTime today);
