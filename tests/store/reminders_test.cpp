/*
 * Checks which shift reminders are due at a given instant, how they are worded, which are sent and
 * how their settings are stored. remindersDue turns a schedule with its changes and working hours
 * into reminders, each with a due time and an end of relevance; reminderRun then compares them
 * with the days already sent and returns what to send and the new record. Local times depend on
 * the zone, so the tests of due times set a ScopedLocalZone before computing an instant.
 */
#include "store/reminders.h"
#include "store/settings.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <support/local_zone.h>
#include <support/schedules.h>

namespace {

using namespace std::chrono;

TDateTime march(int day) {
    return EncodeDate(2027, 3, day);
}

// Reads the clock time in the zone in force at the call, so a ScopedLocalZone must exist first.
UnixSeconds localAt(TDateTime day, int hour, int minute = 0) {
    return localInstant(day, hour * 60 + minute);
}

// Works without a zone, so an expected time does not come from the same conversion as the one
// under test.
UnixSeconds utcAt(year_month_day date, int hour, int minute = 0) {
    return duration_cast<seconds>(sys_days(date).time_since_epoch() + hours(hour) + minutes(minute))
        .count();
}

// A day-night-rest-rest rota from 27 March 2027, the night on which Berlin moves its clocks from
// 02:00 to 03:00 falling on its first night shift; 31 March is changed to a night and 1 April is
// leave.
struct Rota {
    rasprec schedule = makeSchedule(
        march(27), {1, 2, 3, 4}, {{"в день", 1}, {"в ночь", 2}, {"отсыпной", 3}, {"выходной", 4}});
    DayChanges changes = [] {
        DayChanges made;
        made.set(march(31), 2);
        made.set(EncodeDate(2027, 4, 1), Absence::Leave);
        return made;
    }();
    // Times are minutes from midnight: the night shift runs from 1200 to 480, and an end below its
    // start lies on the next day. Modes 3 and 4, the rest days, get no hours.
    ScheduleHours hours = [] {
        ScheduleHours made;
        made.modes[0] = WorkingTime{8 * 60, 20 * 60, 60};
        made.modes[1] = WorkingTime{20 * 60, 8 * 60, 60};
        return made;
    }();
    ReminderSettings settings{.enabled = true, .eveningMinute = 20 * 60, .hoursBefore = 2};
};

// The day, hour and minute are the moment of asking; the date within due is the day of the shift,
// one later for an evening reminder.
struct DueCase {
    const char* what;
    TDateTime day;
    int hour;
    int minute;
    std::vector<std::pair<ReminderKind, TDateTime>> due;
};

TEST(Reminders, DueAtEachTimeOfTheRota) {
    const ScopedLocalZone zone("Europe/Berlin");
    const Rota rota;
    constexpr auto kEvening = ReminderKind::Evening;
    constexpr auto kBefore = ReminderKind::BeforeShift;
    // The evening reminder holds from 20:00 to midnight, the other from two hours before the start
    // up to the start itself. The first rows ask on 26 March, before the schedule begins, about
    // its first day. At 20:00 on the 31st nothing is left: the changed night has begun, and the
    // next day is leave.
    const std::vector<DueCase> cases = {
        {"a minute before the evening", march(26), 19, 59, {}},
        {"the evening before a day shift", march(26), 20, 0, {{kEvening, march(27)}}},
        {"late that evening, still", march(26), 23, 59, {{kEvening, march(27)}}},
        {"two hours before it; the evening's is past", march(27), 6, 0, {{kBefore, march(27)}}},
        {"during the day shift", march(27), 12, 0, {}},
        {"the evening before the night shift", march(27), 20, 0, {{kEvening, march(28)}}},
        {"two hours before it, in summer time", march(28), 18, 0, {{kBefore, march(28)}}},
        {"the night shift has begun", march(28), 20, 0, {}},
        {"across midnight the next day is rest", march(29), 1, 0, {}},
        {"the evening before a rest day", march(29), 20, 0, {}},
        {"the evening before a day changed to a night", march(30), 20, 0, {{kEvening, march(31)}}},
        {"before the changed night", march(31), 19, 0, {{kBefore, march(31)}}},
        {"the evening before leave", march(31), 20, 0, {}},
    };
    for (const DueCase& one : cases) {
        std::vector<std::pair<ReminderKind, TDateTime>> found;
        for (const Reminder& reminder :
             remindersDue(rota.schedule, rota.changes, rota.hours, rota.settings,
                          localAt(one.day, one.hour, one.minute)))
            found.emplace_back(reminder.kind, reminder.day);
        EXPECT_EQ(found, one.due) << one.what;
    }
}

// The times are the zone's: the evening before the change in winter time, two hours before the
// night shift's start in summer time; a start that the clock skips is read in winter time.
TEST(Reminders, TimesFollowTheZoneAcrossItsChange) {
    const ScopedLocalZone zone("Europe/Berlin");
    const Rota rota;
    const std::vector<Reminder> evening = remindersDue(rota.schedule, rota.changes, rota.hours,
                                                       rota.settings, localAt(march(27), 21));
    ASSERT_EQ(evening.size(), 1U);
    // Berlin is still at UTC+1: 20:00 is 19:00 UTC, and the end of relevance, midnight, is 23:00
    // UTC.
    EXPECT_EQ(evening[0].dueAt, utcAt(2027y / March / 27, 19));
    EXPECT_EQ(evening[0].relevantUntil, utcAt(2027y / March / 27, 23));
    const std::vector<Reminder> before = remindersDue(rota.schedule, rota.changes, rota.hours,
                                                      rota.settings, localAt(march(28), 19));
    ASSERT_EQ(before.size(), 1U);
    // Now at UTC+2: the shift starts at 20:00, which is 18:00 UTC, and two hours earlier is 16:00
    // UTC.
    EXPECT_EQ(before[0].dueAt, utcAt(2027y / March / 28, 16));
    EXPECT_EQ(before[0].relevantUntil, utcAt(2027y / March / 28, 18));

    ScheduleHours early;
    // 02:30 does not exist on 28 March. Taken at UTC+1 it is 01:30 UTC, and three hours before is
    // 22:30 UTC on the 27th, 23:30 in Berlin, so the search has to look at the next day's shift
    // too.
    early.modes[0] = WorkingTime{2 * 60 + 30, 10 * 60, 0};
    const rasprec daily = makeSchedule(march(1), {1}, {{"ранняя", 1}});
    const ReminderSettings beforeOnly{
        .enabled = true, .eveningMinute = std::nullopt, .hoursBefore = 3};
    const std::vector<Reminder> skipped =
        remindersDue(daily, {}, early, beforeOnly, utcAt(2027y / March / 27, 22, 30));
    ASSERT_EQ(skipped.size(), 1U);
    EXPECT_EQ(skipped[0].day, march(28)) << "due on the evening before, in the day before";
    EXPECT_EQ(skipped[0].dueAt, utcAt(2027y / March / 27, 22, 30));
}

// A schedule that keeps no working times reminds on the evening before a day whose mode is not
// named as rest, and never before a start it does not know.
TEST(Reminders, WithoutWorkingTimesOnlyTheEveningByName) {
    const ScopedLocalZone zone("Europe/Moscow");
    // The capital in "Выходной" must not hide that the day is rest: asked on the 1st, nothing is
    // due for the 2nd. The 3rd is "смена" again and gets its reminder, whose text leaves out the
    // time.
    const rasprec schedule = makeSchedule(march(1), {1, 2}, {{"смена", 1}, {"Выходной", 2}});
    const ReminderSettings settings{.enabled = true, .eveningMinute = 21 * 60, .hoursBefore = 12};
    EXPECT_EQ(remindersDue(schedule, {}, {}, settings, localAt(march(1), 21)).size(), 0U);
    const std::vector<Reminder> due =
        remindersDue(schedule, {}, {}, settings, localAt(march(2), 21));
    ASSERT_EQ(due.size(), 1U);
    EXPECT_EQ(due[0].kind, ReminderKind::Evening);
    EXPECT_EQ(due[0].day, march(3));
    EXPECT_EQ(reminderText(due[0], schedule, {}, march(2)), "Завтра: смена");
}

TEST(Reminders, TextNamesTheDayTheModeAndItsTime) {
    const Rota rota;
    // The same reminder is worded twice: "Завтра" or "Сегодня" follows from the day passed as
    // today, not from the kind, and the times come from the hours of mode 2.
    const Reminder night{ReminderKind::Evening, march(28), 2, 0, 0};
    EXPECT_EQ(reminderText(night, rota.schedule, rota.hours, march(27)),
              "Завтра: в ночь, 20:00–08:00");
    EXPECT_EQ(reminderText(night, rota.schedule, rota.hours, march(28)),
              "Сегодня: в ночь, 20:00–08:00");
}

// SentReminders holds the last day sent for the evening and for the shift reminder, in that order;
// 0 stands for none.
struct RunCase {
    const char* what;
    std::vector<Reminder> due;
    SentReminders sentBefore;
    std::vector<ReminderKind> sent;
    SentReminders sentAfter;
};

// Once a day and kind; a shift reminded of before its start gets no evening reminder after; what a
// clock set ahead left stops nothing once it is right again.
TEST(Reminders, RunSendsEachDayOnceAndOneShiftOnce) {
    constexpr auto kEvening = ReminderKind::Evening;
    constexpr auto kBefore = ReminderKind::BeforeShift;
    const TDateTime day = march(28);
    const Reminder evening{kEvening, day, 2, 100, 200};
    const Reminder before{kBefore, day, 2, 150, 300};
    const Reminder nextBefore{kBefore, day + 1, 1, 160, 400};
    // When both kinds are due for one day, the one before the shift wins and the evening is marked
    // as sent with it. The two shifts are given in reverse: unless the earlier is handled first,
    // its day would fall behind the later one's mark and be dropped. A mark of day + 1 is
    // believed, as a reminder may concern tomorrow's shift, but day + 2 is taken as a wrong
    // clock's and ignored.
    const std::vector<RunCase> cases = {
        {"nothing sent yet", {evening}, {}, {kEvening}, {day, 0}},
        {"the evening's sent already", {evening}, {day, 0}, {}, {day, 0}},
        {"both due after a missed run", {evening, before}, {}, {kBefore}, {day, day}},
        {"the shift reminded of first", {evening}, {0, day}, {}, {day, day}},
        {"the evening's sent, then the one before",
         {evening, before},
         {day, 0},
         {kBefore},
         {day, day}},
        {"two shifts, in their order", {nextBefore, before}, {}, {kBefore, kBefore}, {0, day + 1}},
        {"an earlier day than one sent", {before}, {0, day + 1}, {}, {0, day + 1}},
        {"days sent by a clock set ahead",
         {evening, before},
         {day + 30, day + 2},
         {kBefore},
         {day, day}},
    };
    for (const RunCase& one : cases) {
        const ReminderRun run = reminderRun(one.due, one.sentBefore, day);
        std::vector<ReminderKind> kinds;
        for (const Reminder& reminder : run.send)
            kinds.push_back(reminder.kind);
        EXPECT_EQ(kinds, one.sent) << one.what;
        EXPECT_EQ(run.sent, one.sentAfter) << one.what;
    }
}

TEST(Reminders, SettingsKeepTheirSectionAndReadWrongValuesAsDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SettingsFile settings(
        std::filesystem::path(dir.filePath("smenograd.conf").toStdString()));
    EXPECT_EQ(readReminderSettings(settings), ReminderSettings{}) << "off until turned on";
    // Slot n is bit n − 1 of the mask, so bits 29 and 0 stand for slots 30 and 1. An evening
    // switched off has to come back as nullopt.
    const ReminderSettings chosen{.enabled = true,
                                  .eveningMinute = std::nullopt,
                                  .hoursBefore = 12,
                                  .slotMask = (1U << 29) | 1U};
    writeReminderSettings(settings, chosen);
    EXPECT_EQ(readReminderSettings(settings), chosen);
    EXPECT_TRUE(chosen.remindsOf(30));
    EXPECT_FALSE(chosen.remindsOf(2));
    // 1440 is the first minute past the day, and the hours are one over their limit; each wrong
    // value falls back to its own default.
    settings.writeInteger("reminders", "evening", 24 * 60);
    settings.writeInteger("reminders", "hours_before", kMaxHoursBefore + 1);
    const ReminderSettings wrong = readReminderSettings(settings);
    EXPECT_EQ(wrong.eveningMinute, ReminderSettings{}.eveningMinute);
    EXPECT_EQ(wrong.hoursBefore, ReminderSettings{}.hoursBefore);
}

} // namespace
