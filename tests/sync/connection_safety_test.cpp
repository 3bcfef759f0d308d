#include "scripted_http_server.h"
#include "sync_fixture.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <sync/server_address.h>

namespace {

class ConnectionTest : public SyncTest {
protected:
    static SyncFailure discoveryFailure(const ServerAccount& account) {
        return failureOf([&] { CalDavClient(account).discoverCalendars(); });
    }
    static ServerAccount at(const QString& address) {
        ServerAccount account = SyncTest::account();
        account.address = QUrl(address);
        return account;
    }
};

TEST_F(ConnectionTest, AnUntrustedCertificateIsRefusedWithItsFingerprintUntilPinned) {
    ServerAccount tls = account(QStringLiteral("tls"));
    const SyncFailure refused = discoveryFailure(tls);
    EXPECT_EQ(refused.kind, SyncFailureKind::CertificateRefused);
    EXPECT_EQ(refused.detail, test_servers::certificateFingerprint());
    EXPECT_TRUE(refused.message().contains(refused.detail));

    tls.pinnedFingerprint = QStringLiteral("00:11:22");
    EXPECT_EQ(discoveryFailure(tls).kind, SyncFailureKind::CertificateRefused);

    tls.pinnedFingerprint = refused.detail.toLower().remove(QLatin1Char(':'));
    CalDavClient pinned(tls);
    const CalendarInfo made = pinned.makeCalendar(QStringLiteral("Бригада по TLS"));
    const QList<CalendarInfo> calendars = pinned.discoverCalendars();
    EXPECT_TRUE(std::any_of(calendars.begin(), calendars.end(),
                            [&](const CalendarInfo& found) { return found.url == made.url; }));
}

TEST_F(ConnectionTest, PlainHttpToAnotherMachineIsRefusedBeforeConnecting) {
    // Addresses that no packet could reach in time: a try would fail otherwise.
    for (const char* address :
         {"http://192.0.2.1/", "http://calendar.invalid/dav/", "http://[2001:db8::1]:8080/"}) {
        ServerAccount plain = at(QString::fromLatin1(address));
        plain.timeout = std::chrono::milliseconds(200);
        EXPECT_EQ(discoveryFailure(plain).kind, SyncFailureKind::PlainHttpRefused) << address;
    }
    EXPECT_EQ(discoveryFailure(at(QStringLiteral("ftp://127.0.0.1/"))).kind,
              SyncFailureKind::AddressInvalid);
}

TEST(ServerAddress, OnlyThisMachineMayBeReachedWithoutTls) {
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.1.2.3", "::1"})
        EXPECT_TRUE(isLoopbackHost(QString::fromLatin1(host))) << host;
    for (const char* host : {"localhost.example.com", "10.0.0.1", "::ffff:10.0.0.1", "0.0.0.0", ""})
        EXPECT_FALSE(isLoopbackHost(QString::fromLatin1(host))) << host;
    EXPECT_EQ(shownAddress(QUrl(QStringLiteral("https://smena:secret@dav.example/cal/?a=1"))),
              QStringLiteral("https://dav.example/cal/"));
}

TEST_F(ConnectionTest, ARedirectToAnotherServerIsNotFollowed) {
    ScriptedHttpServer elsewhere(httpAnswer("200 OK", ""), QStringLiteral("127.0.0.2"));
    ScriptedHttpServer redirecting(httpAnswer(
        "301 Moved Permanently", "Location: " + elsewhere.address().toUtf8() + "dav/\r\n"));

    const SyncFailure failure = discoveryFailure(at(redirecting.address()));
    EXPECT_EQ(failure.kind, SyncFailureKind::RedirectRefused);
    EXPECT_EQ(failure.detail, elsewhere.address() + QStringLiteral("dav/"));
    EXPECT_EQ(redirecting.requests().size(), 1);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(ConnectionTest, ARedirectOnTheSameServerIsFollowedWithTheUsersOwnCredentials) {
    ScriptedHttpServer looping{QByteArray()};
    const QByteArray echoed =
        "Location: http://someone:secret@127.0.0.1:" + QByteArray::number(looping.serverPort()) +
        "/next/\r\n";
    looping.setAnswer(httpAnswer("301 Moved Permanently", echoed));

    EXPECT_EQ(discoveryFailure(at(looping.address())).kind, SyncFailureKind::RedirectRefused);
    ASSERT_GT(looping.requests().size(), 1);
    const QByteArray ours =
        "Authorization: Basic " +
        (test_servers::user() + QLatin1Char(':') + test_servers::password()).toUtf8().toBase64();
    for (const QByteArray& head : looping.requests()) {
        EXPECT_TRUE(head.contains(ours)) << head.toStdString();
        EXPECT_FALSE(head.contains(QByteArray("someone:secret").toBase64())) << head.toStdString();
    }
}

TEST_F(ConnectionTest, AServerThatIsDownSilentOrNoCalendarIsToldApart) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString closedAddress = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    ScriptedHttpServer silent{QByteArray()};
    ScriptedHttpServer website(httpAnswer("200 OK", "Content-Type: text/html\r\n", "<html/>"));
    ScriptedHttpServer broken(httpAnswer("207 Multi-Status", "", "<multistatus"));

    ServerAccount silentAccount = at(silent.address());
    silentAccount.timeout = std::chrono::milliseconds(300);
    // A client that did not give up on time sees the connection cut instead.
    QTimer cut;
    cut.setSingleShot(true);
    QObject::connect(&cut, &QTimer::timeout, &silent, [&silent] {
        silent.close();
        for (QTcpSocket* socket : silent.findChildren<QTcpSocket*>())
            socket->abort();
    });
    cut.start(std::chrono::seconds(10));
    EXPECT_EQ(discoveryFailure(at(closedAddress)).kind, SyncFailureKind::ServerUnreachable);
    EXPECT_EQ(discoveryFailure(silentAccount).kind, SyncFailureKind::Timeout);
    EXPECT_EQ(discoveryFailure(at(website.address())).kind, SyncFailureKind::NotCalDav);
    EXPECT_EQ(discoveryFailure(at(broken.address())).kind, SyncFailureKind::NotCalDav);
}

} // namespace
