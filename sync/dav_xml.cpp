/*
 * Writes the PROPFIND and MKCALENDAR bodies and reads multistatus answers with Qt's streaming XML
 * classes. Reading descends one function per level: response, propstat, property, then the
 * property's content. Each of these starts on a start element and must consume it through its end,
 * or the caller's loop would lose its place. Elements are matched by namespace and local name, so
 * the server's choice of prefixes does not matter.
 */
#include "dav_xml.h"

#include "sync_failure.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kDav = QStringLiteral("DAV:");
const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// Holds a reference, so space must be one of the constants above; a temporary string would dangle.
struct QualifiedName {
    const QString& space;
    QString name;
};

QualifiedName qualifiedName(DavProperty property) {
    switch (property) {
    case DavProperty::CurrentUserPrincipal:
        return {kDav, QStringLiteral("current-user-principal")};
    case DavProperty::CalendarHomeSet:
        return {kCalDav, QStringLiteral("calendar-home-set")};
    case DavProperty::DisplayName:
        return {kDav, QStringLiteral("displayname")};
    case DavProperty::ResourceType:
        return {kDav, QStringLiteral("resourcetype")};
    case DavProperty::SupportedComponents:
        return {kCalDav, QStringLiteral("supported-calendar-component-set")};
    case DavProperty::ETag:
        return {kDav, QStringLiteral("getetag")};
    }
    // Reached only by a value outside the enumeration. With no default in the switch, compilers
    // can warn when a new property is not handled.
    return {kDav, QStringLiteral("getetag")};
}

// The namespaces are written before the root element so that both prefixes are declared on it. The
// root stays open for the caller to fill, and writeEndDocument closes it.
void startDocument(QXmlStreamWriter& writer, const QString& space, const QString& root) {
    writer.writeStartDocument();
    writer.writeNamespace(kDav, QStringLiteral("d"));
    writer.writeNamespace(kCalDav, QStringLiteral("c"));
    writer.writeStartElement(space, root);
}

[[noreturn]] void throwNotCalDav() {
    throw SyncError({SyncFailureKind::NotCalDav, {}});
}

// The reader sits on a start element; reads it to its end and gives the text of its <href>.
QString readHref(QXmlStreamReader& reader) {
    // Stays empty when there is no href; with several, the last one wins.
    QString href;
    while (reader.readNextStartElement()) {
        if (reader.namespaceUri() == kDav && reader.name() == QLatin1String("href"))
            href = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        else
            reader.skipCurrentElement();
    }
    return href;
}

// A calendar normally lists both elements, so both flags may be set. The skip at the end also
// consumes the elements that matched.
void readResourceType(QXmlStreamReader& reader, DavResponse& response) {
    while (reader.readNextStartElement()) {
        if (reader.namespaceUri() == kDav && reader.name() == QLatin1String("collection"))
            response.isCollection = true;
        if (reader.namespaceUri() == kCalDav && reader.name() == QLatin1String("calendar"))
            response.isCalendar = true;
        reader.skipCurrentElement();
    }
}

void readComponents(QXmlStreamReader& reader, DavResponse& response) {
    // Set even if no component follows: an empty set differs from a missing property, which
    // discoverCalendars takes as accepting events.
    response.hasComponentSet = true;
    while (reader.readNextStartElement()) {
        if (reader.namespaceUri() == kCalDav && reader.name() == QLatin1String("comp"))
            response.components.append(reader.attributes().value(QLatin1String("name")).toString());
        reader.skipCurrentElement();
    }
}

void readProperty(QXmlStreamReader& reader, DavResponse& response) {
    // Both are views into the reader and hold only until it moves on, so the comparisons must be
    // over before a branch reads further.
    const auto space = reader.namespaceUri();
    const auto name = reader.name();
    if (space == kDav && name == QLatin1String("current-user-principal"))
        response.principalHref = readHref(reader);
    else if (space == kCalDav && name == QLatin1String("calendar-home-set"))
        response.calendarHomeHref = readHref(reader);
    else if (space == kDav && name == QLatin1String("displayname"))
        response.displayName = reader.readElementText(QXmlStreamReader::SkipChildElements);
    else if (space == kDav && name == QLatin1String("getetag"))
        response.etag =
            reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toUtf8();
    else if (space == kDav && name == QLatin1String("resourcetype"))
        readResourceType(reader, response);
    else if (space == kCalDav && name == QLatin1String("supported-calendar-component-set"))
        readComponents(reader, response);
    else
        reader.skipCurrentElement();
}

// Takes the second word of the status line: "HTTP/1.1 200 OK" gives "200". Without a status there
// is no second word, and the result is false.
bool isSuccess(const QString& statusLine) {
    return statusLine.section(QLatin1Char(' '), 1, 1).startsWith(QLatin1Char('2'));
}

// A response can have several successful propstats. Empty texts do not erase what an earlier one
// gave and the flags only ever turn on, but a component set replaces the earlier list as a whole.
void mergeFound(DavResponse& response, const DavResponse& found) {
    if (!found.principalHref.isEmpty())
        response.principalHref = found.principalHref;
    if (!found.calendarHomeHref.isEmpty())
        response.calendarHomeHref = found.calendarHomeHref;
    if (!found.displayName.isEmpty())
        response.displayName = found.displayName;
    if (!found.etag.isEmpty())
        response.etag = found.etag;
    response.isCollection |= found.isCollection;
    response.isCalendar |= found.isCalendar;
    if (found.hasComponentSet) {
        response.hasComponentSet = true;
        response.components = found.components;
    }
}

// A <propstat>: its properties count only when its status is a success.
void readPropstat(QXmlStreamReader& reader, DavResponse& response) {
    // Collected apart from the response because the status usually follows the properties, and
    // only then is it clear whether they count.
    DavResponse found;
    QString status;
    while (reader.readNextStartElement()) {
        if (reader.namespaceUri() == kDav && reader.name() == QLatin1String("prop")) {
            while (reader.readNextStartElement())
                readProperty(reader, found);
        } else if (reader.namespaceUri() == kDav && reader.name() == QLatin1String("status")) {
            status = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else {
            reader.skipCurrentElement();
        }
    }
    if (isSuccess(status))
        mergeFound(response, found);
}

// A response without a successful propstat still comes back, with its href and otherwise default
// values.
DavResponse readResponse(QXmlStreamReader& reader) {
    DavResponse response;
    while (reader.readNextStartElement()) {
        if (reader.namespaceUri() == kDav && reader.name() == QLatin1String("href"))
            response.href = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        else if (reader.namespaceUri() == kDav && reader.name() == QLatin1String("propstat"))
            readPropstat(reader, response);
        else
            reader.skipCurrentElement();
    }
    return response;
}

} // namespace

QByteArray propfindBody(const QList<DavProperty>& properties) {
    QByteArray body;
    QXmlStreamWriter writer(&body);
    startDocument(writer, kDav, QStringLiteral("propfind"));
    writer.writeStartElement(kDav, QStringLiteral("prop"));
    for (DavProperty property : properties) {
        const QualifiedName name = qualifiedName(property);
        writer.writeEmptyElement(name.space, name.name);
    }
    // Closes the open prop and propfind elements as well.
    writer.writeEndDocument();
    return body;
}

QByteArray makeCalendarBody(const QString& displayName) {
    QByteArray body;
    QXmlStreamWriter writer(&body);
    startDocument(writer, kCalDav, QStringLiteral("mkcalendar"));
    writer.writeStartElement(kDav, QStringLiteral("set"));
    writer.writeStartElement(kDav, QStringLiteral("prop"));
    // The writer escapes the name, so "A & B" is sent as "A &amp; B".
    writer.writeTextElement(kDav, QStringLiteral("displayname"), displayName);
    writer.writeStartElement(kCalDav, QStringLiteral("supported-calendar-component-set"));
    writer.writeEmptyElement(kCalDav, QStringLiteral("comp"));
    // Belongs to the empty comp element just written; anything written in between would take the
    // attribute's place.
    writer.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
    // Closes the four elements still open, from the component set out to mkcalendar.
    writer.writeEndDocument();
    return body;
}

QList<DavResponse> parseMultistatus(const QByteArray& body) {
    QXmlStreamReader reader(body);
    // An empty body or a web page fails here, before any response is read.
    if (!reader.readNextStartElement() || reader.namespaceUri() != kDav ||
        reader.name() != QLatin1String("multistatus"))
        throwNotCalDav();
    QList<DavResponse> responses;
    while (reader.readNextStartElement()) {
        if (reader.namespaceUri() == kDav && reader.name() == QLatin1String("response"))
            responses.append(readResponse(reader));
        else
            reader.skipCurrentElement();
    }
    // The loops end in the same way at a proper end and at an XML error, so a body cut off midway
    // shows only here. The responses read so far are then thrown away.
    if (reader.hasError())
        throwNotCalDav();
    return responses;
}
