/*
 * Gives the sync tests their surroundings: private user folders, access to the running test
 * servers, and calendar data to send. Ports, user and password are read from files in
 * SYNC_SERVER_FOLDER at each call, and servers are halted and restarted by running a script. Both
 * environments are registered during static initialisation, before main runs the tests. SyncTest
 * builds on these helpers for its account, calendars and second reader.
 */
#include "sync_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <support/application_environment.h>
#include <support/environment_variable.h>

namespace {

// Home and base folders of the suite's own, so that nothing reads or writes the developer's.
class UserFoldersEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* name :
             {"HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            // Each folder is named after its variable, so HOME points to the folder HOME under
            // root.
            const QString folder = root.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(QDir().mkpath(folder));
            variables.push_back(
                std::make_unique<ScopedEnvironmentVariable>(name, QFile::encodeName(folder)));
        }
    }
    // The variables go while root's folder still exists; the folder is deleted with this object,
    // which gtest owns.
    void TearDown() override { variables.clear(); }

private:
    QTemporaryDir root;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> variables;
};

// Must stay above the Qt environment: gtest sets environments up in the order of registration, and
// the application should start with these folders already in place.
[[maybe_unused]] ::testing::Environment* const kFolders =
    ::testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    addApplicationEnvironment<QCoreApplication>("sync_test");

QString serverFile(const QString& name) {
    QFile file(QDir(QStringLiteral(SYNC_SERVER_FOLDER)).filePath(name));
    // A file that cannot be opened fails the test but does not stop it; the caller then gets an
    // empty string.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString runProgram(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Ends the program's standard input, without which one that reads to the end would wait until
    // the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void runServerScript(const QString& command, const QString& server) {
    runProgram(QStringLiteral(SYNC_SERVER_SCRIPT),
               {command, QStringLiteral(SYNC_SERVER_FOLDER), server});
}

} // namespace

namespace test_servers {

QUrl address(const QString& server) {
    const QString scheme =
        server == QLatin1String("tls") ? QStringLiteral("https") : QStringLiteral("http");
    // The port is in a file named after the server, such as http.port.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(scheme, serverFile(server + QStringLiteral(".port"))));
}

QString user() {
    return serverFile(QStringLiteral("users")).section(QLatin1Char(':'), 0, 0);
}

QString password() {
    // Takes all that follows the first colon, so a password may hold colons: "u:a:b" gives "a:b".
    return serverFile(QStringLiteral("users")).section(QLatin1Char(':'), 1);
}

void halt(const QString& server) {
    runServerScript(QStringLiteral("halt"), server);
}

void restart(const QString& server) {
    runServerScript(QStringLiteral("restart"), server);
}

QString certificateFingerprint() {
    const QString output = runProgram(
        QStringLiteral("openssl"),
        {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
         QStringLiteral("-sha256"), QStringLiteral("-in"),
         QDir(QStringLiteral(SYNC_SERVER_FOLDER)).filePath(QStringLiteral("server.crt"))});
    // openssl prints a label, an equals sign and the fingerprint; only what follows the sign is
    // kept.
    return output.section(QLatin1Char('='), 1).trimmed();
}

} // namespace test_servers

QByteArray eventData(const QString& uid, const QString& summary, QDate day) {
    // DTEND is exclusive for whole days, so an event on 11 January ends on 20270112. DTSTAMP is
    // fixed, so equal arguments give equal bytes.
    const QString text =
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Smenograd//RU\r\n"
                       "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20270101T000000Z\r\n"
                       "DTSTART;VALUE=DATE:%2\r\nDTEND;VALUE=DATE:%3\r\nSUMMARY:%4\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(uid, day.toString(QStringLiteral("yyyyMMdd")),
                 day.addDays(1).toString(QStringLiteral("yyyyMMdd")), summary);
    return text.toUtf8();
}

ServerAccount SyncTest::account(const QString& server) {
    return {test_servers::address(server),
            test_servers::user(),
            test_servers::password(),
            {},
            std::chrono::seconds(20)};
}

CalendarInfo SyncTest::newCalendar() {
    // Null outside a running test, so this may not be called from static initialisers. A second
    // call in one test asks for the same display name again.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return client.makeCalendar(QStringLiteral("Бригада %1").arg(QString::fromUtf8(test->name())));
}

std::filesystem::path SyncTest::stateFolder() const {
    // Only the path is made here, not the folder.
    return std::filesystem::path(QFile::encodeName(dir.path()).toStdString()) / "state";
}

QStringList SyncTest::readBack(const QUrl& calendar) const {
    const QString output =
        runProgram(QStringLiteral(SYNC_SECOND_READER), {calendar.toString(), test_servers::user()},
                   test_servers::password().toUtf8() + '\n');
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
