// One date's mode, as scripts ask for it.
#include "terminal_fixture.h"

#include <QDate>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <platform/qt_text.h>
#include <random>
#include <support/schedules.h>
#include <terminal/date_words.h>

namespace {

using namespace std::chrono;

// A schedule described apart from the store, so that its modes can be worked out from the
// calendar alone.
struct ReferenceSchedule {
    year_month_day start;
    std::vector<std::uint16_t> cycle;
    std::vector<ModeSpec> modes;

    rasprec record() const {
        rasprec schedule = makeSchedule(fromSysDays(sys_days{start}), {}, modes);
        schedule.cyclelen = static_cast<std::uint16_t>(cycle.size());
        std::copy(cycle.begin(), cycle.end(), schedule.cycle.begin());
        return schedule;
    }

    // The mode on a day: the cycle continued from its start both ways.
    const ModeSpec& modeOn(sys_days day) const {
        const long long n = static_cast<long long>(cycle.size());
        const long long offset = ((day - sys_days{start}).count() % n + n) % n;
        return modes[cycle[static_cast<std::size_t>(offset)] - 1u];
    }
};

std::string iso(year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::string hex(TColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(colour & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

TEST_F(TerminalTest, DateModeMatchesTheCycleOverTwoThousandRandomDates) {
    const std::vector<ReferenceSchedule> schedules = {
        {year{2009} / June / 10,
         {1, 2, 3, 3},
         {{"день", 0x0A0AC8}, {"ночь", 0x780A0A}, {"отдых", 0x0AC80A}}},
        {year{2027} / August / 3,
         {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 7, 1},
         numberedModes(7)},
        {year{1} / January / 1, {1}, {{"каждый день \"в\\ночь\"", 0x123456}}},
    };
    std::vector<std::string> names;
    for (std::size_t k = 0; k < schedules.size(); ++k) {
        names.push_back("График " + std::to_string(k + 1));
        addSchedule(names.back(), schedules[k].record());
    }
    std::mt19937 random(20270114);
    const int first = sys_days{year{1} / January / 1}.time_since_epoch().count();
    const int last = sys_days{year{9999} / December / 31}.time_since_epoch().count();
    std::uniform_int_distribution<int> days(first, last);
    for (int run = 0; run < 2000; ++run) {
        const sys_days day{std::chrono::days{days(random)}};
        const std::size_t k = static_cast<std::size_t>(run) % schedules.size();
        const ModeSpec& mode = schedules[k].modeOn(day);
        const std::string date = iso(year_month_day{day});
        const std::string slot = std::to_string(k + 1);
        const bool json = run % 2 == 1;
        std::vector<std::string> arguments = {"-s", slot, "-d", date};
        if (json)
            arguments.push_back("--json");
        const RunResult result = runHere(arguments);
        ASSERT_EQ(result.status, 0) << date << ": " << result.errors;
        int number = 1;
        while (schedules[k].modes[static_cast<std::size_t>(number - 1)].name != mode.name)
            ++number;
        std::string escapedName;
        for (const char c : mode.name)
            escapedName += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        const std::string expected =
            json ? "{\"date\": \"" + date + "\", \"schedule\": \"" + names[k] +
                       "\", \"mode\": {\"number\": " + std::to_string(number) + ", \"name\": \"" +
                       escapedName + "\", \"color\": \"" + hex(mode.color) +
                       "\"}, \"changed\": false}\n"
                 : mode.name + "\n";
        ASSERT_EQ(result.output, expected) << "schedule " << slot << ", " << date;
    }
}

TEST_F(TerminalTest, DateWordsCountFromToday) {
    addSchedule("Смена", dayNightRestSchedule());
    for (const auto& [word, date] :
         {std::pair{"сегодня", "2010-05-15"}, std::pair{"завтра", "2010-05-16"},
          std::pair{"вчера", "2010-05-14"}, std::pair{"2010-05-15", "2010-05-15"}}) {
        const RunResult result = runHere({"--date", word, "--json"});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.output.rfind(std::string("{\"date\": \"") + date + "\", ", 0), 0u)
            << word << ": " << result.output;
    }
}

TEST(DateWords, StayInsideYearsOneTo9999) {
    const TDateTime first = EncodeDate(1, 1, 1);
    const TDateTime last = EncodeDate(9999, 12, 31);
    EXPECT_EQ(parseDateWord("сегодня", first), first);
    EXPECT_EQ(parseDateWord("вчера", first), std::nullopt);
    EXPECT_EQ(parseDateWord("завтра", last), std::nullopt);
    EXPECT_EQ(parseDateWord("вчера", last), last - 1);
    EXPECT_EQ(parseDateWord("0001-01-01", last), first);
    EXPECT_EQ(parseDateWord("9999-12-31", first), last);
    for (const char* bad :
         {"0000-12-31", "2100-02-29", "2027-13-01", "2027-1-01", "2027-01-1", "27-01-01",
          "2027/01/01", "+2027-01-01", "2027-01-01 ", "Завтра", "", "послезавтра"})
        EXPECT_EQ(parseDateWord(bad, first), std::nullopt) << bad;
    EXPECT_EQ(isoDate(first), "0001-01-01");
    EXPECT_EQ(isoDate(EncodeDate(2100, 2, 28) + 1), "2100-03-01");
}

// The real program on the real today: the words agree with the calendar of the clock.
TEST_F(TerminalTest, ProgramCountsDateWordsFromTheClock) {
    ASSERT_TRUE(QDir(path(QStringLiteral("data"))).mkdir(QStringLiteral("smenograd")));
    ScheduleStore(toPath(path(QStringLiteral("data/smenograd"))))
        .AddSchedule("Смена", oneDaySchedule(), [](const std::string&) {});
    for (const auto& [word, offset] :
         {std::pair{"вчера", -1}, std::pair{"сегодня", 0}, std::pair{"завтра", 1}}) {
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
