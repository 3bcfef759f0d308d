/*
 * Works out which shift reminders are due at an instant, which of them one run should send, and
 * their wording, with the user's choices read from and written to the settings file. remindersDue
 * builds the candidates for today and tomorrow and drops those not due or already pointless;
 * reminderRun then filters them against what was sent before and returns the new memory, which the
 * caller must keep for the next run. Nothing here sends a notification or stores what was sent.
 */
#include "reminders.h"

#include "free_days.h"
#include "settings.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kSection = "reminders";
constexpr std::string_view kEnabledKey = "enabled";
constexpr std::string_view kEveningKey = "evening";          // minutes after midnight, -1 none
constexpr std::string_view kHoursBeforeKey = "hours_before"; // 0 none
constexpr std::string_view kSchedulesKey = "schedules";      // slots as bits, 0 the selected
constexpr int kNone = -1;
constexpr int kMinutesOfDay = 24 * 60;
// The lowest 30 bits, one per index slot; the value also fits a positive int, which writing relies
// on.
constexpr std::uint32_t kAllSlots = (1U << 30) - 1;

constexpr std::string_view kTodayWord = "Сегодня";
constexpr std::string_view kTomorrowWord = "Завтра";

// Stored -1 means no evening reminder, while 1440 or -5 is out of range and gives the default,
// 1200 (20:00).
std::optional<int> eveningOf(int stored) {
    if (stored == kNone)
        return std::nullopt;
    if (stored < 0 || stored >= kMinutesOfDay)
        return ReminderSettings{}.eveningMinute;
    return stored;
}

// Here 0 is the stored form of none, so -1 is simply out of range: it gives the default of 2
// hours, as 13 does.
std::optional<int> hoursBeforeOf(int stored) {
    if (stored == 0)
        return std::nullopt;
    if (stored < 0 || stored > kMaxHoursBefore)
        return ReminderSettings{}.hoursBefore;
    return stored;
}

bool isWorked(const rasprec& schedule, const ScheduleHours& hours, const DayMode& day) {
    return day.mode != kNoMode && !isRestMode(schedule, hours, day.mode);
}

bool isRelevantAndDue(const Reminder& reminder, UnixSeconds now) {
    // Due from dueAt on, but no longer at relevantUntil itself: a shift starting at 08:00 is not
    // announced at 08:00.
    return reminder.dueAt <= now && now < reminder.relevantUntil;
}

void addDayReminders(std::vector<Reminder>& reminders, const ScheduleHours& hours,
                     const ReminderSettings& settings, TDateTime day, std::uint16_t mode) {
    if (settings.eveningMinute)
        reminders.push_back({ReminderKind::Evening, day, mode,
                             localInstant(day - 1, *settings.eveningMinute), localInstant(day, 0)});
    // The evening reminder above needs no working time; this one does, having no start to count
    // back from otherwise. A start at 08:00 less 2 hours is due at 06:00, and a start at 01:00 is
    // due at 23:00 the day before.
    const std::optional<WorkingTime>& time = hours.timeOf(mode);
    if (settings.hoursBefore && time) {
        const UnixSeconds start = localInstant(day, time->start);
        reminders.push_back({ReminderKind::BeforeShift, day, mode,
                             start - *settings.hoursBefore * kHourSeconds, start});
    }
}

} // namespace

ReminderSettings readReminderSettings(const SettingsFile& settings) {
    const ReminderSettings defaults;
    ReminderSettings read;
    read.enabled = settings.readInteger(kSection, kEnabledKey, 0) == 1;
    read.eveningMinute = eveningOf(
        settings.readInteger(kSection, kEveningKey, defaults.eveningMinute.value_or(kNone)));
    read.hoursBefore =
        hoursBeforeOf(settings.readInteger(kSection, kHoursBeforeKey, *defaults.hoursBefore));
    // A negative stored number is masked too: -1 selects all 30 slots.
    read.slotMask =
        static_cast<std::uint32_t>(settings.readInteger(kSection, kSchedulesKey, 0)) & kAllSlots;
    return read;
}

void writeReminderSettings(const SettingsFile& settings, const ReminderSettings& reminders) {
    settings.writeInteger(kSection, kEveningKey, reminders.eveningMinute.value_or(kNone));
    settings.writeInteger(kSection, kHoursBeforeKey, reminders.hoursBefore.value_or(0));
    settings.writeInteger(kSection, kSchedulesKey,
                          static_cast<int>(reminders.slotMask & kAllSlots));
    // Last, so that a timer that reads between the writes never sees it on with the old times.
    settings.writeInteger(kSection, kEnabledKey, reminders.enabled ? 1 : 0);
}

std::vector<Reminder> remindersDue(const rasprec& schedule, const DayChanges& changes,
                                   const ScheduleHours& hours, const ReminderSettings& settings,
                                   UnixSeconds now) {
    // A relevant reminder tells of today's shift or of tomorrow's: the evening before, or a start
    // at most kMaxHoursBefore away.
    const TDateTime today = localDayOf(now);
    // Two days are enough because kMaxHoursBefore is 12 and an evening reminder comes one day
    // ahead.
    constexpr int kDaysAhead = 2;
    std::array<DayMode, kDaysAhead> days{};
    effectiveModesFrom(schedule, changes, today, days);
    std::vector<Reminder> reminders;
    for (int offset = 0; offset < kDaysAhead; ++offset) {
        const DayMode& day = days[static_cast<std::size_t>(offset)];
        if (isWorked(schedule, hours, day))
            addDayReminders(reminders, hours, settings, today + offset, day.mode);
    }
    // Also drops the evening reminder made for today, whose relevance ended at today's midnight.
    std::erase_if(reminders, [now](const Reminder& one) { return !isRelevantAndDue(one, now); });
    std::ranges::stable_sort(reminders, {}, &Reminder::dueAt);
    return reminders;
}

ReminderRun reminderRun(const std::vector<Reminder>& due, SentReminders sent, TDateTime today) {
    // Without this, a day remembered far ahead would hold back the reminders of every day up to
    // it.
    for (TDateTime* day : {&sent.evening, &sent.beforeShift})
        if (*day > today + 1)
            *day = 0;
    ReminderRun run{{}, sent};
    // Shift reminders go first because the evening pass reads run.sent.beforeShift. The test is
    // against sent, the memory before this run, so two due days can both pass.
    for (const Reminder& reminder : due)
        if (reminder.kind == ReminderKind::BeforeShift && reminder.day > sent.beforeShift) {
            run.send.push_back(reminder);
            run.sent.beforeShift = std::max(run.sent.beforeShift, reminder.day);
        }
    for (const Reminder& reminder : due)
        if (reminder.kind == ReminderKind::Evening && reminder.day > sent.evening) {
            if (reminder.day > run.sent.beforeShift)
                run.send.push_back(reminder);
            // Remembered even when the reminder was dropped. With both kinds due for day D and
            // nothing sent before, the shift reminder goes out, the evening one does not, and both
            // memories become D.
            run.sent.evening = std::max(run.sent.evening, reminder.day);
        }
    // The two passes put shift reminders ahead of evening ones; this restores the order of time.
    std::ranges::stable_sort(run.send, {}, &Reminder::dueAt);
    return run;
}

std::string reminderText(const Reminder& reminder, const rasprec& schedule,
                         const ScheduleHours& hours, TDateTime today) {
    // Any day other than today is worded as tomorrow, so today must be the day the reminders were
    // worked out for.
    std::string text(reminder.day == today ? kTodayWord : kTomorrowWord);
    // The mode must be at least 1: kNoMode has no name to show, and remindersDue gives no reminder
    // for it.
    text += ": " + schedule.modes[static_cast<std::size_t>(reminder.mode - 1)].name.text();
    if (const std::optional<WorkingTime>& time = hours.timeOf(reminder.mode))
        text += ", " + spanText(*time);
    return text;
}
