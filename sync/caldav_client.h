#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <chrono>
#include <map>

struct DavResponse;
class QNetworkReply;

// Where and as whom the client talks. The password goes only into the Authorization header of
// requests to an address that may carry it, never into a URL, a message or a log.
struct ServerAccount {
    QUrl address; // as the user gave it: the server, its principal or a calendar home
    QString user;
    QString password;
    // The SHA-256 fingerprint of a certificate that the user accepted although the system does
    // not trust it; empty: only trusted certificates.
    QString pinnedFingerprint;
    std::chrono::milliseconds timeout{30000};
};

struct CalendarInfo {
    QUrl url; // the collection, ending in '/'
    QString displayName;
};

// One resource of a calendar: its name (the last segment of its address) and ETag.
using RemoteListing = std::map<QString, QByteArray>;

struct FetchedResource {
    QByteArray body;
    QByteArray etag;
};

// A CalDAV client that waits for each answer in the calling thread. Every failure throws
// SyncError; a precondition that failed (the resource changed on the server) is a Conflict.
class CalDavClient {
public:
    explicit CalDavClient(ServerAccount account);

    // The calendars of the user that take events: current-user-principal, calendar-home-set,
    // then the home's members; the address's /.well-known/caldav when it knows no principal.
    QList<CalendarInfo> discoverCalendars();
    // A new calendar in the user's calendar home, shown under the name.
    CalendarInfo makeCalendar(const QString& displayName);

    RemoteListing listResources(const QUrl& calendar);
    FetchedResource fetch(const QUrl& calendar, const QString& name);
    // PUT with If-None-Match: *; the new ETag.
    QByteArray create(const QUrl& calendar, const QString& name, const QByteArray& body);
    // PUT with If-Match: etag; the new ETag.
    QByteArray replace(const QUrl& calendar, const QString& name, const QByteArray& body,
                       const QByteArray& etag);
    // DELETE with If-Match: etag; a resource that is gone already counts as deleted.
    void remove(const QUrl& calendar, const QString& name, const QByteArray& etag);

private:
    struct Answer {
        int status = 0;
        QByteArray body;
        QByteArray etag;
        QUrl location;
    };
    struct Request {
        QByteArray verb;
        QUrl url;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    Answer send(Request request);
    Answer sendOnce(const Request& request);
    QNetworkReply* start(const Request& request);
    void waitFor(QNetworkReply* reply);
    Answer answerOf(QNetworkReply* reply);
    QList<DavResponse> propfind(const QUrl& url, int depth, const QByteArray& body);
    QUrl principal();
    QUrl calendarHome();
    QByteArray put(const QUrl& calendar, const QString& name, const QByteArray& body,
                   const std::pair<QByteArray, QByteArray>& precondition);

    ServerAccount account;
    QNetworkAccessManager network;
    QString refusedFingerprint;
};

// The address of a resource of the calendar.
QUrl resourceUrl(const QUrl& calendar, const QString& name);
