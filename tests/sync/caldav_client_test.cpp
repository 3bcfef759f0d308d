#include "sync_fixture.h"

#include <sync/dav_xml.h>

namespace {

bool lists(const QList<CalendarInfo>& calendars, const CalendarInfo& calendar) {
    return std::any_of(calendars.begin(), calendars.end(), [&](const CalendarInfo& found) {
        return found.url == calendar.url && found.displayName == calendar.displayName;
    });
}

TEST_F(SyncTest, DiscoveryFindsAMadeCalendarFromTheServerOrThePrincipal) {
    const CalendarInfo made = client.makeCalendar(QStringLiteral("График «5/2» — бригада 1"));
    EXPECT_TRUE(made.url.path().startsWith(QStringLiteral("/%1/").arg(test_servers::user())));

    // A folder that is no principal leads through the server's well-known address.
    for (const QString& path :
         {QStringLiteral("/"), QStringLiteral("/%1/").arg(test_servers::user()),
          QStringLiteral("/%1/no-such-calendar/").arg(test_servers::user())}) {
        ServerAccount fromPath = account();
        fromPath.address = fromPath.address.resolved(QUrl(path));
        EXPECT_TRUE(lists(CalDavClient(fromPath).discoverCalendars(), made)) << path.toStdString();
    }
    EXPECT_TRUE(client.listResources(made.url).empty());
}

TEST_F(SyncTest, AWrongPasswordIsToldWithoutThePassword) {
    ServerAccount wrong = account();
    wrong.password = QStringLiteral("неверный-пароль");
    const SyncFailure failure = failureOf([&] { CalDavClient(wrong).discoverCalendars(); });
    EXPECT_EQ(failure.kind, SyncFailureKind::WrongPassword);
    EXPECT_FALSE(failure.message().contains(wrong.password));
    EXPECT_FALSE(failure.message().isEmpty());
}

TEST(DavXml, OnlyPropertiesOfASucceededPropstatCount) {
    const QByteArray body = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">
 <d:response><d:href>/u/tasks/</d:href>
  <d:propstat><d:prop><d:displayname>Дела</d:displayname>
   <d:resourcetype><d:collection/><c:calendar/></d:resourcetype>
   <c:supported-calendar-component-set><c:comp name="VTODO"/></c:supported-calendar-component-set>
  </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:getetag>"lost"</d:getetag></d:prop>
   <d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
 </d:response>
 <response xmlns="DAV:"><href>/u/tasks/a%20b.ics</href>
  <propstat><prop><getetag>"e1"</getetag><resourcetype/></prop>
   <status>HTTP/1.1 200 OK</status></propstat></response>
</d:multistatus>)";
    const QList<DavResponse> responses = parseMultistatus(body);
    ASSERT_EQ(responses.size(), 2);
    EXPECT_EQ(responses[0].displayName, QStringLiteral("Дела"));
    EXPECT_TRUE(responses[0].isCalendar);
    EXPECT_EQ(responses[0].components, QStringList{QStringLiteral("VTODO")});
    EXPECT_TRUE(responses[0].etag.isEmpty());
    EXPECT_EQ(responses[1].href, QStringLiteral("/u/tasks/a%20b.ics"));
    EXPECT_EQ(responses[1].etag, QByteArray("\"e1\""));
    EXPECT_FALSE(responses[1].isCollection);
}

TEST(DavXml, AnAnswerThatIsNoMultistatusIsNotCalDav) {
    for (const QByteArray& body :
         {QByteArray("<html><body>Welcome</body></html>"),
          QByteArray("<multistatus><response/></multistatus>"),
          QByteArray("<d:multistatus xmlns:d=\"DAV:\"><d:response>"), QByteArray()}) {
        EXPECT_EQ(failureOf([&] { parseMultistatus(body); }).kind, SyncFailureKind::NotCalDav)
            << body.toStdString();
    }
}

} // namespace
