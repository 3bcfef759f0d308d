// smena --hours: a month, a year and a range of a rota with working times, as text and JSON.
#include "terminal_fixture.h"

#include <fstream>
#include <store/schedule_store.h>
#include <support/local_zone.h>
#include <support/schedules.h>

namespace {

// Day 08-20 and night 20-08, each with an hour's break, then two days off, from 1 January 2026;
// overtime and shortfall summed over quarters.
class HoursTest : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        entry = addSchedule("Бригада 2", makeSchedule(EncodeDate(2026, 1, 1), {1, 2, 3, 3},
                                                      {{"день", modeColor(1)},
                                                       {"ночь", modeColor(2)},
                                                       {"отдых", modeColor(3)}}));
        writeHoursFile("smenograd-hours 1\nperiod quarter\n1 08:00 20:00 60\n2 20:00 08:00 60\n");
    }

    void writeHoursFile(const std::string& text) const {
        std::ofstream(storeFolder() / hoursFileName(entry.slot), std::ios::binary) << text;
    }

    ScheduleEntry entry;
    ScopedLocalZone zone{"UTC"};
};

// The rota's year against the calendar of 2026: a row a month with its quarter's balance so far,
// the total and the legend.
TEST_F(HoursTest, YearIsAMonthARowWithItsTotal) {
    const RunResult run = runHere({"--hours", "-y", "2026"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    expectGolden("hours-2026.txt", run.output);
}

// The night of 31 January gives 4 h to January (2 at night) and 7 to February (5 at night);
// 30 January (a Friday, 8 h of norm) holds the rota's night, 2 February (a Monday) its day.
TEST_F(HoursTest, RangeJsonSplitsTheNightAtTheMonthsEnd) {
    ScheduleStore(storeFolder()).setDayChange(entry, EncodeDate(2026, 1, 31), 2);
    const RunResult run = runHere({"--from", "30.01.2026", "--to", "2026-02-02", "--json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(
        run.output,
        "{\n"
        "  \"schedule\": \"Бригада 2\",\n"
        "  \"from\": \"2026-01-30\", \"to\": \"2026-02-02\",\n"
        "  \"months\": [\n"
        "    {\"year\": 2026, \"month\": 1, \"days\": {\"1\": 0, \"2\": 2, \"3\": 0, \"0\": 0}, "
        "\"hours\": 15, \"night_hours\": 9, \"holiday_hours\": 0, \"norm_hours\": 8, "
        "\"balance_hours\": 7},\n"
        "    {\"year\": 2026, \"month\": 2, \"days\": {\"1\": 1, \"2\": 0, \"3\": 1, \"0\": 0}, "
        "\"hours\": 18, \"night_hours\": 5, \"holiday_hours\": 0, \"norm_hours\": 8, "
        "\"balance_hours\": 10}\n"
        "  ],\n"
        "  \"total\": {\"days\": {\"1\": 1, \"2\": 2, \"3\": 1, \"0\": 0}, \"hours\": 33, "
        "\"night_hours\": 14, \"holiday_hours\": 0, \"norm_hours\": 16, "
        "\"balance_hours\": 17}\n"
        "}\n");
}

// Today is 15 May 2010: --hours alone is its month, -y its year, a year alone a year.
TEST_F(HoursTest, ShortFormsAreTheirExplicitForms) {
    using Arguments = std::vector<std::string>;
    for (const auto& [shortForm, explicitForm] :
         {std::pair{Arguments{"--hours"}, Arguments{"--hours", "-1", "5", "2010"}},
          std::pair{Arguments{"--hours", "5", "2010"}, Arguments{"--hours", "-1", "5", "2010"}},
          std::pair{Arguments{"--hours", "-y"}, Arguments{"--hours", "-y", "2010"}},
          std::pair{Arguments{"--hours", "2026"}, Arguments{"--hours", "-y", "2026"}}}) {
        const RunResult run = runHere(shortForm);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, runHere(explicitForm).output) << testing::PrintToString(shortForm);
    }
    EXPECT_NE(runHere({"--hours", "1", "2026"}).output, runHere({"--hours", "2", "2026"}).output);
}

// A year that the calendar knows only from the law says so, in the text and in JSON.
TEST_F(HoursTest, YearFromTheLawAloneCarriesItsNote) {
    const std::string note = "праздники по закону, без переносов";
    EXPECT_EQ(runHere({"--hours", "1", "2026"}).output.find(note), std::string::npos);
    EXPECT_NE(runHere({"--hours", "1", "2040"}).output.find("2040: " + note), std::string::npos);
    EXPECT_NE(runHere({"--hours", "1", "2040", "--json"}).output.find("\"note\": \"" + note),
              std::string::npos);
    // One line for all the years of a range, in runs.
    const std::string range = runHere({"--from", "2025-06-01", "--to", "2030-01-31"}).output;
    EXPECT_TRUE(range.ends_with("\n2027-2030: " + note + "\n")) << range;
}

// A damaged hours file fails --hours with its message alone; the calendar still shows.
TEST_F(HoursTest, DamagedHoursFileFailsTheHoursAlone) {
    writeHoursFile("smenograd-hours 1\n9 08:00 20:00 60\n");
    const RunResult hours = runHere({"--hours"});
    EXPECT_EQ(hours.status, 1);
    EXPECT_EQ(hours.output, "");
    EXPECT_TRUE(hours.errors.starts_with("smena: Файл часов \"rasp1.hrs\" повреждён: строка 2"))
        << hours.errors;
    EXPECT_EQ(runHere({"-1"}).status, 0);
}

} // namespace
