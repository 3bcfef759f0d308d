// Absences in smena: their letters and colours in the months, their names in JSON and for one
// date, their days in the hours table.
#include "terminal_fixture.h"

#include <QDir>
#include <fstream>
#include <platform/qt_text.h>
#include <store/absence_colors.h>
#include <store/settings.h>
#include <support/schedules.h>

namespace {

// From 1 January 2027: day, night, a mode whose letter is the capital of leave, a day off. In
// February 2027 a week of leave (Monday 8 to Sunday 14), then a day of each other absence; the
// study day is 23 February, a holiday.
class AbsenceTest : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        entry = addSchedule("Бригада", makeSchedule(EncodeDate(2027, 1, 1), {1, 2, 3, 4},
                                                    {{"день", modeColor(1)},
                                                     {"ночь", modeColor(2)},
                                                     {"Отсыпной", modeColor(3)},
                                                     {"выходной", modeColor(4)}}));
        const ScheduleStore store(storeFolder());
        store.setDayChanges(entry, EncodeDate(2027, 2, 8), EncodeDate(2027, 2, 14), Absence::Leave);
        store.setDayChange(entry, EncodeDate(2027, 2, 16), Absence::SickLeave);
        store.setDayChange(entry, EncodeDate(2027, 2, 17), Absence::BusinessTrip);
        store.setDayChange(entry, EncodeDate(2027, 2, 18), Absence::DayOff);
        store.setDayChange(entry, EncodeDate(2027, 2, 23), Absence::Study);
        store.setDayChange(entry, EncodeDate(2027, 2, 24), 1);
    }

    ScheduleEntry entry;
};

// The letters stand where modes' letters do, each with the changed day's mark (a holiday's
// own with it), in the absence's colour on a terminal; the legend names the absences shown. The
// mode that would take leave's capital takes its next letter while leave is in view, and keeps
// its own in a month without absences.
TEST_F(AbsenceTest, MonthShowsEachAbsenceByLetterAndColourWithTheChangedMark) {
    for (const bool colour : {false, true}) {
        std::vector<std::string> arguments = {"-1", "2", "2027"};
        if (colour)
            arguments.push_back("--color=always");
        const RunResult run = runHere(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        expectGolden(colour ? "absences-colour.txt" : "absences-plain.txt", run.output);
    }
    const std::string plain = runHere({"-1", "2", "2027"}).output;
    for (const char* cell : {" 8О* 9О*", "14О*", "16Б*17К*18Г*", "23У#24д*"})
        EXPECT_NE(plain.find(cell), std::string::npos) << cell << '\n' << plain;
    EXPECT_NE(plain.find("т Отсыпной"), std::string::npos) << plain;

    const std::string april = runHere({"-1", "4", "2027"}).output;
    EXPECT_NE(april.find("О Отсыпной"), std::string::npos) << april;
    for (const AbsenceKind& kind : kAbsenceKinds)
        EXPECT_EQ(april.find(kind.name), std::string::npos) << april;
}

// Programs get each absence by its ASCII word on its days, with its name and colour once among
// the absences shown; for one date, with the absence's name and colour. Days without an absence
// read as before.
TEST_F(AbsenceTest, JsonNamesTheAbsenceOfADay) {
    const std::string month = runHere({"--json", "-1", "2", "2027"}).output;
    for (const std::string line : {
             "  \"absences\": [\n"
             "    {\"code\": \"leave\", \"name\": \"отпуск\", \"color\": \"#78c878\"},\n"
             "    {\"code\": \"sick\", \"name\": \"больничный\", \"color\": \"#f08080\"},\n"
             "    {\"code\": \"trip\", \"name\": \"командировка\", \"color\": \"#f0be46\"},\n"
             "    {\"code\": \"off\", \"name\": \"отгул\", \"color\": \"#78beeb\"},\n"
             "    {\"code\": \"study\", \"name\": \"учёба\", \"color\": \"#d79beb\"}\n"
             "  ],\n  \"months\": [",
             "{\"date\": \"2027-02-07\", \"mode\": 2, \"changed\": false},\n",
             "{\"date\": \"2027-02-08\", \"mode\": null, \"changed\": true, \"absence\": "
             "\"leave\"},\n",
             "{\"date\": \"2027-02-23\", \"mode\": null, \"changed\": true, \"absence\": "
             "\"study\"},\n",
             "{\"date\": \"2027-02-24\", \"mode\": 1, \"changed\": true},\n",
         })
        EXPECT_NE(month.find(line), std::string::npos) << line << '\n' << month;
    EXPECT_EQ(runHere({"--json", "-1", "4", "2027"}).output.find("absence"), std::string::npos);

    const std::pair<std::vector<std::string>, std::string> dates[] = {
        {{"-d", "2027-02-10", "--json"},
         "{\"date\": \"2027-02-10\", \"schedule\": \"Бригада\", \"mode\": null, \"changed\": true, "
         "\"absence\": {\"code\": \"leave\", \"name\": \"отпуск\", \"color\": \"#78c878\"}}\n"},
        {{"-d", "2027-02-16"}, "больничный\n"},
        {{"-d", "2027-02-18"}, "отгул\n"},
        {{"-d", "2027-02-20"}, "Отсыпной\n"},
    };
    for (const auto& [arguments, expected] : dates) {
        const RunResult run = runHere(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, expected);
    }
}

// The colour that the user gave an absence in the settings file, in the months and in JSON; the
// built program finds the file as the viewer does.
TEST_F(AbsenceTest, ShowsTheUsersColourOfAnAbsence) {
    ASSERT_TRUE(QDir(path(QStringLiteral("config"))).mkpath(QStringLiteral("Pelvarix")));
    writeAbsenceColor(SettingsFile(toPath(path(QStringLiteral("config/Pelvarix/smenograd.conf")))),
                      Absence::Leave, makeColor(1, 2, 3));
    const QString store = QStringLiteral("--store=") + path(QStringLiteral("store"));
    const RunResult coloured =
        runChild({store, QStringLiteral("--color=always"), QStringLiteral("-1"),
                  QStringLiteral("2"), QStringLiteral("2027")});
    ASSERT_EQ(coloured.status, 0) << coloured.errors;
    EXPECT_NE(coloured.output.find("48;2;1;2;3m 8"), std::string::npos) << coloured.output;
    EXPECT_EQ(coloured.output.find("48;2;120;200;120m"), std::string::npos) << coloured.output;
    const RunResult json = runChild(
        {store, QStringLiteral("-d"), QStringLiteral("2027-02-08"), QStringLiteral("--json")});
    EXPECT_NE(json.output.find("\"color\": \"#010203\"}}"), std::string::npos) << json.output;
}

// The hours table gives a column of days to each absence counted, beside the modes, and a legend
// line; JSON the same days by the absences' words. An absence works no hours.
TEST_F(AbsenceTest, HoursCountTheDaysOfEachAbsence) {
    std::ofstream(storeFolder() / hoursFileName(entry.slot), std::ios::binary)
        << "smenograd-hours 1\n1 08:00 20:00 60\n2 20:00 08:00 60\n";
    const RunResult month = runHere({"--hours", "-1", "2", "2027"});
    ASSERT_EQ(month.status, 0) << month.errors;
    // 5 day and 5 night shifts of 11 h; the norm of 151 h less 8 working days away (23 February
    // is a holiday, and takes none off).
    EXPECT_EQ(month.output,
              "Бригада, часы: Февраль 2027\n"
              "               д   н   т   в   О   Б   К   Г   У     часы   ночные  праздн.    "
              "норма  разница\n"
              "Февраль 2027   5   5   3   4   7   1   1   1   1      110       35        0       "
              "87      +23\n"
              "д  день\n"
              "н  ночь\n"
              "т  Отсыпной\n"
              "в  выходной\n"
              "О  отпуск\n"
              "Б  больничный\n"
              "К  командировка\n"
              "Г  отгул\n"
              "У  учёба\n"
              "2027: праздники по закону, без переносов\n");

    const std::string range =
        runHere({"--hours", "--json", "--from", "2027-02-13", "--to", "2027-03-01"}).output;
    for (const char* part :
         {"\"month\": 2, \"days\": {\"1\": 3, \"2\": 3, \"3\": 2, \"4\": 2, \"0\": 0}, "
          "\"absence_days\": {\"leave\": 2, \"sick\": 1, \"trip\": 1, \"off\": 1, \"study\": 1}, ",
          "\"month\": 3, \"days\": {\"1\": 0, \"2\": 0, \"3\": 0, \"4\": 1, \"0\": 0}, "
          "\"absence_days\": {\"leave\": 0, \"sick\": 0, \"trip\": 0, \"off\": 0, \"study\": 0}, ",
          "\"total\": {\"days\": {\"1\": 3, \"2\": 3, \"3\": 2, \"4\": 3, \"0\": 0}, "
          "\"absence_days\": {\"leave\": 2, \"sick\": 1, \"trip\": 1, \"off\": 1, \"study\": 1}, "})
        EXPECT_NE(range.find(part), std::string::npos) << part << '\n' << range;
    EXPECT_EQ(runHere({"--hours", "--json", "-1", "4", "2027"}).output.find("absence"),
              std::string::npos);
}

} // namespace
