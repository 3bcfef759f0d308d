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

namespace {

const QString kStoreOption = QStringLiteral("--store=");

class ProgramTest : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        addSchedule("Первая", oneDaySchedule());
        addSchedule("Вторая", dayNightRestSchedule());
        addSchedule("Третья", workedExampleView());
    }

    QString storeOption() const { return kStoreOption + path(QStringLiteral("store")); }

    // The schedule a date query in the child chose, by name.
    std::string chosenName(const QStringList& extra,
                           const QProcessEnvironment& environment = QProcessEnvironment()) {
        const RunResult run =
            runChild(QStringList{QStringLiteral("-d"), QStringLiteral("2010-05-15"),
                                 QStringLiteral("--json")} +
                         extra,
                     environment);
        EXPECT_EQ(run.status, 0) << run.errors;
        const std::size_t start = run.output.find("\"schedule\": \"");
        if (start == std::string::npos)
            return {};
        const std::size_t from = start + 13;
        return run.output.substr(from, run.output.find('"', from) - from);
    }

    void writeSettings(const QByteArray& text) {
        ASSERT_TRUE(QDir(path(QStringLiteral("config"))).mkpath(QStringLiteral("Pelvarix")));
        writeFileBytes(path(QStringLiteral("config/Pelvarix/smenograd.conf")), text);
    }
};

TEST_F(ProgramTest, NamedScheduleBySlotOrNameElseTheViewersSelection) {
    EXPECT_EQ(chosenName({storeOption()}), "Первая") << "no settings: the first";
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("-s"), QStringLiteral("3")}), "Третья");
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("--schedule=Вторая")}), "Вторая");
    writeSettings("[index]\nindex=1\n");
    EXPECT_EQ(chosenName({storeOption()}), "Вторая") << "the list position the viewer saved";
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("-s"), QStringLiteral("Третья")}),
              "Третья");
    EXPECT_EQ(chosenName({storeOption(), QStringLiteral("-s"), QStringLiteral("тРЕТ")}), "Третья")
        << "the beginning of one name alone, in any case";
    writeSettings("[index]\nindex=7\n");
    EXPECT_EQ(chosenName({storeOption()}), "Первая") << "a position past the list";
}

TEST_F(ProgramTest, StoreIsTheDataFolderElseTheCurrentFolder) {
    addSchedule("Четвёртая", oneDaySchedule());
    const QString cwd = path(QStringLiteral("cwd"));
    for (const QString& name : QDir(path(QStringLiteral("store"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("store/")) + name, cwd + u'/' + name));
    // No data folder yet: the current folder, which holds an index, is taken.
    EXPECT_EQ(chosenName({QStringLiteral("-s"), QStringLiteral("4")}), "Четвёртая");

    ASSERT_TRUE(QDir(path(QStringLiteral("data"))).mkdir(QStringLiteral("smenograd")));
    ScheduleStore(toPath(path(QStringLiteral("data/smenograd"))))
        .AddSchedule("Из папки данных", oneDaySchedule(), [](const std::string&) {});
    EXPECT_EQ(chosenName({}), "Из папки данных") << "the data folder comes first";

    QProcessEnvironment relative;
    relative.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("data"));
    relative.insert(QStringLiteral("HOME"), path(QStringLiteral("nowhere")));
    EXPECT_EQ(chosenName({QStringLiteral("-s"), QStringLiteral("4")}, relative), "Четвёртая")
        << "a relative XDG_DATA_HOME is ignored";
}

TEST_F(ProgramTest, NeverWritesToTheStore) {
    const QString store = path(QStringLiteral("store"));
    const QMap<QString, QByteArray> before = snapshot(QDir(store));
    QMap<QString, QDateTime> times;
    for (const QString& name : before.keys())
        times.insert(name, QFileInfo(store + u'/' + name).lastModified());
    // A listed schedule whose file is gone is an error, never a reason to free its slot.
    QFile::remove(store + QStringLiteral("/rasp2.skd"));
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("-y")}, QStringList{QStringLiteral("-l")},
          QStringList{QStringLiteral("-d"), QStringLiteral("завтра"), QStringLiteral("--json")},
          QStringList{QStringLiteral("-s"), QStringLiteral("2")}})
        runChild(QStringList{storeOption()} + arguments);
    QMap<QString, QByteArray> expected = before;
    expected.remove(QStringLiteral("rasp2.skd"));
    EXPECT_EQ(snapshot(QDir(store)), expected);
    for (const QString& name : expected.keys())
        EXPECT_EQ(QFileInfo(store + u'/' + name).lastModified(), times.value(name))
            << name.toStdString();
}

TEST_F(ProgramTest, WaitsForAnIndexThatAnotherProgramLetsGoWithinASecond) {
    LockHolder holder(path(QStringLiteral("store/rasps.skd")));
    ASSERT_TRUE(holder.isHolding());
    QProcess process;
    process.start(qEnvironmentVariable("SMENOGRAD_BIN_DIR") + QStringLiteral("/smena"),
                  {storeOption(), QStringLiteral("-l")});
    ASSERT_TRUE(process.waitForStarted());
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
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            expected += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
    EXPECT_EQ(failed.errors, expected) << "one '?' for each character that ASCII lacks";
}

TEST_F(ProgramTest, OutputThatCannotBeWrittenIsAFailure) {
    QProcess process;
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
    const RunResult help = runChild({QStringLiteral("-l"), QStringLiteral("--help"),
                                     QStringLiteral("--foo"), QStringLiteral("-d")});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Использование: smena", 0), 0u) << help.output;
    EXPECT_EQ(runChild({QStringLiteral("--foo"), QStringLiteral("--help")}).status, 2);
    const RunResult version = runChild({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("smena (Сменоград) ") + kSmenogradVersion + "\n");
}

} // namespace
