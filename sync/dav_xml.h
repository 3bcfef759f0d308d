#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The WebDAV and CalDAV bodies that the client sends and the multistatus answers it reads.

enum class DavProperty {
    CurrentUserPrincipal,
    CalendarHomeSet,
    DisplayName,
    ResourceType,
    SupportedComponents,
    ETag,
};

// A PROPFIND body asking for the properties.
QByteArray propfindBody(const QList<DavProperty>& properties);
// A MKCALENDAR body: the display name and events as the only kind of component.
QByteArray makeCalendarBody(const QString& displayName);

// One <response> of a multistatus, with the properties that came with status 200.
struct DavResponse {
    QString href; // as the server wrote it, percent-encoded
    QString principalHref;
    QString calendarHomeHref;
    QString displayName;
    QByteArray etag;
    bool isCollection = false;
    bool isCalendar = false;
    bool hasComponentSet = false;
    QStringList components; // VEVENT, VTODO… as the server lists them
};

// The responses of a multistatus body; throws SyncError(NotCalDav) when the body is
// not well-formed XML or not a DAV: multistatus.
QList<DavResponse> parseMultistatus(const QByteArray& body);
