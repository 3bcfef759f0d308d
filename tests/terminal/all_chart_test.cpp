// smena --all and smena --chart: every schedule of the store on one date, and a month of them
// side by side with the days on which all are free.
#include "terminal_fixture.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <fstream>
#include <map>
#include <store/free_days.h>
#include <store/month_model.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <terminal/colour_output.h>
#include <store/mode_letters.h>

namespace {

constexpr YearMonth kMay2026{2026, 5};

// A day of May 2026, the month that all the fixture's changes fall in.
TDateTime may(int day) {
    return EncodeDate(2026, 5, day);
}

// Modes are numbered from 1 in this order, and those numbers are what the cycles, the day changes
// and the hours files refer to: 2 is "в ночь".
const std::vector<ModeSpec> kRotaModes = {{"в день", modeColor(1)},
                                          {"в ночь", modeColor(2)},
                                          {"отсыпной", modeColor(3)},
                                          {"выходной", modeColor(4)}};

// Two brigades on one four-day rota with working times, the second two days behind, and a
// schedule without working times (its rest told by the name "отдых"). In May 2026 brigade 1
// works the night of the 12th instead of its day off, has no mode on the 13th and leave from the
// 20th to the 22nd; brigade 2 is sick on the 5th; "Вторая" works the day of the 14th and rests on
// the 13th. All three are free together on the 13th and the 22nd alone.
class AllSchedulesTest : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        const ScheduleStore store(storeFolder());
        // 1 May is 120 days after the start, and 120 mod 4 is 0, so the month opens on the first
        // mode, "в день".
        first = addSchedule("Бригада 1",
                            makeSchedule(EncodeDate(2026, 1, 1), {1, 2, 3, 4}, kRotaModes));
        // Starting two days later puts 1 May 118 days in; 118 mod 4 is 2, which gives the third
        // mode, "отсыпной".
        second = addSchedule("Бригада 2",
                             makeSchedule(EncodeDate(2026, 1, 3), {1, 2, 3, 4}, kRotaModes));
        third = addSchedule("Вторая", dayNightRestSchedule());
        // A line gives a mode's number, start, end and break in minutes. Modes 3 and 4 have no
        // line and so no working time; the third schedule has no such file at all.
        for (const ScheduleEntry& brigade : {first, second})
            writeFile(hoursFileName(brigade.slot),
                      "smenograd-hours 1\n1 08:00 20:00 60\n2 20:00 08:00 60\n");
        // By the cycle the 12th is 131 days in, 131 mod 4 is 3, the fourth mode: a day off turned
        // into a night.
        store.setDayChange(first, may(12), 2);
        // No mode is a change in its own right, shown with the changed mark. The cycle would have
        // given the day shift here, as 132 mod 4 is 0.
        store.setDayChange(first, may(13), kNoMode);
        store.setDayChanges(first, may(20), may(22), Absence::Leave);
        store.setDayChange(second, may(5), Absence::SickLeave);
        store.setDayChange(third, may(13), 3);
        store.setDayChange(third, may(14), 1);
    }

    void writeFile(const std::string& name, const std::string& text) const {
        // Replaces a file that is already there, which the tests of damaged files use. The
        // temporary stream is closed at the end of the statement, so the text is on disk before
        // smena runs.
        std::ofstream(storeFolder() / name, std::ios::binary) << text;
    }

    ScheduleEntry first;
    ScheduleEntry second;
    ScheduleEntry third;
};

// One date as typed on the command line, and the lines expected for it in slot order, without
// their line ends.
struct AllCase {
    const char* date;
    std::vector<std::string> lines;
};

TEST_F(AllSchedulesTest, AllGivesEachScheduleItsEffectiveModeInTheStoresOrder) {
    // Both ways of writing a date are tried. On the 21st the cycle has brigade 1 on a day shift
    // (140 mod 4 is 0), yet the leave is shown and no working time with it.
    const std::vector<AllCase> cases = {
        {"2026-05-01", {"Бригада 1: в день 08:00–20:00", "Бригада 2: отсыпной", "Вторая: ночь"}},
        {"02.05.2026", {"Бригада 1: в ночь 20:00–08:00", "Бригада 2: выходной", "Вторая: отдых"}},
        {"2026-05-05", {"Бригада 1: в день 08:00–20:00", "Бригада 2: больничный", "Вторая: ночь"}},
        // A change to a mode with a working time brings its time.
        {"2026-05-12",
         {"Бригада 1: в ночь 20:00–08:00", "Бригада 2: в ночь 20:00–08:00", "Вторая: день"}},
        {"2026-05-13", {"Бригада 1: без режима", "Бригада 2: отсыпной", "Вторая: отдых"}},
        {"2026-05-21", {"Бригада 1: отпуск", "Бригада 2: отсыпной", "Вторая: ночь"}},
    };
    for (const AllCase& c : cases) {
        const RunResult run = runHere({"--all", "-d", c.date});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + '\n';
        // The whole output is compared, so an extra line or another order fails too.
        EXPECT_EQ(run.output, expected) << c.date;
    }
    // The two runs are compared with each other and not with fixed text: without -d the date must
    // be the fixture's today, 15 May 2010.
    const RunResult today = runHere({"--all"});
    EXPECT_EQ(today.output, runHere({"-d", "2010-05-15", "--all"}).output)
        << "today by default, --date before or after --all";
}

TEST_F(AllSchedulesTest, AllJsonGivesEachSchedulesDayAsData) {
    const RunResult run = runHere({"--all", "--json", "-d", "2026-05-12"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Brigades 1 and 2 are on the same night shift, but only the first has it from a stored
    // change, so "changed" tells them apart. The third has no hours file, hence its null working
    // time.
    EXPECT_EQ(run.output,
              "[\n"
              "  {\"slot\": 1, \"schedule\": \"Бригада 1\", \"date\": \"2026-05-12\", \"mode\": "
              "{\"number\": 2, \"name\": \"в ночь\", \"color\": \"#286edc\"}, \"working_time\": "
              "{\"start\": \"20:00\", \"end\": \"08:00\", \"break_minutes\": 60}, \"absence\": "
              "null, \"changed\": true},\n"
              "  {\"slot\": 2, \"schedule\": \"Бригада 2\", \"date\": \"2026-05-12\", \"mode\": "
              "{\"number\": 2, \"name\": \"в ночь\", \"color\": \"#286edc\"}, \"working_time\": "
              "{\"start\": \"20:00\", \"end\": \"08:00\", \"break_minutes\": 60}, \"absence\": "
              "null, \"changed\": false},\n"
              "  {\"slot\": 3, \"schedule\": \"Вторая\", \"date\": \"2026-05-12\", \"mode\": "
              "{\"number\": 1, \"name\": \"день\", \"color\": \"#c80a0a\"}, \"working_time\": "
              "null, \"absence\": null, \"changed\": false}\n"
              "]\n");
    // An absence leaves both the mode and its working time null, although the cycle still has a
    // mode for that day.
    const RunResult absent = runHere({"--all", "--json", "-d", "2026-05-21"});
    EXPECT_NE(absent.output.find("\"mode\": null, \"working_time\": null, \"absence\": "
                                 "{\"code\": \"leave\", \"name\": \"отпуск\"}, \"changed\": true"),
              std::string::npos)
        << absent.output;
}

// The chart's cells as the text gives them: for each row's label, each day's three columns.
struct ParsedChart {
    // Row label, then day of the month, then the three characters of the cell. Blocks are merged,
    // so a month split over two blocks still gives one row of 31 days.
    std::map<QString, std::map<int, QString>> cells;
    // Counts QString units, which equal columns for the Cyrillic and Latin text used here.
    std::vector<int> widths; // of every line, in columns
    int blocks = 0;
};

// Reads the blocks of a chart into a pipe: a line of day numbers after the month's title, the
// weekday line (whose first name stands where the days begin), the rows, then the legend after an
// empty line that follows no block.
ParsedChart parseChart(const std::string& output) {
    // Goes line by line; days holds the day numbers of the block being read, and while it is
    // empty, lines are measured but not taken as rows.
    ParsedChart chart;
    const QStringList lines = QString::fromStdString(output).split(u'\n');
    std::vector<int> days;
    qsizetype start = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines[k];
        chart.widths.push_back(static_cast<int>(line.size()));
        if (line.startsWith(QStringLiteral("Май 2026"))) {
            ++chart.blocks;
            // The title fills the label column of its own line, so the place where the days begin
            // has to be read from the weekday line below.
            start = lines[k + 1].indexOf(QRegularExpression(QStringLiteral("\\S")));
            days.clear();
            // Each day takes three columns, of which two are the number: with start 16, day 1 is
            // read at 16 and day 2 at 19. A mark in the third column does not get into the number.
            for (qsizetype at = start; at < line.size(); at += 3)
                days.push_back(line.mid(at, 2).trimmed().toInt());
            // The weekday line is used up here, so it is not read as a row; its width is still
            // recorded.
            ++k;
            chart.widths.push_back(static_cast<int>(lines[k].size()));
            continue;
        }
        // An empty line ends the block. Without this the legend's lines would be cut into cells.
        if (line.isEmpty())
            days.clear();
        if (days.empty())
            continue;
        const QString label = line.left(start).trimmed();
        // The column's position gives the day, so a second block adds its days to the label's
        // earlier ones. A line that ends early is padded, which makes missing cells three spaces.
        for (std::size_t d = 0; d < days.size(); ++d)
            chart.cells[label][days[d]] =
                line.mid(start + static_cast<qsizetype>(d) * 3, 3).leftJustified(3);
    }
    return chart;
}

// What the pipe shows for a day: a space, the letter, the mark of a change.
QString expectedCell(const CalendarDay& day, const std::vector<std::string>& letters) {
    // The letter for a day with neither mode nor absence, kept if neither branch below applies.
    std::string letter = std::string(kNoModeLetter);
    if (day.mode.absence)
        letter = std::string(kindOf(*day.mode.absence).letter);
    else if (day.mode.mode != kNoMode)
        letter = letters[day.mode.mode - 1u];
    return QString::fromStdString(' ' + letter + (day.mode.changed ? "*" : " "));
}

// Rebuilds each row from the store with monthOf, modeLetters and isFreeDay and compares it with
// the printed cells, so the expected chart is not written out by hand and follows the fixture when
// that changes.
TEST_F(AllSchedulesTest, ChartCellsAreTheMonthModelsAndTheFreeRowIsEveryoneFree) {
    const RunResult run = runHere({"--chart", "5", "2026"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const ParsedChart chart = parseChart(run.output);
    // The days alone need 31 times 3, or 93 columns.
    EXPECT_EQ(chart.blocks, 2) << "31 days do not fit 80 columns\n" << run.output;

    const ScheduleStore store(storeFolder());
    std::vector<std::vector<bool>> free;
    // Starts as true for each day and is narrowed by one schedule after another; a single working
    // schedule makes the day false for good.
    std::vector<bool> together(31, true);
    for (const ScheduleEntry& entry : {first, second, third}) {
        const rasprec record = store.readSchedule(entry);
        const MonthModel month = monthOf(record, store.readChanges(entry, record), kMay2026);
        const ScheduleHours hours = store.readHours(entry, record);
        std::vector<std::string> names;
        // Letters depend on the names and their order, so exactly the schedule's own modes are
        // passed, in their numbering.
        for (std::size_t m = 0; m < record.modecount; ++m)
            names.push_back(record.modes[m].name.text());
        const std::vector<std::string> letters = modeLetters(names);
        const auto row = chart.cells.find(QString::fromStdString(entry.name));
        ASSERT_NE(row, chart.cells.end()) << entry.name << '\n' << run.output;
        // All 31 days must be there before at() is used on them below.
        ASSERT_EQ(row->second.size(), 31u) << entry.name;
        for (const CalendarDay& day : month.days) {
            EXPECT_EQ(row->second.at(day.day), expectedCell(day, letters))
                << entry.name << ", " << day.day << " May";
            // Index 0 is the 1st. On the 22nd brigade 1 is on leave, brigade 2 has its day off
            // (139 mod 4 is 3) and "Вторая" rests, so it stays true.
            together[static_cast<std::size_t>(day.day - 1)] =
                together[static_cast<std::size_t>(day.day - 1)] && isFreeDay(record, hours, day);
        }
    }
    const std::map<int, QString>& freeRow = chart.cells.at(QStringLiteral("вместе свободны"));
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(freeRow.at(day), together[static_cast<std::size_t>(day - 1)]
                                       ? QStringLiteral(" + ")
                                       : QStringLiteral("   "))
            << day << " May";
    // Keeps the row check from passing on a fixture in which no day is free for all.
    EXPECT_EQ(std::count(together.begin(), together.end(), true), 2) << "the 13th and the 22nd";
}

// Shows where the width comes from: a usable columns value wins over the terminal's own width, a
// missing or unreadable one falls back to it, and 0 there means 80. The split into blocks must not
// change a single cell.
TEST_F(AllSchedulesTest, ChartFitsItsWidthInOneBlockOrTwoHalves) {
    struct WidthCase {
        // Text, as the user's environment would give it, so "abc" is possible.
        std::optional<std::string> columns;
        std::size_t terminalColumns;
        int width;
        int blocks;
    };
    // At 200 columns the month fits in one block, and its cells serve as the reference for the
    // narrower charts.
    const std::string whole = runHere({"--chart", "5", "2026"}, [](Invocation& invocation) {
                                  invocation.columns = "200";
                              }).output;
    const ParsedChart reference = parseChart(whole);
    ASSERT_EQ(reference.blocks, 1) << whole;
    // The longest label and a space take 16 columns and the days 93, 109 in all: one block at 120.
    // At 80 there are 64 left for days, enough for half a month; at 60 only 44, so three blocks.
    for (const WidthCase& c : {WidthCase{std::nullopt, 0, 80, 2}, WidthCase{"120", 0, 120, 1},
                               WidthCase{"60", 0, 60, 3}, WidthCase{"abc", 0, 80, 2},
                               WidthCase{std::nullopt, 120, 120, 1}, WidthCase{"80", 120, 80, 2}}) {
        // The output is a terminal here, so colour is switched off by hand: escape sequences would
        // count as columns and spoil the parsing.
        const RunResult run =
            runHere({"--chart", "5", "2026", "--color=never"}, [&c](Invocation& invocation) {
                invocation.columns = c.columns;
                invocation.outputIsTerminal = true;
                invocation.terminalColumns = c.terminalColumns;
            });
        const ParsedChart chart = parseChart(run.output);
        EXPECT_EQ(chart.blocks, c.blocks) << c.width << '\n' << run.output;
        EXPECT_LE(*std::max_element(chart.widths.begin(), chart.widths.end()), c.width)
            << run.output;
        EXPECT_EQ(chart.cells, reference.cells) << c.width;
    }
}

// Four repeats make a name of 68 characters. It is cut to 30 and an ellipsis, 31 columns, which
// with a space leaves 48 of the 80, room for 16 days.
TEST_F(AllSchedulesTest, NamesTooLongForTheWidthAreCut) {
    addSchedule(repeated("Длинное название ", 4), oneDaySchedule());
    const RunResult run = runHere({"--chart", "5", "2026"});
    const ParsedChart chart = parseChart(run.output);
    EXPECT_LE(*std::max_element(chart.widths.begin(), chart.widths.end()), 80) << run.output;
    EXPECT_NE(run.output.find("Длинное название Длинное назва…"), std::string::npos) << run.output;
}

// On a terminal each day stands on its mode's colour (an absence on the colour the user chose
// for it), today's number reversed and a holiday's underlined; NO_COLOR gives the pipe's text.
TEST_F(AllSchedulesTest, ChartIsColouredOnATerminal) {
    // Static, so the lambdas below can use it without capturing it. It is no mode's colour, so
    // finding it in the output shows that the user's choice was taken.
    static constexpr TColor leaveColour = makeColor(1, 2, 3);
    const auto onTerminal = [](Invocation& invocation) {
        invocation.outputIsTerminal = true;
        invocation.term = "xterm-256color";
        // An ordinary working day, so its number is reversed but not underlined as the holiday on
        // the 1st is.
        invocation.today = may(11);
        invocation.absenceColors = [] {
            AbsenceColors colours = defaultAbsenceColors();
            colours[indexOf(Absence::Leave)] = leaveColour;
            return colours;
        };
    };
    const std::string coloured = runHere({"--chart", "5", "2026"}, onTerminal).output;
    // The colour covers the first two columns of a cell; the third, a space or the changed mark,
    // follows it uncoloured. The "-" is brigade 1's 13th, which has no mode and so no colour.
    for (const std::string& piece :
         {onModeColour(" в", modeColor(1), {}) + ' ', // brigade 1's day of the 1st
          onModeColour(" н", modeColor(2), {}) + '*', // its changed night of the 12th
          onModeColour(" О", leaveColour, {}) + '*', inPlainColours(" -", {}) + '*',
          inPlainColours("11", {.today = true}) + ' ',
          inPlainColours(" 1", {.underlined = true}) + ' '})
        EXPECT_NE(coloured.find(piece), std::string::npos) << testing::PrintToString(piece);

    const std::string plain = runHere({"--chart", "5", "2026"}).output;
    const std::string noColour = runHere({"--chart", "5", "2026"}, [&](Invocation& invocation) {
                                     onTerminal(invocation);
                                     // Set after onTerminal, which moves today to 11 May, so that
                                     // apart from the terminal and NO_COLOR this run has the same
                                     // date as the plain one.
                                     invocation.today = fromSysDays(std::chrono::sys_days{kToday});
                                     invocation.noColor = "1";
                                 }).output;
    EXPECT_EQ(noColour, plain);
    // Without this, two outputs that both held escapes would also be equal.
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
}

TEST_F(AllSchedulesTest, ChartLegendNamesEachLetterOnceForSchedulesOfTheSameModes) {
    const RunResult run = runHere({"--chart", "5", "2026"});
    // Blocks may be parted by empty lines as well, so the last one is looked for.
    const std::string legend = run.output.substr(run.output.rfind("\n\n") + 2);
    // The brigades have the same modes and share one heading. "в день" takes "в", so "в ночь"
    // moves on to "н" and "выходной" to "ы". "Вторая" is lettered afresh and can use "н" again.
    // The last line has only the two absences that occur in this month.
    EXPECT_EQ(legend, "Бригада 1, Бригада 2:\n"
                      "в в день   н в ночь   о отсыпной   ы выходной\n"
                      "Вторая:\n"
                      "д день   н ночь   о отдых\n"
                      "О отпуск   Б больничный   - без режима   * изменённый день   ! праздник\n");
}

// Covers the three kinds of changed day: a mode has its number and letter, no mode has null and
// "-", and an absence has a null mode, its own letter and its code. Weekdays count from Monday as
// 1, so Friday 1 May is 5.
TEST_F(AllSchedulesTest, ChartJsonGivesTheRowsAsData) {
    const RunResult run = runHere({"--chart", "--json", "5", "2026"});
    ASSERT_EQ(run.status, 0) << run.errors;
    for (
        const char* piece :
        {"{\n  \"year\": 2026, \"month\": 5,\n  \"days\": [\n",
         "    {\"date\": \"2026-05-01\", \"weekday\": 5, \"holiday\": true, \"free_together\": "
         "false},\n",
         "    {\"date\": \"2026-05-13\", \"weekday\": 3, \"holiday\": false, \"free_together\": "
         "true},\n",
         "    {\"slot\": 1, \"schedule\": \"Бригада 1\", \"modes\": [{\"number\": 1, ",
         "        {\"date\": \"2026-05-12\", \"mode\": 2, \"letter\": \"н\", \"changed\": true, "
         "\"absence\": null},\n",
         "        {\"date\": \"2026-05-13\", \"mode\": null, \"letter\": \"-\", \"changed\": true, "
         "\"absence\": null},\n",
         "        {\"date\": \"2026-05-20\", \"mode\": null, \"letter\": \"О\", \"changed\": true, "
         "\"absence\": \"leave\"},\n"})
        EXPECT_NE(run.output.find(piece), std::string::npos) << piece << '\n' << run.output;
}

// A schedule file that cannot be read gives its line with the reason; the others still show,
// and the run fails as a damaged schedule does. Who is free together is then not known.
TEST_F(AllSchedulesTest, DamagedScheduleAmongGoodOnesIsToldInItsLine) {
    // Five bytes in place of the schedule that SetUp stored. The entry's name is still known, so
    // its line can be labelled.
    writeFile(scheduleFileName(second.slot), "short");
    const std::string reason = "Файл расписания \"rasp2.skd\" повреждён: он короче 440 байт.";
    const RunResult all = runHere({"--all", "-d", "2026-05-13"});
    // The status alone tells a script that something is missing: the reason is in the schedule's
    // own line and nothing goes to the error stream.
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.output, "Бригада 1: без режима\nБригада 2: " + reason + "\nВторая: отдых\n");
    EXPECT_EQ(all.errors, "");

    const RunResult json = runHere({"--all", "--json", "-d", "2026-05-13"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.output.find("{\"slot\": 2, \"schedule\": \"Бригада 2\", \"date\": "
                               "\"2026-05-13\", \"error\": \"Файл расписания \\\"rasp2.skd\\\" "
                               "повреждён: он короче 440 байт.\"}"),
              std::string::npos)
        << json.output;

    const RunResult chart = runHere({"--chart", "5", "2026"});
    EXPECT_EQ(chart.status, 1);
    const ParsedChart parsed = parseChart(chart.output);
    EXPECT_EQ(parsed.cells.at(QStringLiteral("Бригада 1")).size(), 31u);
    // The reason starts in column 16, where the days would. parseChart cuts it into cells as well,
    // but those are not looked at.
    EXPECT_NE(chart.output.find("Бригада 2       " + reason), std::string::npos) << chart.output;
    // The 13th and the 22nd were free for all three; with brigade 2 unreadable, no day may be
    // marked.
    for (const auto& [day, cell] : parsed.cells.at(QStringLiteral("вместе свободны")))
        EXPECT_EQ(cell, QStringLiteral("   ")) << day;

    const RunResult chartJson = runHere({"--chart", "--json", "5", "2026"});
    EXPECT_EQ(chartJson.status, 1);
    EXPECT_NE(chartJson.output.find("    {\"slot\": 2, \"schedule\": \"Бригада 2\", \"error\": "
                                    "\"Файл расписания \\\"rasp2.skd\\\" повреждён: он короче 440 "
                                    "байт.\"},\n"),
              std::string::npos)
        << chartJson.output;
    // The same rule in JSON, where a day must not be given as free for all either.
    EXPECT_EQ(chartJson.output.find("\"free_together\": true"), std::string::npos);
}

// A damaged changes file is told once, and its schedule shown by its cycle.
TEST_F(AllSchedulesTest, DamagedChangesFileIsToldAndTheCycleShown) {
    // The first line is a good header, so it is the second that makes the file damaged.
    writeFile(changesFileName(first.slot), "smenograd-changes 1\nnonsense\n");
    const RunResult run = runHere({"--all", "-d", "2026-05-13"});
    EXPECT_EQ(run.status, 0);
    // Brigade 1's change to no mode on the 13th is lost with the file, so the cycle's day shift
    // and its time come back.
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), "Бригада 1: в день 08:00–20:00");
    // One line end, so the damage is told a single time, and the run still succeeds.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("rasp1.chg"), std::string::npos) << run.errors;
}

} // namespace
