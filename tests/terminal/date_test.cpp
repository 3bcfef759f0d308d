// One date's mode, as scripts ask for it.
#include "terminal_fixture.h"

#include <QDate>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <platform/qt_text.h>
#include <random>
#include <support/schedules.h>
#include <terminal/date_words.h>

namespace {

using namespace std::chrono;

// A schedule described apart from the store, with the changes that the store was told, so that
// its modes can be worked out from the calendar alone.
struct ReferenceSchedule {
    // The day that has the first element of cycle.
    year_month_day start;
    // Mode numbers count from 1, so number m is modes[m - 1]. The cycle must not be empty, because
    // modeOn() divides by its length.
    std::vector<std::uint16_t> cycle;
    std::vector<ModeSpec> modes;
    // Only days with a change of their own. A day stored here with kNoMode was set to have no
    // mode, while a day that is absent follows the cycle.
    std::map<sys_days, std::uint16_t> changes{};

    // The same schedule in the form that the store takes. The cycle is filled in afterwards, with
    // its length, and std::copy checks no bounds, so it must fit the record's array.
    rasprec record() const {
        rasprec schedule = makeSchedule(fromSysDays(sys_days{start}), {}, modes);
        schedule.cyclelen = static_cast<std::uint16_t>(cycle.size());
        std::copy(cycle.begin(), cycle.end(), schedule.cycle.begin());
        return schedule;
    }

    // The mode number on a day (kNoMode for none): its change, else the cycle continued from its
    // start both ways.
    std::uint16_t modeOn(sys_days day) const {
        // A change wins even when its value is kNoMode, so the test is whether the day is found,
        // not what is found.
        if (const auto change = changes.find(day); change != changes.end())
            return change->second;
        // Signed on purpose: the offset is negative for days before the start, and an unsigned
        // length would turn it into a huge number.
        const long long n = static_cast<long long>(cycle.size());
        // In C++ the remainder of a negative number is negative or zero, hence the second step.
        // With a cycle of 4, the day before the start gives -1, then 3, the last element of the
        // cycle.
        const long long offset = ((day - sys_days{start}).count() % n + n) % n;
        return cycle[static_cast<std::size_t>(offset)];
    }
};

const sys_days kFirstDay{year{1} / January / 1};
const sys_days kLastDay{year{9999} / December / 31};

// Both ends can come up. The full range spans 3652058 days, which fits an int.
sys_days randomDay(std::mt19937& random, sys_days first = kFirstDay, sys_days last = kLastDay) {
    std::uniform_int_distribution<int> offset(0, (last - first).count());
    return first + std::chrono::days{offset(random)};
}

// About a hundred and fifty changes through the store, as the viewer sets them: runs of up to 30
// days, single days, some of them set twice and some taken back to the cycle. Returns every day
// touched, for the queries to hit.
std::vector<sys_days> setRandomChanges(const ScheduleStore& store, const ScheduleEntry& entry,
                                       ReferenceSchedule& reference, std::mt19937& random) {
    // Both limits are included, so a day can be given any of the modes or be set to none.
    std::uniform_int_distribution<int> modes(kNoMode, static_cast<int>(reference.modes.size()));
    std::vector<sys_days> touched;
    for (int run = 0; run < 6; ++run) {
        // The first day stays at least 29 days away from the end, so that the longest run, 30
        // days, ends on 31 December 9999 at the latest.
        const sys_days first = randomDay(random, kFirstDay, kLastDay - std::chrono::days{29});
        const sys_days last =
            first + std::chrono::days{std::uniform_int_distribution(0, 29)(random)};
        const auto mode = static_cast<std::uint16_t>(modes(random));
        // The store gets the run as one range and the reference gets it day by day, so a slip at
        // either end of the range shows up as a difference. Where runs overlap, the later one wins
        // in both.
        store.setDayChanges(entry, fromSysDays(first), fromSysDays(last), mode);
        for (sys_days day = first; day <= last; day += std::chrono::days{1}) {
            reference.changes[day] = mode;
            touched.push_back(day);
        }
    }
    // Of the 60 single days, 10 repeat a touched one (5, 11, 17 and so on up to 59): 5, 17, 29, 41
    // and 53 take the change back, the other five set it again. The runs above come first, so
    // touched is never empty here.
    for (int single = 0; single < 60; ++single) {
        // Every sixth a day already touched: taken back to the cycle, or set again.
        const bool again = single % 6 == 5;
        const sys_days day =
            again
                ? touched[std::uniform_int_distribution<std::size_t>(0, touched.size() - 1)(random)]
                : randomDay(random);
        if (again && single % 12 == 5) {
            // nullopt removes the change, so the day follows the cycle again. kNoMode would
            // instead store a change that leaves the day without a mode.
            store.setDayChange(entry, fromSysDays(day), std::nullopt);
            reference.changes.erase(day);
        } else {
            const auto mode = static_cast<std::uint16_t>(modes(random));
            store.setDayChange(entry, fromSysDays(day), mode);
            reference.changes[day] = mode;
        }
        // Days taken back are kept as well, so the queries also check the return to the cycle. A
        // day may stand in the list more than once.
        touched.push_back(day);
    }
    return touched;
}

// Works for years 1 to 9999: the year is padded to four digits, so the text is 10 characters long.
std::string iso(year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// The lowest byte of a TColor is red and the third is blue, the reverse of the order in the text:
// 0x0A0AC8 becomes "#c80a0a". The 8 bytes hold exactly '#', six digits and the closing zero.
std::string hex(TColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(colour & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

// Escapes only quotes and backslashes and copies other bytes as they are, UTF-8 included, so the
// names given to it must hold no control characters.
std::string jsonEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text)
        escaped += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return escaped;
}

// What smena -d prints for the day, plain or as JSON.
std::string expectedAnswer(const ReferenceSchedule& schedule, const std::string& name, sys_days day,
                           bool json) {
    const std::uint16_t number = schedule.modeOn(day);
    // A null pointer stands for a day without a mode, which is printed as words in plain output
    // and as null in JSON.
    const ModeSpec* mode = number == kNoMode ? nullptr : &schedule.modes[number - 1u];
    if (!json)
        return (mode ? mode->name : std::string("без режима")) + "\n";
    const std::string shownMode = mode ? "{\"number\": " + std::to_string(number) +
                                             ", \"name\": \"" + jsonEscaped(mode->name) +
                                             "\", \"color\": \"" + hex(mode->color) + "\"}"
                                       : std::string("null");
    // The schedule's name goes in without escaping, so it must hold no quote or backslash.
    // "changed" tells that the day has a stored change, even if its mode is the one the cycle
    // would give.
    return "{\"date\": \"" + iso(year_month_day{day}) + "\", \"schedule\": \"" + name +
           "\", \"mode\": " + shownMode +
           ", \"changed\": " + (schedule.changes.contains(day) ? "true" : "false") + "}\n";
}

// Half the dates are days whose changes were set or taken back, half anywhere in years 1 to 9999.
TEST_F(TerminalTest, DateModeMatchesTheStoredChangesAndTheCycleOverTwoThousandRandomDates) {
    // Three different shapes: a cycle that repeats a mode, a longer one of 16 days over seven
    // modes, and a single mode whose name needs escaping in JSON. The last starts on the first day
    // allowed, so none of its days lies before the start.
    std::vector<ReferenceSchedule> schedules = {
        {year{2009} / June / 10,
         {1, 2, 3, 3},
         {{"день", 0x0A0AC8}, {"ночь", 0x780A0A}, {"отдых", 0x0AC80A}}},
        {year{2027} / August / 3,
         {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 7, 1},
         numberedModes(7)},
        {year{1} / January / 1, {1}, {{"каждый день \"в\\ночь\"", 0x123456}}},
    };
    // A fixed seed, so a failure comes back with the same dates on the next run.
    std::mt19937 random(20270114);
    const ScheduleStore store(storeFolder());
    std::vector<std::string> names;
    std::vector<std::vector<sys_days>> touched;
    std::size_t changeCount = 0;
    for (std::size_t k = 0; k < schedules.size(); ++k) {
        names.push_back("График " + std::to_string(k + 1));
        // The schedules go into an empty store in order, so schedule k gets slot k + 1, which the
        // queries below use.
        const ScheduleEntry entry = addSchedule(names.back(), schedules[k].record());
        touched.push_back(setRandomChanges(store, entry, schedules[k], random));
        // Checks the number of stored changes before any query, since a change that was lost or
        // left over might not be hit by the random dates.
        ASSERT_EQ(store.readChanges(entry, schedules[k].record()).size(),
                  schedules[k].changes.size());
        changeCount += schedules[k].changes.size();
    }
    // Guards the test itself: with few changes the queries would try little more than the cycle.
    ASSERT_GE(changeCount, 300u);
    for (int run = 0; run < 2000; ++run) {
        // The schedule goes by threes, and the kind of day and the output by fours, so each 12
        // runs go through every combination of the three once.
        const std::size_t k = static_cast<std::size_t>(run) % schedules.size();
        const std::vector<sys_days>& days = touched[k];
        const sys_days day =
            run % 4 < 2
                ? days[std::uniform_int_distribution<std::size_t>(0, days.size() - 1)(random)]
                : randomDay(random);
        const bool json = run % 2 == 1;
        const std::string slot = std::to_string(k + 1);
        std::vector<std::string> arguments = {"-s", slot, "-d", iso(year_month_day{day})};
        if (json)
            arguments.push_back("--json");
        const RunResult result = runHere(arguments);
        // Fatal checks, so that one fault stops the loop instead of being reported up to 2000
        // times.
        ASSERT_EQ(result.status, 0) << result.errors;
        ASSERT_EQ(result.errors, "");
        ASSERT_EQ(result.output, expectedAnswer(schedules[k], names[k], day, json))
            << "schedule " << slot;
    }
}

// Today is 15 May 2010 here.
TEST_F(TerminalTest, DateWordsCountFromToday) {
    addSchedule("Смена", dayNightRestSchedule());
    // The form without a year takes it from today, so "20.12" is in 2010. The others either count
    // from today or give the whole date.
    for (const auto& [word, date] :
         {std::pair{"сегодня", "2010-05-15"}, std::pair{"завтра", "2010-05-16"},
          std::pair{"вчера", "2010-05-14"}, std::pair{"2010-05-15", "2010-05-15"},
          std::pair{"+3", "2010-05-18"}, std::pair{"-3", "2010-05-12"},
          std::pair{"20.12", "2010-12-20"}, std::pair{"20.12.2026", "2026-12-20"}}) {
        // A value that looks like an option (-3) is still the date's, in either spelling.
        for (const char* option : {"--date", "-d"}) {
            const RunResult result = runHere({option, word, "--json"});
            ASSERT_EQ(result.status, 0) << result.errors;
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the output begins with the date. The schedule and the mode after it are left
            // unchecked.
            EXPECT_EQ(result.output.rfind(std::string("{\"date\": \"") + date + "\", ", 0), 0u)
                << option << ' ' << word << ": " << result.output;
        }
    }
}

TEST(DateWords, StayInsideYearsOneTo9999) {
    const TDateTime first = EncodeDate(1, 1, 1);
    const TDateTime last = EncodeDate(9999, 12, 31);
    EXPECT_EQ(parseDateWord("сегодня", first), first);
    // A step over either end of the range gives no date at all; it is not held at the limit.
    EXPECT_EQ(parseDateWord("вчера", first), std::nullopt);
    EXPECT_EQ(parseDateWord("завтра", last), std::nullopt);
    EXPECT_EQ(parseDateWord("вчера", last), last - 1);
    EXPECT_EQ(parseDateWord("0001-01-01", last), first);
    EXPECT_EQ(parseDateWord("9999-12-31", first), last);
    // The ISO form needs exactly four, two and two digits with nothing around them, and the day
    // has to exist: 2100 is no leap year. The words are matched exactly, so a capital letter is
    // refused too.
    for (const char* bad :
         {"0000-12-31", "2100-02-29", "2027-13-01", "2027-1-01", "2027-01-1", "27-01-01",
          "2027/01/01", "+2027-01-01", "2027-01-01 ", "Завтра", "", "послезавтра"})
        EXPECT_EQ(parseDateWord(bad, first), std::nullopt) << bad;
    EXPECT_EQ(isoDate(first), "0001-01-01");
    // 2100 is divisible by 100 but not by 400, so 28 February is followed by 1 March.
    EXPECT_EQ(isoDate(EncodeDate(2100, 2, 28) + 1), "2100-03-01");
}

// Day and month of the dotted forms in one or two digits, the year in four; a form without a year
// is this year's, so that its 29 February is there only in a leap year.
TEST(DateWords, ReadDottedDatesAndDaysFromToday) {
    // Close to the end of a year, so that small steps leave it: 19 December and 13 days is 1
    // January 2027.
    const TDateTime today = EncodeDate(2026, 12, 19);
    const TDateTime leapYear = EncodeDate(2028, 1, 10);
    const TDateTime first = EncodeDate(1, 1, 1);
    const TDateTime last = EncodeDate(9999, 12, 31);
    struct Case {
        const char* text;
        TDateTime today;
        // The expected day in ISO form, or nullopt where the text must be refused.
        std::optional<std::string> date;
    };
    // "-3652058" crosses the whole range, from its last day to its first. "+3000000" is a readable
    // number that leads past 9999, while "+99999999999" does not even fit 32 bits; both are
    // refused alike. A number needs its sign, so a bare "3" is no date.
    const Case cases[] = {
        {"20.12.2026", today, "2026-12-20"},  {"1.1.2027", today, "2027-01-01"},
        {"01.01.0001", today, "0001-01-01"},  {"31.12.9999", today, "9999-12-31"},
        {"29.02.2000", today, "2000-02-29"},  {"29.02.2100", today, std::nullopt},
        {"31.04.2027", today, std::nullopt},  {"32.01.2027", today, std::nullopt},
        {"00.01.2027", today, std::nullopt},  {"01.00.2027", today, std::nullopt},
        {"01.13.2027", today, std::nullopt},  {"01.01.0000", today, std::nullopt},
        {"1.1.27", today, std::nullopt},      {"1.1.02027", today, std::nullopt},
        {"001.01.2027", today, std::nullopt}, {"20.12.", today, std::nullopt},
        {"20..2026", today, std::nullopt},    {".12.2026", today, std::nullopt},
        {"20.12.2026.", today, std::nullopt}, {"20-12-2026", today, std::nullopt},
        {"20.12", today, "2026-12-20"},       {"5.1", today, "2026-01-05"},
        {"29.02", today, std::nullopt},       {"29.02", leapYear, "2028-02-29"},
        {"20", today, std::nullopt},          {"+3", today, "2026-12-22"},
        {"-3", today, "2026-12-16"},          {"+13", today, "2027-01-01"},
        {"+0", today, "2026-12-19"},          {"-0", today, "2026-12-19"},
        {"+0", last, "9999-12-31"},           {"+1", last, std::nullopt},
        {"-1", first, std::nullopt},          {"-3652058", last, "0001-01-01"},
        {"+3000000", today, std::nullopt},    {"+99999999999", today, std::nullopt},
        {"+", today, std::nullopt},           {"-", today, std::nullopt},
        {"3", today, std::nullopt},           {"++3", today, std::nullopt},
        {"+-3", today, std::nullopt},         {"+ 3", today, std::nullopt},
        {"+3 ", today, std::nullopt},         {"+3д", today, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TDateTime> date = parseDateWord(c.text, c.today);
        // Compared as text, so that a failure shows a readable date. Two empty values are equal,
        // which is how the refused forms pass.
        EXPECT_EQ(date ? std::optional(isoDate(*date)) : std::nullopt, c.date) << c.text;
    }
}

// The real program on the real today: the words agree with the calendar of the clock.
TEST_F(TerminalTest, ProgramCountsDateWordsFromTheClock) {
    // The child gets no --store below, so its schedule has to be in the data folder.
    ASSERT_TRUE(QDir(path(QStringLiteral("data"))).mkdir(QStringLiteral("smenograd")));
    ScheduleStore(toPath(path(QStringLiteral("data/smenograd"))))
        .AddSchedule("Смена", oneDaySchedule(), [](const std::string&) {});
    for (const auto& [word, offset] :
         {std::pair{"вчера", -1}, std::pair{"сегодня", 0}, std::pair{"завтра", 1}}) {
        // QDate works out the expected day apart from the program's own date code, and anew for
        // each word.
        const QString expected = QDate::currentDate().addDays(offset).toString(Qt::ISODate);
        const RunResult result =
            runChild({QStringLiteral("-d"), QString::fromUtf8(word), QStringLiteral("--json")});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_NE(result.output.find("\"date\": \"" + expected.toStdString() + "\""),
                  std::string::npos)
            << word << ": " << result.output;
    }
}

} // namespace
