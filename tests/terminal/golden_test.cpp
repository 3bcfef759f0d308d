// Whole outputs against golden files, plain and coloured.
#include "terminal_fixture.h"

#include <fstream>
#include <store/changes_file.h>
#include <support/schedules.h>
#include <terminal/day_source.h>
#include <terminal/json_output.h>
#include <terminal/month_layout.h>
#include <terminal/store_access.h>

namespace {

struct GoldenCase {
    std::string name;
    std::function<rasprec()> schedule;
    std::vector<std::string> arguments;
};

class CalendarGolden : public TerminalTest, public testing::WithParamInterface<GoldenCase> {};

TEST_P(CalendarGolden, PlainAndColouredMatchTheirFiles) {
    const GoldenCase& c = GetParam();
    addSchedule("Смена \"Б\"", c.schedule());
    for (const bool colour : {false, true}) {
        std::vector<std::string> arguments = c.arguments;
        if (colour)
            arguments.push_back("--color=always");
        const RunResult run = runHere(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        expectGolden(c.name + (colour ? "-colour.txt" : "-plain.txt"), run.output);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, CalendarGolden,
    testing::Values(
        // Today (15 May 2010) in the middle month, reversed in colour.
        GoldenCase{"worked-view-may-2010", workedExampleView, {}},
        // February 2100 has 28 days; the cycle runs on without a gap into March.
        GoldenCase{"february-2100", dayNightRestSchedule, {"2", "2100"}},
        GoldenCase{"one-day-cycle", oneDaySchedule, {"-1", "5", "2010"}},
        GoldenCase{"sixteen-days-seven-long-modes",
                   [] { return sixteenDaysSevenLongNames(EncodeDate(2027, 8, 3)); },
                   {"8", "2027"}},
        // The ends of the calendar: the row holds the two months inside years 1 to 9999.
        GoldenCase{"year-1-january",
                   [] { return sixteenDaysSevenModes(EncodeDate(1, 1, 1)); },
                   {"1", "1"}},
        GoldenCase{"year-9999-december",
                   [] { return sixteenDaysSevenModes(EncodeDate(9999, 12, 31)); },
                   {"-3", "12", "9999"}},
        GoldenCase{"year-2027", dayNightRestSchedule, {"-y", "2027"}}),
    [](const testing::TestParamInfo<GoldenCase>& info) {
        std::string name;
        for (const char c : info.param.name)
            name += c == '-' ? '_' : c;
        return name;
    });

// Changes stored beside the schedule: 14 May 2010 in mode 3 and 20 May 2010 without a mode,
// today. The days come through smena's one day source.
TEST_F(TerminalTest, ChangedDaysAreMarkedWithoutMovingTheColumns) {
    const ScheduleEntry entry = addSchedule("Смена", workedExampleView());
    const ScheduleStore store(storeFolder());
    const ReadSchedule unchangedSchedule = readSchedule(store, entry);
    const TDateTime changedToMode = EncodeDate(2010, 5, 14);
    const TDateTime changedToNone = EncodeDate(2010, 5, 20);
    store.setDayChange(entry, changedToMode, 3);
    store.setDayChange(entry, changedToNone, kNoMode);
    const ReadSchedule schedule = readSchedule(store, entry);
    EXPECT_TRUE(schedule.warning.empty()) << schedule.warning;
    for (const bool colour : {false, true}) {
        const CalendarLook look{colour, changedToNone};
        expectGolden(colour ? "changed-days-colour.txt" : "changed-days-plain.txt",
                     calendarText(threeMonths({2010, 5}), schedule.shown, schedule.days, look));
    }
    const std::string unchanged = calendarText(threeMonths({2010, 5}), unchangedSchedule.shown,
                                               unchangedSchedule.days, {false, 0});
    EXPECT_EQ(unchanged.find("изменённый день"), std::string::npos)
        << "the legend explains the mark only when a changed day is shown";
    EXPECT_EQ(dateJson(changedToNone, schedule.shown, schedule.days(changedToNone), {false}),
              "{\"date\": \"2010-05-20\", \"schedule\": \"Смена\", \"mode\": null, "
              "\"changed\": true}\n");
}

// A damaged changes file is told on standard error; the cycle is still shown, and the run
// succeeds.
TEST_F(TerminalTest, DamagedChangesFileIsToldAndTheCycleShown) {
    const ScheduleEntry entry = addSchedule("Смена", dayNightRestSchedule());
    const RunResult clean = runHere({"-1", "5", "2010"});
    ASSERT_EQ(clean.status, 0) << clean.errors;
    {
        std::ofstream damaged(storeFolder() / changesFileName(entry.slot), std::ios::binary);
        damaged << "smenograd-changes 1\n2010-05-14 9\n";
    }
    const RunResult shown = runHere({"-1", "5", "2010"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.output, clean.output);
    EXPECT_NE(shown.errors.find("rasp1.chg"), std::string::npos) << shown.errors;
    EXPECT_NE(shown.errors.find("строка 2"), std::string::npos) << shown.errors;
}

TEST_F(TerminalTest, JsonOfMonthsAndListMatchTheirFiles) {
    addSchedule("Смена \"Б\"\tночная", dayNightRestSchedule());
    addSchedule("Вторая", oneDaySchedule());
    const RunResult months = runHere({"--json", "-1", "2", "2100"});
    ASSERT_EQ(months.status, 0) << months.errors;
    expectGolden("february-2100.json", months.output);
    const RunResult list = runHere({"--json", "--list"});
    ASSERT_EQ(list.status, 0) << list.errors;
    expectGolden("list.json", list.output);
}

} // namespace
