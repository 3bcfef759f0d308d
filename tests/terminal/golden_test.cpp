// Whole outputs against golden files, plain and coloured.
#include "terminal_fixture.h"

#include <fstream>
#include <store/changes_file.h>
#include <store/production_calendar.h>
#include <support/schedules.h>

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

// The forms that cal takes give what their explicit forms give; today is 15 May 2010.
TEST_F(TerminalTest, ShortFormsOfMonthsAreTheirExplicitForms) {
    addSchedule("Смена", dayNightRestSchedule());
    using Arguments = std::vector<std::string>;
    for (const auto& [shortForm, explicitForm] :
         {std::pair{Arguments{}, Arguments{"-3", "5", "2010"}},
          std::pair{Arguments{"5", "2010"}, Arguments{"-3", "5", "2010"}},
          std::pair{Arguments{"-1"}, Arguments{"-1", "5", "2010"}},
          std::pair{Arguments{"2027"}, Arguments{"-y", "2027"}},
          std::pair{Arguments{"-y"}, Arguments{"-y", "2010"}},
          std::pair{Arguments{"--year", "2", "2027"}, Arguments{"-y", "2027"}}}) {
        const RunResult run = runHere(shortForm);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, runHere(explicitForm).output) << testing::PrintToString(shortForm);
    }
    EXPECT_NE(runHere({"-1"}).output, runHere({"-3"}).output);
    EXPECT_NE(runHere({"2027"}).output, runHere({"2028"}).output);
}

// Changes stored in the schedule's changes file and read back by the whole run: 14 May 2010 in
// mode 3, today (15 May) without a mode, Sunday 16 May in mode 1 (its mark at the end of the
// week's row) and Monday 31 May in mode 2.
TEST_F(TerminalTest, ChangedDaysAreMarkedWithoutMovingTheColumns) {
    const ScheduleEntry entry = addSchedule("Смена", workedExampleView());
    const std::vector<std::string> may = {"5", "2010"};
    const RunResult unchanged = runHere(may);
    ASSERT_EQ(unchanged.status, 0) << unchanged.errors;
    EXPECT_EQ(unchanged.output.find("изменённый день"), std::string::npos)
        << "the legend explains the mark only when a changed day is shown";

    const ScheduleStore store(storeFolder());
    store.setDayChange(entry, EncodeDate(2010, 5, 14), 3);
    store.setDayChanges(entry, EncodeDate(2010, 5, 15), EncodeDate(2010, 5, 16), kNoMode);
    store.setDayChange(entry, EncodeDate(2010, 5, 16), 1);
    store.setDayChange(entry, EncodeDate(2010, 5, 31), 2);
    for (const bool colour : {false, true}) {
        std::vector<std::string> arguments = may;
        if (colour)
            arguments.push_back("--color=always");
        const RunResult run = runHere(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        expectGolden(colour ? "changed-days-colour.txt" : "changed-days-plain.txt", run.output);
    }
    const RunResult today = runHere({"-d", "сегодня", "--json"});
    EXPECT_EQ(today.output, "{\"date\": \"2010-05-15\", \"schedule\": \"Смена\", \"mode\": null, "
                            "\"changed\": true}\n");
}

// January 2026, from the shipped data: its holidays marked, Christmas (the 7th) changed as well;
// no note of the law. February 2027 is known from the law alone, and says so.
TEST_F(TerminalTest, HolidaysAreMarkedAndAChangedOneTakesAMarkOfItsOwn) {
    const ScheduleEntry entry = addSchedule("Смена", dayNightRestSchedule());
    ScheduleStore(storeFolder()).setDayChange(entry, EncodeDate(2026, 1, 7), 1);
    for (const bool colour : {false, true}) {
        std::vector<std::string> arguments = {"-1", "1", "2026"};
        if (colour)
            arguments.push_back("--color=always");
        const RunResult run = runHere(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        expectGolden(colour ? "holidays-colour.txt" : "holidays-plain.txt", run.output);
        EXPECT_EQ(run.output.find(kLawHolidaysNote), std::string::npos);
    }
    const RunResult law = runHere({"-1", "2", "2027"});
    EXPECT_NE(law.output.find("23о!"), std::string::npos) << law.output;
    EXPECT_NE(law.output.find("\n" + std::string(kLawHolidaysNote) + "\n"), std::string::npos);
}

// A damaged hours file is told on standard error and the months shown without holidays, as with
// no calendar; with no calendar they look as they did before there were calendars.
TEST_F(TerminalTest, DamagedHoursFileIsToldAndNoHolidaysShown) {
    const ScheduleEntry entry = addSchedule("Смена", dayNightRestSchedule());
    const auto writeHours = [&](const char* bytes) {
        std::ofstream file(storeFolder() / hoursFileName(entry.slot), std::ios::binary);
        file << bytes;
    };
    const std::vector<std::string> may = {"-1", "5", "2010"};
    ASSERT_NE(runHere(may).output.find("праздник"), std::string::npos);
    writeHours("smenograd-hours 1\ncalendar none\n");
    const RunResult none = runHere(may);
    ASSERT_EQ(none.status, 0) << none.errors;
    EXPECT_EQ(none.errors, "");
    EXPECT_EQ(none.output.find("праздник"), std::string::npos) << none.output;
    EXPECT_EQ(none.output.find('!'), std::string::npos) << none.output;
    writeHours("smenograd-hours 1\n1 24:00 08:00 0\n");
    const RunResult damaged = runHere(may);
    EXPECT_EQ(damaged.status, 0);
    EXPECT_EQ(damaged.output, none.output);
    EXPECT_NE(damaged.errors.find("rasp1.hrs"), std::string::npos) << damaged.errors;
    EXPECT_NE(damaged.errors.find("строка 2"), std::string::npos) << damaged.errors;
}

// A damaged changes file is told on standard error, also where the damage lies outside the days
// shown; the cycle is still shown, and the run succeeds.
TEST_F(TerminalTest, DamagedChangesFileIsToldAndTheCycleShown) {
    const ScheduleEntry entry = addSchedule("Смена", dayNightRestSchedule());
    const RunResult clean = runHere({"-1", "5", "2010"});
    ASSERT_EQ(clean.status, 0) << clean.errors;
    struct Case {
        std::string file;
        std::string line;
    };
    const Case cases[] = {
        {"smenograd-changes 1\n2010-05-14 9\n", "строка 2"},
        {"smenograd-changes 1\n2010-05-14 1\n2011-01-01 9\n", "строка 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(storeFolder() / changesFileName(entry.slot), std::ios::binary) << c.file;
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"-1", "5", "2010"}, {"-d", "2010-05-13"}}) {
            const RunResult shown = runHere(arguments);
            EXPECT_EQ(shown.status, 0);
            EXPECT_NE(shown.errors.find("rasp1.chg"), std::string::npos) << shown.errors;
            EXPECT_NE(shown.errors.find(c.line), std::string::npos) << shown.errors;
        }
        EXPECT_EQ(runHere({"-1", "5", "2010"}).output, clean.output);
    }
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
