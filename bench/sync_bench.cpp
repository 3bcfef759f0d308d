// Pushes to a real calendar server that the benchmark starts on loopback ports for itself: a first
// push of four calendars of a thousand events each (and of a quarter of that, which shows how the
// time grows), and a push after one day changed.
//   build/dev/bin/sync_bench
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sync/caldav_client.h>
#include <sync/push_engine.h>

namespace {

// Each round of the first push fills this many calendars, so an argument of 250 sends 1000 events
// and 1000 sends 4000.
constexpr int kCalendars = 4;

// Points, like serverFolder, at a local of main, which sets both before the server starts; the
// helpers below must not run earlier.
QTemporaryDir* benchFolder = nullptr;
// The server's calendars in memory where there is a memory filesystem: the server flushes every
// item to disk, which would be measured instead of the push. The push's own state stays on disk.
QTemporaryDir* serverFolder = nullptr;

QString serversFolder() {
    return QDir(serverFolder->path()).filePath(QStringLiteral("servers"));
}

// A script that cannot start, runs past 60 seconds or exits with another code than 0 counts as
// failed.
bool runServerScript(const QString& command) {
    QProcess script;
    script.start(QStringLiteral(SYNC_SERVER_SCRIPT), {command, serversFolder()});
    return script.waitForFinished(60000) && script.exitCode() == 0;
}

// Trimmed so that a line end in the file does not get into the address or the login; a file that
// cannot be opened gives an empty string.
QString serverFile(const QString& name) {
    QFile file(QDir(serversFolder()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Reads files in the server's folder, so the start command must have run. The login is split at
// its first colon only: "a:b:c" gives "a" and "b:c".
ServerAccount account() {
    const QString users = serverFile(QStringLiteral("users"));
    return {
        QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverFile(QStringLiteral("http.port")))),
        users.section(QLatin1Char(':'), 0, 0),
        users.section(QLatin1Char(':'), 1),
        {},
        std::chrono::seconds(60)};
}

// The index fixes both the UID and the day, so index 31 is always 1 February 2027 and a new
// summary changes the same event.
QByteArray eventData(int index, const QString& summary) {
    const QDate day = QDate(2027, 1, 1).addDays(index);
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Smenograd//RU\r\n"
                          "BEGIN:VEVENT\r\nUID:bench-%1\r\nDTSTAMP:20270101T000000Z\r\n"
                          "DTSTART;VALUE=DATE:%2\r\nSUMMARY:%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(index)
        .arg(day.toString(QStringLiteral("yyyyMMdd")), summary)
        .toUtf8();
}

DesiredResources events(int count) {
    DesiredResources desired;
    for (int index = 0; index < count; ++index)
        desired[QStringLiteral("bench-%1.ics").arg(index)] =
            eventData(index, QStringLiteral("в день"));
    return desired;
}

// A folder for each run keeps one push from finding the state of another, which would make it no
// first push.
std::filesystem::path stateFolder(int run) {
    return std::filesystem::path(QFile::encodeName(benchFolder->path()).toStdString()) /
           ("state-" + std::to_string(run));
}

void firstPushOfFourCalendars(benchmark::State& state) {
    CalDavClient client(account());
    const DesiredResources desired = events(static_cast<int>(state.range(0)));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<QUrl> calendars;
        for (int calendar = 0; calendar < kCalendars; ++calendar)
            calendars.append(client.makeCalendar(QStringLiteral("Бригада %1").arg(calendar)).url);
        // Runs count from 0, so they never meet the -1 that the one-day benchmark uses.
        PushEngine engine(client, stateFolder(run++));
        state.ResumeTiming();
        for (const QUrl& calendar : calendars)
            if (!engine.push(calendar, desired).succeeded())
                state.SkipWithError("push failed");
    }
}
BENCHMARK(firstPushOfFourCalendars)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(250)
    ->Arg(1000);

void pushAfterOneDayChange(benchmark::State& state) {
    CalDavClient client(account());
    const int count = static_cast<int>(state.range(0));
    DesiredResources desired = events(count);
    const QUrl calendar = client.makeCalendar(QStringLiteral("Одна смена")).url;
    PushEngine engine(client, stateFolder(-1));
    if (!engine.push(calendar, desired).succeeded())
        state.SkipWithError("first push failed");
    int change = 0;
    for (auto _ : state) {
        // The index wraps at count, but change keeps growing: round 1 rewrites event 0 as "в ночь
        // 1", round 2 event 1 as "в ночь 2". The text therefore differs from the one pushed
        // before.
        const int index = change++ % count;
        desired[QStringLiteral("bench-%1.ics").arg(index)] =
            eventData(index, QStringLiteral("в ночь %1").arg(change));
        // Any other count means that the round timed something else than a single change.
        if (engine.push(calendar, desired).changed != 1)
            state.SkipWithError("not one change");
    }
}
BENCHMARK(pushAfterOneDayChange)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(1000);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    benchFolder = &folder;
    const QString memory = QStringLiteral("/dev/shm");
    // Declared after folder and so removed before it, which matters when the servers' folder lies
    // inside folder.
    QTemporaryDir servers(QDir(memory).exists() ? memory + QStringLiteral("/sync_bench-XXXXXX")
                                                : folder.filePath(QStringLiteral("servers")));
    serverFolder = &servers;
    if (!runServerScript(QStringLiteral("start")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The server is stopped while its folder still exists; a failed stop makes the program fail
    // too.
    return runServerScript(QStringLiteral("stop")) ? 0 : 1;
}
