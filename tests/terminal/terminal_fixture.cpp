/*
 * Runs smena for the tests inside a temporary folder tree, either in this process through a
 * filled-in Invocation or as a child with an environment built from nothing. Both ways give a
 * RunResult, so tests check them alike. SetUp must come first, since the store and the working
 * folder lie in the folders it makes.
 */
#include "terminal_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <platform/qt_text.h>
#include <support/schedules.h>

namespace {

constexpr int kWaitMs = 20000;

// A file that can't be opened reads as empty, just like an empty one; expectGolden relies on this
// to catch both.
std::string readAll(const std::filesystem::path& path) {
    QFile file(fromPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace

void TerminalTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    for (const char* folder : {"store", "home", "data", "config", "cwd"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
}

std::filesystem::path TerminalTest::storeFolder() const {
    return toPath(path(QStringLiteral("store")));
}

QString TerminalTest::path(const QString& relative) const {
    return dir.filePath(relative);
}

// A failed add is reported without stopping the test, which goes on with an empty entry.
ScheduleEntry TerminalTest::addSchedule(const std::string& name, const rasprec& record) const {
    const std::optional<ScheduleEntry> entry =
        ScheduleStore(storeFolder()).AddSchedule(name, record, [](const std::string&) {});
    EXPECT_TRUE(entry.has_value());
    return entry.value_or(ScheduleEntry{});
}

RunResult TerminalTest::runHere(std::vector<std::string> arguments,
                                const std::function<void(Invocation&)>& adjust) const {
    // Goes in front, so a --store among the test's own arguments comes after it.
    arguments.insert(arguments.begin(), "--store=" + storeFolder().string());
    Invocation invocation;
    invocation.arguments = arguments;
    invocation.codeset = "UTF-8";
    invocation.today = fromSysDays(std::chrono::sys_days{kToday});
    invocation.places = {std::nullopt, std::nullopt, toPath(path(QStringLiteral("cwd")))};
    invocation.savedSelection = [] { return 0; };
    invocation.calendarOf = [](CalendarCountry country, const std::filesystem::path& store) {
        return ProductionCalendar::load(country, SHIPPED_CALENDAR_FOLDER,
                                        userCalendarFolder(store));
    };
    // Runs last, so it can replace anything set above, the arguments included.
    if (adjust)
        adjust(invocation);
    const Outcome outcome = runSmena(invocation);
    return {outcome.status, outcome.output, outcome.errors};
}

RunResult TerminalTest::runChild(const QStringList& arguments,
                                 const QProcessEnvironment& extra) const {
    // Starts empty, so nothing of the tester's own environment reaches the child.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Inserted after the defaults, so a variable of the same name in extra wins.
    environment.insert(extra);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(path(QStringLiteral("cwd")));
    process.start(qEnvironmentVariable("SMENOGRAD_BIN_DIR") + QStringLiteral("/smena"), arguments);
    // The exit code means something only after a normal exit. A child that fails to start, crashes
    // or outlasts kWaitMs gives the default RunResult with status -1.
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "smena did not finish: " << process.errorString().toStdString();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

void expectGolden(const std::string& name, const std::string& text) {
    const std::filesystem::path file = std::filesystem::path(SMENA_GOLDEN_DIR) / name;
    // Nothing is compared in this mode, so any text passes. An unset variable reads as 0 and leads
    // to the comparison.
    if (qEnvironmentVariableIntValue("SMENOGRAD_UPDATE_GOLDEN") == 1) {
        QFile out(fromPath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.data(), static_cast<qint64>(text.size()));
        return;
    }
    const std::string golden = readAll(file);
    // Without this, a missing file would match an empty output.
    ASSERT_FALSE(golden.empty()) << "no golden file " << file;
    EXPECT_EQ(text, golden) << "differs from " << file;
}
