// Every way a run can fail: its status, its one line on standard error, nothing on standard
// output. The built program runs in a child process.
#include "terminal_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <platform/qt_text.h>
#include <store/records.h>
#include <support/lock_holder.h>
#include <support/schedules.h>
#include <support/test_files.h>

namespace {

// A case pairs one of these states with a command line. prepare() builds the state on disk, the
// child process then runs against it, and the test compares status, errors and output. Except for
// Nothing and EmptyIndex, the states start from the same valid "Смена" schedule and add at most
// one change, so a failure has a single cause. A new state needs its own branch in prepare();
// without one it behaves like OneSchedule.
enum class StoreState {
    Nothing,         // no store anywhere
    EmptyIndex,      // an index with no used slot
    OneSchedule,     // "Смена" in slot 1
    // Both names begin with "Смен", so the argument "сМЕН" fits either of them once case is
    // ignored, and the expected message lists both with their slots.
    TwoAlike,        // "Смена" and "Сменная"
    // 100 is well under the 440 bytes that the expected message gives as the minimum length.
    ShortFile,       // slot 1's file cut to 100 bytes
    // The expected message gives the range as 1 to 16, so 0 is the nearest value below it.
    ZeroCycle,       // slot 1's file with a cycle length of 0
    MissingFile,     // slot 1 listed, its file gone
    ForeignFileName, // slot 1 naming a file outside the folder
};

// The table fills this aggregate by position, so reordering or inserting a field changes the
// meaning of each row or stops it compiling.
struct ErrorCase {
    // Becomes the last part of the test's name. GoogleTest accepts letters, digits and underscores
    // there and needs each name to be unique within the suite.
    const char* name;
    StoreState setup;
    QStringList arguments; // {store} and {data} stand for the folders
    // In the table 2 goes with a command line that is malformed or combines options that exclude
    // each other. 1 goes with a well-formed request that can't be met: a missing or damaged store,
    // an unknown schedule, an impossible date, month or year.
    int status;
    // UTF-8, including the final newline, because the comparison is exact. Rows with status 2 end
    // in kHint; rows with status 1 end without it.
    std::string message; // the whole line, with {store} and {data} as above
};

// WithParamInterface adds GetParam() to the ordinary fixture. The helpers below are therefore
// available to TEST_P cases on this class, but not to the TEST_F at the end of the file, which
// uses TerminalTest directly.
class ErrorPaths : public TerminalTest, public testing::WithParamInterface<ErrorCase> {
protected:
    // Must name the same folder that addSchedule() and storeFolder() work with: prepare() uses
    // this path to damage files which the store has just written.
    QString storePath() const { return path(QStringLiteral("store")); }
    QString dataPath() const { return path(QStringLiteral("data")); }

    // Takes its text by value because QString::replace edits in place. Arguments and expected
    // messages both pass through here, so a path that differs from run to run still matches. For
    // example, "--store={store}" becomes "--store=" followed by storePath(), and text without a
    // placeholder comes back unchanged.
    QString filled(QString text) const {
        return text.replace(QStringLiteral("{store}"), storePath())
            .replace(QStringLiteral("{data}"), dataPath());
    }

    // Works by falling through: two states return early, the others save "Смена" and then meet a
    // row of independent checks, of which at most one applies. OneSchedule matches none of them
    // and keeps the valid store. Must run before the child starts, since the child sees nothing
    // but the files.
    void prepare(StoreState setup) const {
        if (setup == StoreState::Nothing)
            return;
        if (setup == StoreState::EmptyIndex) {
            // Relies on CheckIndexFile to leave an index behind in a folder that has none. The
            // callback drops whatever text it is given, as the case judges the child's messages
            // and not these.
            ScheduleStore(storeFolder()).CheckIndexFile([](const std::string&) {});
            return;
        }
        // Has to come before the damage below, which rewrites or removes the file this call
        // creates.
        addSchedule("Смена", dayNightRestSchedule());
        if (setup == StoreState::TwoAlike)
            addSchedule("Сменная", oneDaySchedule());
        // The file of slot 1, the slot the first saved schedule takes. The expected messages quote
        // this same name without its folder.
        const QString schedule = storePath() + QStringLiteral("/rasp1.skd");
        // The inner read finishes before writeFileBytes is called, so the file is not overwritten
        // while it is still being read.
        if (setup == StoreState::ShortFile)
            writeFileBytes(schedule, readFileBytes(schedule).left(100));
        if (setup == StoreState::ZeroCycle) {
            // Starts from the same record that was saved, so the cycle length is the one field
            // that differs from a valid schedule.
            rasprec record = dayNightRestSchedule();
            record.cyclelen = 0;
            // Writes a complete record over the old file. A partial one would be reported as too
            // short, as in ShortFile, before its cycle length mattered.
            writeFileBytes(schedule, toByteArray(writeRasprec(record)));
        }
        // The index is left as it was, so slot 1 still lists "Смена". That is why the expected
        // message can name the schedule although its file is gone.
        if (setup == StoreState::MissingFile)
            QFile::remove(schedule);
        if (setup == StoreState::ForeignFileName) {
            const QString index = storePath() + QStringLiteral("/rasps.skd");
            // The QByteArray is a temporary that lives until the end of this statement, so the
            // view passed to readIndex must not be kept any longer.
            IndexSlots slots = readIndex(asBytes(readFileBytes(index)));
            // The step to the parent folder is what makes the name unacceptable. The expected
            // message quotes it exactly as stored.
            const std::string foreign = "../x.skd";
            // Slots count from 0 here and from 1 in the messages, so slots[0] is "ячейка 1". The
            // name is handed over as raw bytes, without a terminating zero in the size.
            slots[0].filename.assign(
                {reinterpret_cast<const std::uint8_t*>(foreign.data()), foreign.size()});
            // Rewrites the whole index with just this name changed, so the schedule's title stays
            // readable and appears in the message.
            writeFileBytes(index, toByteArray(writeIndex(slots)));
        }
    }

    // Makes a view, not a copy: the caller must keep the array alive and unmodified while the span
    // is in use.
    static std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
        return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())};
    }
};

// Checks with EXPECT, so a wrong status, a wrong message and stray output are all reported in one
// run.
TEST_P(ErrorPaths, FailWithTheirStatusAndOneLine) {
    const ErrorCase& c = GetParam();
    prepare(c.setup);
    QStringList arguments;
    // Each argument is filled separately and stays one argument, even if the folder's path
    // contains spaces.
    for (const QString& argument : c.arguments)
        arguments << filled(argument);
    const RunResult run = runChild(arguments);
    EXPECT_EQ(run.status, c.status);
    // The whole of standard error is compared, so an extra warning or a second line fails the case
    // as surely as a wrong word.
    EXPECT_EQ(run.errors, filled(QString::fromStdString(c.message)).toStdString());
    EXPECT_EQ(run.output, "");
}

// Rows without this leave the child to look for a store by itself. NoStore depends on that to get
// the message listing the searched folders. Most usage errors also omit it, since their message
// concerns the command line and not the store.
const QString kStore = QStringLiteral("--store={store}");
// A plain pointer, so rows wrap the text before it in std::string; adding two character pointers
// would not compile. It begins with the full stop that closes the sentence and ends with the
// newline.
constexpr const char* kHint = ". Подробнее: smena --help\n";

// Some rows also fix which error wins. UnknownDateWord has neither a store nor --store, yet
// expects the date to be reported, so the date has to be judged before the search for a store
// fails. The lambda turns each row's name into the test's name, giving for example
// Cases/ErrorPaths.FailWithTheirStatusAndOneLine/NoStore.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorPaths,
    testing::Values(
        ErrorCase{"NoStore",
                  StoreState::Nothing,
                  {},
                  1,
                  "smena: хранилище расписаний не найдено: нет файла rasps.skd ни в папке "
                  "«{data}/smenograd», ни в текущей папке; укажите папку параметром --store\n"},
        ErrorCase{"GivenFolderWithoutIndex",
                  StoreState::Nothing,
                  {kStore},
                  1,
                  "smena: в папке «{store}» нет хранилища расписаний (файла rasps.skd)\n"},
        ErrorCase{"NoSchedules",
                  StoreState::EmptyIndex,
                  {kStore},
                  1,
                  "smena: в хранилище «{store}» нет ни одного расписания; создайте его "
                  "кнопкой «добавить» в программе smenograd\n"},
        ErrorCase{"ChartOfNoSchedules",
                  StoreState::EmptyIndex,
                  {kStore, "--chart"},
                  1,
                  "smena: в хранилище «{store}» нет ни одного расписания; создайте его "
                  "кнопкой «добавить» в программе smenograd\n"},
        ErrorCase{"UnknownName",
                  StoreState::OneSchedule,
                  {kStore, "-s", "Ночная"},
                  1,
                  "smena: расписание «Ночная» не найдено; список расписаний: smena --list\n"},
        ErrorCase{"BeginningOfTwoNames",
                  StoreState::TwoAlike,
                  {kStore, "-s", "сМЕН"},
                  1,
                  "smena: «сМЕН» начинает названия нескольких расписаний: «Смена» (ячейка 1), "
                  "«Сменная» (ячейка 2); укажите название точнее или номер ячейки\n"},
        ErrorCase{"UnusedSlot",
                  StoreState::OneSchedule,
                  {kStore, "--schedule=7"},
                  1,
                  "smena: расписание «7» не найдено; список расписаний: smena --list\n"},
        ErrorCase{"ShortFile",
                  StoreState::ShortFile,
                  {kStore},
                  1,
                  "smena: Файл расписания \"rasp1.skd\" повреждён: он короче 440 байт.\n"},
        ErrorCase{"ZeroCycle",
                  StoreState::ZeroCycle,
                  {kStore, "-d", "завтра"},
                  1,
                  "smena: Файл расписания \"rasp1.skd\" повреждён: длина цикла 0 вне пределов "
                  "от 1 до 16.\n"},
        ErrorCase{"MissingFile",
                  StoreState::MissingFile,
                  {kStore, "-y"},
                  1,
                  "smena: Файл с расписанием \"Смена\" не найден.\n"},
        ErrorCase{"ForeignFileName",
                  StoreState::ForeignFileName,
                  {kStore},
                  1,
                  "smena: Расписание \"Смена\" повреждено: в индексе указан недопустимый файл "
                  "\"../x.skd\".\n"},
        ErrorCase{
            "ImpossibleDate",
            StoreState::OneSchedule,
            {kStore, "-d", "2027-02-30"},
            1,
            "smena: неверная дата «2027-02-30»: нужно сегодня, завтра, вчера, +N или -N дней, "
            "ДД.ММ.ГГГГ, ДД.ММ или ГГГГ-ММ-ДД в годах от 1 до 9999\n"},
        ErrorCase{"ImpossibleDottedDate",
                  StoreState::OneSchedule,
                  {kStore, "-d", "31.04"},
                  1,
                  "smena: неверная дата «31.04»: нужно сегодня, завтра, вчера, +N или -N дней, "
                  "ДД.ММ.ГГГГ, ДД.ММ или ГГГГ-ММ-ДД в годах от 1 до 9999\n"},
        ErrorCase{
            "UnknownDateWord",
            StoreState::Nothing,
            {"--date=послезавтра"},
            1,
            "smena: неверная дата «послезавтра»: нужно сегодня, завтра, вчера, +N или -N дней, "
            "ДД.ММ.ГГГГ, ДД.ММ или ГГГГ-ММ-ДД в годах от 1 до 9999\n"},
        ErrorCase{"MonthThirteen",
                  StoreState::OneSchedule,
                  {kStore, "13", "2027"},
                  1,
                  "smena: неверный месяц «13»: нужен номер от 1 до 12\n"},
        ErrorCase{"MonthName",
                  StoreState::OneSchedule,
                  {kStore, "-1", "май", "2027"},
                  1,
                  "smena: неверный месяц «май»: нужен номер от 1 до 12\n"},
        ErrorCase{"Year10000",
                  StoreState::OneSchedule,
                  {kStore, "1", "10000"},
                  1,
                  "smena: неверный год «10000»: нужен год от 1 до 9999\n"},
        ErrorCase{"YearZero",
                  StoreState::OneSchedule,
                  {kStore, "0"},
                  1,
                  "smena: неверный год «0»: нужен год от 1 до 9999\n"},
        ErrorCase{"UnknownLongOption",
                  StoreState::OneSchedule,
                  {"--foo"},
                  2,
                  std::string("smena: неизвестный или неоднозначный параметр «--foo»") + kHint},
        ErrorCase{"AmbiguousLongOption",
                  StoreState::OneSchedule,
                  {"--s", "x"},
                  2,
                  std::string("smena: неизвестный или неоднозначный параметр «--s»") + kHint},
        ErrorCase{"UnknownShortOption",
                  StoreState::OneSchedule,
                  {"-lx"},
                  2,
                  std::string("smena: неизвестный параметр «-x»") + kHint},
        ErrorCase{"ScheduleWithoutValue",
                  StoreState::OneSchedule,
                  {"-s"},
                  2,
                  std::string("smena: параметру нужно значение: «-s»") + kHint},
        ErrorCase{"StoreWithoutValue",
                  StoreState::OneSchedule,
                  {"--store"},
                  2,
                  std::string("smena: параметру нужно значение: «--store»") + kHint},
        ErrorCase{"ValueForAFlag",
                  StoreState::OneSchedule,
                  {"--year=2027"},
                  2,
                  std::string("smena: параметр не принимает значения: «--year»") + kHint},
        ErrorCase{"ValueForJson",
                  StoreState::OneSchedule,
                  {"--json=yes"},
                  2,
                  std::string("smena: параметр не принимает значения: «--json»") + kHint},
        ErrorCase{"UnknownColourChoice",
                  StoreState::OneSchedule,
                  {"--color=rainbow"},
                  2,
                  std::string("smena: --color принимает always, never или auto, а не "
                              "«rainbow»") +
                      kHint},
        ErrorCase{
            "ListAndDate",
            StoreState::OneSchedule,
            {"-l", "-d", "завтра"},
            2,
            std::string("smena: --list, --date, --hours, --all, --chart и выбор месяцев (-1, -3, "
                        "-y, МЕСЯЦ ГОД) нельзя сочетать") +
                kHint},
        ErrorCase{
            "DateAndYear",
            StoreState::OneSchedule,
            {"-d", "завтра", "-y"},
            2,
            std::string("smena: --list, --date, --hours, --all, --chart и выбор месяцев (-1, -3, "
                        "-y, МЕСЯЦ ГОД) нельзя сочетать") +
                kHint},
        ErrorCase{"HoursAndList",
                  StoreState::OneSchedule,
                  {"--hours", "-l"},
                  2,
                  std::string("smena: --list, --date, --hours, --all, --chart и выбор месяцев "
                              "(-1, -3, -y, МЕСЯЦ ГОД) нельзя сочетать") +
                      kHint},
        ErrorCase{"DatesAndMonth",
                  StoreState::OneSchedule,
                  {"--from", "01.01.2026", "--to", "31.01.2026", "5", "2026"},
                  2,
                  std::string("smena: --list, --date, --hours, --all, --chart и выбор месяцев "
                              "(-1, -3, -y, МЕСЯЦ ГОД) нельзя сочетать") +
                      kHint},
        ErrorCase{"HoursOfThreeMonths",
                  StoreState::OneSchedule,
                  {"--hours", "-3"},
                  2,
                  std::string("smena: --hours считает месяц, год (-y) или даты --from и --to, "
                              "но не три месяца") +
                      kHint},
        ErrorCase{"FromWithoutTo",
                  StoreState::OneSchedule,
                  {"--hours", "--from=01.01.2026"},
                  2,
                  std::string("smena: --from и --to нужны вместе") + kHint},
        ErrorCase{"DatesReversed",
                  StoreState::OneSchedule,
                  {kStore, "--from", "02.01.2026", "--to", "01.01.2026"},
                  1,
                  "smena: дата --to раньше даты --from\n"},
        ErrorCase{"HoursFromAMissingDate",
                  StoreState::OneSchedule,
                  {kStore, "--from", "30.02.2026", "--to", "01.03.2026"},
                  1,
                  "smena: неверная дата «30.02.2026»: нужно сегодня, завтра, вчера, +N или -N "
                  "дней, ДД.ММ.ГГГГ, ДД.ММ или ГГГГ-ММ-ДД в годах от 1 до 9999\n"},
        ErrorCase{"ListOfOneSchedule",
                  StoreState::OneSchedule,
                  {"-l", "-s", "1"},
                  2,
                  std::string("smena: --list показывает все расписания, --schedule к нему не "
                              "подходит") +
                      kHint},
        ErrorCase{"AllOfOneSchedule",
                  StoreState::OneSchedule,
                  {"--all", "-s", "1"},
                  2,
                  std::string("smena: --all и --chart показывают все расписания, --schedule к "
                              "ним не подходит") +
                      kHint},
        ErrorCase{"AllOfAMonth",
                  StoreState::OneSchedule,
                  {"--all", "5", "2026"},
                  2,
                  std::string("smena: --list, --date, --hours, --all, --chart и выбор месяцев "
                              "(-1, -3, -y, МЕСЯЦ ГОД) нельзя сочетать") +
                      kHint},
        ErrorCase{"ChartAndAll",
                  StoreState::OneSchedule,
                  {"--chart", "--all"},
                  2,
                  std::string("smena: --list, --date, --hours, --all, --chart и выбор месяцев "
                              "(-1, -3, -y, МЕСЯЦ ГОД) нельзя сочетать") +
                      kHint},
        ErrorCase{"ChartOfAYear",
                  StoreState::OneSchedule,
                  {"--chart", "2026"},
                  2,
                  std::string("smena: --chart показывает один месяц: укажите МЕСЯЦ ГОД или "
                              "ничего, без -1, -3 и -y") +
                      kHint},
        ErrorCase{"ChartOfThreeMonths",
                  StoreState::OneSchedule,
                  {"--chart", "-3"},
                  2,
                  std::string("smena: --chart показывает один месяц: укажите МЕСЯЦ ГОД или "
                              "ничего, без -1, -3 и -y") +
                      kHint},
        ErrorCase{"ChartOfAMissingMonth",
                  StoreState::OneSchedule,
                  {kStore, "--chart", "13", "2026"},
                  1,
                  "smena: неверный месяц «13»: нужен номер от 1 до 12\n"},
        ErrorCase{"AllOnAMissingDate",
                  StoreState::OneSchedule,
                  {kStore, "--all", "-d", "31.02.2026"},
                  1,
                  "smena: неверная дата «31.02.2026»: нужно сегодня, завтра, вчера, +N или -N "
                  "дней, ДД.ММ.ГГГГ, ДД.ММ или ГГГГ-ММ-ДД в годах от 1 до 9999\n"},
        ErrorCase{"ThreeWords",
                  StoreState::OneSchedule,
                  {"1", "2", "3"},
                  2,
                  std::string("smena: лишнее слово после месяца и года: «3»") + kHint},
        ErrorCase{"ThreeMonthsOfAYearAlone",
                  StoreState::OneSchedule,
                  {kStore, "-3", "2027"},
                  2,
                  std::string("smena: -1 и -3 нужен месяц: укажите МЕСЯЦ ГОД или только ГОД "
                              "без -1 и -3") +
                      kHint}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A file that another program holds is waited for a second, then reported.
TEST_F(TerminalTest, ScheduleHeldLongerThanASecondIsReported) {
    addSchedule("Смена", dayNightRestSchedule());
    // Taken after the schedule is saved, so the lock cannot get in the way of addSchedule(). The
    // holder lives to the end of the test and so outlasts the child.
    LockHolder holder(path(QStringLiteral("store/rasp1.skd")));
    // ASSERT, because without the lock the child could open the file and the checks below would
    // say nothing about waiting.
    ASSERT_TRUE(holder.isHolding());
    QElapsedTimer clock;
    // Started once the lock is held, so the time spent obtaining it is not counted.
    clock.start();
    // The paths are built directly, as filled() and its placeholders belong to ErrorPaths.
    const RunResult run = runChild(
        {QStringLiteral("--store=") + path(QStringLiteral("store")), QStringLiteral("-1")});
    // Milliseconds, including the child's start and exit. Just a lower bound is checked, so a slow
    // machine does not fail the test.
    EXPECT_GE(clock.elapsed(), 1000) << "gave up before its second";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "smena: Не удаётся открыть файл \"rasp1.skd\": файл занят другой программой.\n");
    EXPECT_EQ(run.output, "");
}

} // namespace
