#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>
#include <sync/caldav_client.h>
#include <sync/push_engine.h>
#include <sync/sync_failure.h>

// The two servers that the suite's fixture started: "tls" and "http".
namespace test_servers {
QUrl address(const QString& server);
QString user();
QString password();
// The running server stopped, its calendars kept; then started again on its port.
void halt(const QString& server);
void restart(const QString& server);
// SHA-256 of the TLS server's certificate as openssl gives it.
QString certificateFingerprint();
} // namespace test_servers

// One event of one day, with CRLF line ends as the calendar writer gives them.
QByteArray eventData(const QString& uid, const QString& summary, QDate day);

// The failure that the call threw; fails the test when it threw none.
template <typename Call> SyncFailure failureOf(Call call) {
    try {
        call();
    } catch (const SyncError& error) {
        return error.failure();
    }
    ADD_FAILURE() << "no failure";
    return {SyncFailureKind::NotCalDav, QStringLiteral("no failure")};
}

// A test with a folder of its own for the sync state, talking to the http server as the user.
class SyncTest : public ::testing::Test {
protected:
    static ServerAccount account(const QString& server = QStringLiteral("http"));
    // A new calendar of the user on the http server, with a name of the test's own.
    CalendarInfo newCalendar();
    std::filesystem::path stateFolder() const;
    // What a second reader sees in the calendar: "UID<TAB>SUMMARY<TAB>DTSTART" lines, sorted.
    QStringList readBack(const QUrl& calendar) const;

    QTemporaryDir dir;
    CalDavClient client{account()};
};
