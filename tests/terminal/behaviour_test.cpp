// What the built program does around the output itself: which store and schedule it takes, that
// it never writes, how it waits, colours and encodes.
#include "terminal_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <platform/qt_text.h>
#include <smenograd/version.h>
#include <support/lock_holder.h>
#include <support/schedules.h>
#include <support/test_files.h>
#include <sys/stat.h>

namespace {

// The trailing '=' keeps the option and its path in one argument, so storeOption() yields a single
// list element.
const QString kStoreOption = QStringLiteral("--store=");

// A store with three schedules that the child program is run against. They are added in this
// order, and the tests rely on it: slot 1 is "Первая", slot 2 "Вторая" and slot 3 "Третья".
class ProgramTest : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        addSchedule("Первая", oneDaySchedule());
        addSchedule("Вторая", dayNightRestSchedule());
        addSchedule("Третья", workedExampleView());
    }

    QString storeOption() const { return kStoreOption + path(QStringLiteral("store")); }

    // A date query in the child, in JSON, which names the schedule it chose.
    RunResult dateQuery(const QStringList& extra,
                        const QProcessEnvironment& environment = QProcessEnvironment()) const {
        return runChild(QStringList{QStringLiteral("-d"), QStringLiteral("2010-05-15"),
                                    QStringLiteral("--json")} +
                            extra,
                        environment);
    }

    // Reads the value of the "schedule" key with a plain text search instead of a JSON parser. It
    // stops at the next quote, so it suits only names without a quote in them. Without the key the
    // result is empty, which no expected name equals.
    static std::string scheduleNameIn(const std::string& json) {
        const std::size_t start = json.find("\"schedule\": \"");
        if (start == std::string::npos)
            return {};
        // The text searched for is 13 characters long, from the quote before schedule to the quote
        // that opens the value, so this is the first byte of the name.
        const std::size_t from = start + 13;
        return json.substr(from, json.find('"', from) - from);
    }

    // The schedule a date query in the child chose, by name.
    std::string chosenName(const QStringList& extra,
                           const QProcessEnvironment& environment = QProcessEnvironment()) {
        const RunResult run = dateQuery(extra, environment);
        // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value.
        // After a failed run the name is still looked for in whatever was printed.
        EXPECT_EQ(run.status, 0) << run.errors;
        return scheduleNameIn(run.output);
    }

    void writeSettings(const QByteArray& text) {
        // mkpath() also succeeds when the folder is already there, so one test can write the
        // settings several times. A failure here ends only this helper, not the test that called
        // it.
        ASSERT_TRUE(QDir(path(QStringLiteral("config"))).mkpath(QStringLiteral("Pelvarix")));
        writeFileBytes(path(QStringLiteral("config/Pelvarix/smenograd.conf")), text);
    }
};

TEST_F(ProgramTest, NamedScheduleBySlotOrNameElseTheViewersSelection) {
    EXPECT_EQ(chosenName({storeOption()}), "Первая") << "no settings: the first";
    // -s counts slots from 1, unlike the saved index below, which counts from 0.
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("-s"), QStringLiteral("3")}), "Третья");
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("--schedule=Вторая")}), "Вторая");
    // Position 1 in a list counted from 0 is the second schedule. From here on the settings name
    // "Вторая", so the two -s queries that follow also show that the command line wins over them.
    writeSettings("[index]\nindex=1\n");
    EXPECT_EQ(chosenName({storeOption()}), "Вторая") << "the list position the viewer saved";
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("-s"), QStringLiteral("Третья")}),
              "Третья");
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("-s"), QStringLiteral("тРЕТ")}), "Третья")
        << "the beginning of one name alone, in any case";
    // The list has positions 0 to 2, so 7 points at nothing. The answer is the first schedule with
    // status 0, not a failure.
    writeSettings("[index]\nindex=7\n");
    EXPECT_EQ(chosenName({storeOption()}), "Первая") << "a position past the list";
}

// A settings file broken in one way, and the line that tells it ({file} its path).
struct BrokenSettings {
    // Becomes the end of the test's name, where GoogleTest takes only ASCII letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything. The path
    // reaches them as an argument because the test's folder is known only at run time.
    void (*make)(const QString& file);
    // The whole of the expected error output, with its "smena: " prefix and final line break.
    std::string warning;
};

// Joins the three-schedule store to one broken settings file per run, so that a fallback to the
// first schedule can be told from the second one, asked for by slot.
class BrokenSelection : public ProgramTest, public testing::WithParamInterface<BrokenSettings> {};

// As the viewer does: the saved selection's failure is told, the first schedule shown.
TEST_P(BrokenSelection, IsToldAndTheFirstScheduleShown) {
    const BrokenSettings& c = GetParam();
    // writeSettings() is not used here because it would put a regular file at this path. Only the
    // folder is made: mkfifo, link and mkdir each need the name itself to be free.
    ASSERT_TRUE(QDir(path(QStringLiteral("config"))).mkpath(QStringLiteral("Pelvarix")));
    const QString file = path(QStringLiteral("config/Pelvarix/smenograd.conf"));
    c.make(file);
    const RunResult run = dateQuery({storeOption()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scheduleNameIn(run.output), "Первая");
    // The error output is compared as a whole, so a second message or a repeated one fails too.
    // Where the warning has no {file}, the replacement changes nothing.
    EXPECT_EQ(
        run.errors,
        QString::fromStdString(c.warning).replace(QStringLiteral("{file}"), file).toStdString());
    // The same failure through the months output, which must also go on with the first schedule
    // and give exactly the same text as the date query did.
    const RunResult months = runChild({storeOption(), QStringLiteral("-1")});
    EXPECT_EQ(months.status, 0);
    EXPECT_NE(months.output.find("Первая:"), std::string::npos) << months.output;
    EXPECT_EQ(months.errors, run.errors);
    const RunResult named = dateQuery({storeOption(), QStringLiteral("-s"), QStringLiteral("2")});
    EXPECT_EQ(scheduleNameIn(named.output), "Вторая");
    EXPECT_EQ(named.errors, "") << "a named schedule needs no saved selection";
}

// In the first case @ByteArray(...) is the notation in which QSettings stores a byte array, so the
// file itself reads well and only the type of the value is wrong. The other cases put something
// other than a regular file at the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSelection,
    testing::Values(
        BrokenSettings{
            "ValueOfAnotherType",
            [](const QString& file) { writeFileBytes(file, "[index]\nindex=@ByteArray(1)\n"); },
            "smena: Настройка \"index/index\" в файле \"{file}\" имеет неверный тип: "
            "ожидался текст.\n"},
        // A pipe without a writer must not hold smena up.
        BrokenSettings{"Pipe",
                       [](const QString& file) {
                           // mkfifo() is a system call and takes the path as bytes in the file
                           // system's encoding. A failed assertion leaves only this lambda, and
                           // the test goes on without the pipe.
                           ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
                       },
                       "smena: Не удаётся прочитать файл \"smenograd.conf\": это канал, а не "
                       "обычный файл.\n"},
        BrokenSettings{"Device",
                       [](const QString& file) {
                           // A symbolic link, so the check has to look at what it leads to.
                           // Reading /dev/zero never comes to an end.
                           ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
                       },
                       "smena: Не удаётся прочитать файл \"smenograd.conf\": это устройство, а "
                       "не обычный файл.\n"},
        BrokenSettings{
            "Folder", [](const QString& file) { ASSERT_TRUE(QDir().mkdir(file)); },
            "smena: Не удаётся прочитать файл \"smenograd.conf\": это папка, а не файл.\n"}),
    [](const testing::TestParamInfo<BrokenSettings>& info) {
        return std::string(info.param.name);
    });

TEST_F(ProgramTest, StoreIsTheDataFolderElseTheCurrentFolder) {
    // A fourth schedule beside the fixture's three, so that asking for slot 4 succeeds only in
    // this store or in a copy of it.
    addSchedule("Четвёртая", oneDaySchedule());
    const QString cwd = path(QStringLiteral("cwd"));
    for (const QString& name : QDir(path(QStringLiteral("store"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("store/")) + name, cwd + u'/' + name));
    // No data folder yet: the current folder, which holds an index, is taken.
    EXPECT_EQ(chosenName({QStringLiteral("-s"), QStringLiteral("4")}), "Четвёртая");

    ASSERT_TRUE(QDir(path(QStringLiteral("data"))).mkdir(QStringLiteral("smenograd")));
    // This store has one schedule, with a name that the current folder's copy lacks. The query
    // below names no slot, so its answer shows which of the two stores was opened.
    ScheduleStore(toPath(path(QStringLiteral("data/smenograd"))))
        .AddSchedule("Из папки данных", oneDaySchedule(), [](const std::string&) {});
    EXPECT_EQ(chosenName({}), "Из папки данных") << "the data folder comes first";

    QProcessEnvironment relative;
    relative.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("data"));
    // HOME leads to a folder that this test does not make, so no store is found through it either,
    // and the copy in the current folder answers with its slot 4.
    relative.insert(QStringLiteral("HOME"), path(QStringLiteral("nowhere")));
    EXPECT_EQ(chosenName({QStringLiteral("-s"), QStringLiteral("4")}, relative), "Четвёртая")
        << "a relative XDG_DATA_HOME is ignored";
}

// An XDG_DATA_HOME and the data folder that it gives ({dir} the test's folder).
struct DataHome {
    const char* name;
    // May hold {dir}, since the parameters are made before any test has its folder. filled() puts
    // the real path in.
    const char* xdgDataHome;
    const char* folder;
};

class DataFolder : public TerminalTest, public testing::WithParamInterface<DataHome> {
protected:
    QString filled(const char* text) const {
        return QString::fromUtf8(text).replace(QStringLiteral("{dir}"), dir.path());
    }

    // The folder in which the menu entry's launcher starts a program: pwd here, for the viewer.
    QString launcherFolder(const QProcessEnvironment& extra) const {
        // The environment is built from nothing, so the variables of whoever runs the tests cannot
        // reach the launcher.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        // Inserted last, so that a variable in extra replaces one of the same name set above.
        environment.insert(extra);
        QProcess launcher;
        launcher.setProcessEnvironment(environment);
        // A relative XDG_DATA_HOME read against the working folder would lead to the "Не та" store
        // that the test puts there.
        launcher.setWorkingDirectory(path(QStringLiteral("cwd")));
        launcher.start(QStringLiteral(SMENOGRAD_LAUNCHER), {QStringLiteral("/bin/pwd")});
        EXPECT_TRUE(launcher.waitForFinished(10000));
        EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
        // The output of pwd ends with a line break, which trimmed() takes off.
        return QString::fromLocal8Bit(launcher.readAllStandardOutput()).trimmed();
    }
};

// The viewer, started from the menu, and smena look at one store: a relative XDG_DATA_HOME is
// ignored by both, as the XDG rules say.
TEST_P(DataFolder, IsTheLaunchersAndSmenas) {
    // Where a relative XDG_DATA_HOME would lead, read against the working folder.
    ASSERT_TRUE(QDir(path(QStringLiteral("cwd"))).mkpath(QStringLiteral("data/smenograd")));
    // A decoy: a program that followed the relative value would find a store here, and its folder
    // or its listing would differ from the expected one.
    ScheduleStore(toPath(path(QStringLiteral("cwd/data/smenograd"))))
        .AddSchedule("Не та", oneDaySchedule(), [](const std::string&) {});
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), filled(GetParam().xdgDataHome));
    const QString folder = filled(GetParam().folder);

    // The launcher runs before anything is stored in the expected folder, so that the check below
    // shows the launcher itself made it.
    const QString launched = launcherFolder(environment);
    ASSERT_TRUE(QFileInfo(folder).isDir()) << "the launcher makes the data folder";
    // Canonical paths, since the temporary folder may be reached through a symbolic link.
    // canonicalFilePath() is empty for a path that does not exist, and two empty ones would
    // compare equal, which the isDir() check rules out.
    EXPECT_EQ(QFileInfo(launched).canonicalFilePath(), QFileInfo(folder).canonicalFilePath())
        << launched.toStdString();
    ScheduleStore(toPath(folder))
        .AddSchedule("Из папки данных", oneDaySchedule(), [](const std::string&) {});
    const RunResult listed = runChild({QStringLiteral("-l")}, environment);
    // The exact listing: one schedule, in slot 1, so neither the decoy nor a merged list would
    // pass.
    EXPECT_EQ(listed.output, " 1  Из папки данных\n") << listed.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolder,
    testing::Values(DataHome{"Absolute", "{dir}/data", "{dir}/data/smenograd"},
                    DataHome{"Relative", "data", "{dir}/home/.local/share/smenograd"},
                    DataHome{"Empty", "", "{dir}/home/.local/share/smenograd"}),
    [](const testing::TestParamInfo<DataHome>& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, NeverWritesToTheStore) {
    const QString store = path(QStringLiteral("store"));
    const QMap<QString, QByteArray> before = snapshot(QDir(store));
    // The times catch what the contents cannot: a file written again with the same bytes.
    QMap<QString, QDateTime> times;
    for (const QString& name : before.keys())
        times.insert(name, QFileInfo(store + u'/' + name).lastModified());
    // A listed schedule whose file is gone is an error, never a reason to free its slot.
    QFile::remove(store + QStringLiteral("/rasp2.skd"));
    // The results are dropped on purpose, as a run may well fail with a schedule file gone. Only
    // what the runs leave in the folder counts.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("-y")}, QStringList{QStringLiteral("-l")},
          QStringList{QStringLiteral("-d"), QStringLiteral("завтра"), QStringLiteral("--json")},
          QStringList{QStringLiteral("-s"), QStringLiteral("2")}})
        runChild(QStringList{storeOption()} + arguments);
    QMap<QString, QByteArray> expected = before;
    expected.remove(QStringLiteral("rasp2.skd"));
    // The whole folder is compared by name and content, so a file left behind or one made anew in
    // place of rasp2.skd fails as much as a changed one.
    EXPECT_EQ(snapshot(QDir(store)), expected);
    for (const QString& name : expected.keys())
        EXPECT_EQ(QFileInfo(store + u'/' + name).lastModified(), times.value(name))
            << name.toStdString();
}

TEST_F(ProgramTest, WaitsForAnIndexThatAnotherProgramLetsGoWithinASecond) {
    LockHolder holder(path(QStringLiteral("store/rasps.skd")));
    ASSERT_TRUE(holder.isHolding());
    QProcess process;
    // Started directly, because the test has to look at the program while it is still running.
    // SMENOGRAD_BIN_DIR must be set in the environment of the tests.
    process.start(qEnvironmentVariable("SMENOGRAD_BIN_DIR") + QStringLiteral("/smena"),
                  {storeOption(), QStringLiteral("-l")});
    ASSERT_TRUE(process.waitForStarted());
    // Long enough for the program to start and reach the held index, yet well inside the second
    // that it is ready to wait.
    QThread::msleep(300);
    EXPECT_EQ(process.state(), QProcess::Running) << "it waits while the index is held";
    ASSERT_TRUE(holder.release());
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              " 1  Первая\n 2  Вторая\n 3  Третья\n");
}

TEST_F(ProgramTest, ColoursOnlyWhenAskedOrOnATerminal) {
    const QStringList months = {storeOption(), QStringLiteral("-1")};
    QProcessEnvironment noColour;
    noColour.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    // Every colour sequence starts with the escape character, so one search for it is enough.
    EXPECT_EQ(runChild(months).output.find('\x1b'), std::string::npos) << "a pipe is no terminal";
    EXPECT_NE(runChild(months + QStringList{QStringLiteral("--color")}).output.find('\x1b'),
              std::string::npos);
    EXPECT_NE(runChild(months + QStringList{QStringLiteral("--color=always")}, noColour)
                  .output.find('\x1b'),
              std::string::npos)
        << "the command line wins over NO_COLOR";
}

TEST_F(ProgramTest, WritesInTheLocalesEncoding) {
    QProcessEnvironment ascii;
    ascii.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const QStringList date = {storeOption(), QStringLiteral("-s"), QStringLiteral("2"),
                              QStringLiteral("-d"), QStringLiteral("2009-06-10")};
    // Four letters, four question marks: the loss is counted in characters, though each letter
    // takes two bytes in UTF-8.
    EXPECT_EQ(runChild(date, ascii).output, "????\n") << "\"день\" has no letter in ASCII";
    EXPECT_EQ(runChild(date + QStringList{QStringLiteral("--json")}, ascii).output,
              "{\"date\": \"2009-06-10\", \"schedule\": "
              "\"\\u0412\\u0442\\u043e\\u0440\\u0430\\u044f\", \"mode\": {\"number\": 1, "
              "\"name\": \"\\u0434\\u0435\\u043d\\u044c\", \"color\": \"#c80a0a\"}, "
              "\"changed\": false}\n");
    const RunResult failed = runChild({QStringLiteral("--foo")}, ascii);
    std::string expected;
    for (const char c : std::string("smena: неизвестный или неоднозначный параметр «--foo». "
                                    "Подробнее: smena --help\n")) {
        // Skips the UTF-8 continuation bytes (10xxxxxx), so that a character counts once. For "н",
        // the bytes D0 BD, D0 gives the '?' and BD is passed over. The casts matter where char is
        // signed, as such bytes would be negative there and pass for ASCII.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            expected += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
    EXPECT_EQ(failed.errors, expected) << "one '?' for each character that ASCII lacks";
}

TEST_F(ProgramTest, OutputThatCannotBeWrittenIsAFailure) {
    QProcess process;
    // On Linux each write to /dev/full fails as if the disk were full. Error output stays a pipe,
    // so the message can still be read.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(qEnvironmentVariable("SMENOGRAD_BIN_DIR") + QStringLiteral("/smena"),
                  {storeOption(), QStringLiteral("-y")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "smena: не удаётся записать вывод: стандартный вывод закрыт или на диске нет "
              "места\n");
}

// As in GNU programs, --help and --version answer at once, whatever follows them.
TEST_F(ProgramTest, HelpAndVersion) {
    // What follows --help is wrong on purpose: an unknown option and a -d without its value.
    const RunResult help = runChild({QStringLiteral("-l"), QStringLiteral("--help"),
                                     QStringLiteral("--foo"), QStringLiteral("-d")});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Использование: smena", 0), 0u) << help.output;
    // Arguments are taken from left to right, so an error that stands before --help is met first
    // and gives status 2.
    EXPECT_EQ(runChild({QStringLiteral("--foo"), QStringLiteral("--help")}).status, 2);
    const RunResult version = runChild({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("smena (Сменоград) ") + kSmenogradVersion + "\n");
}

} // namespace
