/*
 * Speaks CalDAV over Qt's network classes and turns each exchange into a plain value or a
 * SyncError. Requests pass through send, which follows redirects around sendOnce; that one checks
 * the address, starts the request, runs an event loop until the reply has finished and reads the
 * answer. Discovery is a chain of PROPFINDs: from the account's address to a principal, from there
 * to the calendar home, then to its members. Writes carry an ETag precondition, so a change made
 * elsewhere comes back as status 412. The certificate handler and answerOf share
 * refusedFingerprint, so two requests of one client must not overlap.
 */
#include "caldav_client.h"

#include "dav_xml.h"
#include "server_address.h"
#include "sync_failure.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUuid>
#include <memory>

namespace {

// Enough for a well-known address that leads to a principal that moved once more.
constexpr int kMostRedirects = 5;
constexpr int kMultiStatus = 207;

const QByteArray kXmlType = "application/xml; charset=utf-8";
const QByteArray kCalendarType = "text/calendar; charset=utf-8";

// Qt asks for deleteLater here, since events for the reply may still be queued when its owner lets
// go of it.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using OwnedReply = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Other 3xx answers, such as 304, are not followed; they reach the caller as ordinary answers.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

// Resolving a relative address replaces whatever follows the last slash: "a.ics" against /cal/work
// gives /cal/a.ics, against /cal/work/ it gives /cal/work/a.ics.
QUrl asCollection(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

// User "a" with password "b" gives "Basic YTpi", the base64 of "a:b".
QByteArray basicAuthorization(const QString& user, const QString& password) {
    return "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

// Asked only when a reply has no HTTP status; an answer such as 404 never gets here, though Qt
// reports an error for it too.
SyncFailureKind failureOfTransport(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::OperationCanceledError: // how the transfer timeout ends a reply
    case QNetworkReply::TimeoutError:
        return SyncFailureKind::Timeout;
    default:
        return SyncFailureKind::ServerUnreachable;
    }
}

// Throws for whatever status it is given, so callers rule out their own successes first.
// makeCalendar, for one, passes on a 200, which becomes a ServerError carrying "200". The resource
// name travels only with a conflict.
[[noreturn]] void throwForStatus(int status, const QString& resourceName = {}) {
    if (status == 401 || status == 403)
        throw SyncError({SyncFailureKind::WrongPassword, {}});
    if (status == 412)
        throw SyncError({SyncFailureKind::Conflict, resourceName});
    throw SyncError({SyncFailureKind::ServerError, QString::number(status)});
}

} // namespace

// The name is plain text, not percent-encoded: "50%.ics" goes out as 50%25.ics. This is the
// reverse of listResources, which gives decoded names.
QUrl resourceUrl(const QUrl& calendar, const QString& name) {
    QUrl url = asCollection(calendar);
    url.setPath(url.path(QUrl::FullyDecoded) + name, QUrl::DecodedMode);
    return url;
}

CalDavClient::CalDavClient(ServerAccount serverAccount) : account(std::move(serverAccount)) {
    // Later addresses are resolved against this one and would inherit a user and password left in
    // it.
    account.address = account.address.adjusted(QUrl::RemoveUserInfo);
    // send has to see each redirect itself, to check the target and to repeat the same verb and
    // body there.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QList<CalendarInfo> CalDavClient::discoverCalendars() {
    const QUrl home = calendarHome();
    const auto members = propfind(home, 1,
                                  propfindBody({DavProperty::ResourceType, DavProperty::DisplayName,
                                                DavProperty::SupportedComponents}));
    QList<CalendarInfo> calendars;
    for (const DavResponse& member : members) {
        // A calendar that names no component set counts as taking events. One that names a set
        // without VEVENT, even an empty set, is left out.
        const bool takesEvents =
            !member.hasComponentSet || member.components.contains(QLatin1String("VEVENT"));
        if (!member.isCalendar || !takesEvents)
            continue;
        // The href may be a bare path or a full address; resolving it against the home copes with
        // both.
        const QUrl url = asCollection(home.resolved(QUrl(member.href)));
        // Without a display name the last path segment stands in. The closing slash leaves an
        // empty section at -1, so for /cal/u/work/ the section at -2 is "work".
        calendars.append({url, member.displayName.isEmpty()
                                   ? url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), -2, -2)
                                   : member.displayName});
    }
    return calendars;
}

CalendarInfo CalDavClient::makeCalendar(const QString& displayName) {
    // The random segment keeps calendars with equal display names apart. It lands inside the home
    // because calendarHome ends its address in a slash.
    const QUrl url =
        calendarHome().resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + '/'));
    const Answer answer =
        send({"MKCALENDAR", url, {{"Content-Type", kXmlType}}, makeCalendarBody(displayName)});
    // Only 201 says that the calendar was created; other successes are treated as failures too.
    if (answer.status != 201)
        throwForStatus(answer.status);
    return {url, displayName};
}

RemoteListing CalDavClient::listResources(const QUrl& calendar) {
    const QUrl collection = asCollection(calendar);
    const auto members =
        propfind(collection, 1, propfindBody({DavProperty::ResourceType, DavProperty::ETag}));
    RemoteListing listing;
    for (const DavResponse& member : members) {
        const QUrl url = collection.resolved(QUrl(member.href));
        // A listing of depth 1 also describes the collection itself. The path comparison drops
        // that entry even if the server gave no resource type for it.
        if (member.isCollection || url.path() == collection.path())
            continue;
        // The name is decoded: /cal/work/a%20b.ics is listed as "a b.ics", which resourceUrl
        // encodes again. A resource without an ETag is listed with an empty one.
        listing[url.fileName()] = member.etag;
    }
    return listing;
}

FetchedResource CalDavClient::fetch(const QUrl& calendar, const QString& name) {
    const Answer answer = send({"GET", resourceUrl(calendar, name), {}, {}});
    // A resource that vanished after the listing was made ends here as a ServerError with "404",
    // not as a conflict.
    if (answer.status != 200)
        throwForStatus(answer.status, name);
    return {answer.body, answer.etag};
}

// The "*" matches whatever is stored under the name, so a name already taken is answered with 412
// and nothing is overwritten.
QByteArray CalDavClient::create(const QUrl& calendar, const QString& name, const QByteArray& body) {
    return put(calendar, name, body, {"If-None-Match", "*"});
}

QByteArray CalDavClient::replace(const QUrl& calendar, const QString& name, const QByteArray& body,
                                 const QByteArray& etag) {
    return put(calendar, name, body, {"If-Match", etag});
}

void CalDavClient::remove(const QUrl& calendar, const QString& name, const QByteArray& etag) {
    const Answer answer = send({"DELETE", resourceUrl(calendar, name), {{"If-Match", etag}}, {}});
    if (!isSuccess(answer.status) && answer.status != 404)
        throwForStatus(answer.status, name);
}

QByteArray CalDavClient::put(const QUrl& calendar, const QString& name, const QByteArray& body,
                             const std::pair<QByteArray, QByteArray>& precondition) {
    const Answer answer = send({"PUT",
                                resourceUrl(calendar, name),
                                {{"Content-Type", kCalendarType}, precondition},
                                body});
    // Servers answer 201 for a new resource and 204 for a replaced one; the whole 2xx range is
    // accepted.
    if (!isSuccess(answer.status))
        throwForStatus(answer.status, name);
    // A server that changed what it stored gives no ETag; the stored one is asked for then.
    return answer.etag.isEmpty() ? fetch(calendar, name).etag : answer.etag;
}

QUrl CalDavClient::principal() {
    const QByteArray body = propfindBody({DavProperty::CurrentUserPrincipal});
    for (const QUrl& url :
         {account.address, account.address.resolved(QUrl(QStringLiteral("/.well-known/caldav")))}) {
        try {
            const auto responses = propfind(url, 0, body);
            if (!responses.isEmpty() && !responses.first().principalHref.isEmpty())
                return url.resolved(QUrl(responses.first().principalHref));
        } catch (const SyncError& error) {
            if (error.failure().kind != SyncFailureKind::NotCalDav)
                throw;
        }
    }
    throw SyncError({SyncFailureKind::NotCalDav, {}});
}

// Nothing is kept between calls, so each one asks for the principal again. At depth 0 the answer
// describes a single resource, hence only the first response is read.
QUrl CalDavClient::calendarHome() {
    const QUrl principalUrl = principal();
    const auto responses = propfind(principalUrl, 0, propfindBody({DavProperty::CalendarHomeSet}));
    if (responses.isEmpty() || responses.first().calendarHomeHref.isEmpty())
        throw SyncError({SyncFailureKind::NotCalDav, {}});
    return asCollection(principalUrl.resolved(QUrl(responses.first().calendarHomeHref)));
}

QList<DavResponse> CalDavClient::propfind(const QUrl& url, int depth, const QByteArray& body) {
    const Answer answer = send({"PROPFIND",
                                url,
                                {{"Depth", QByteArray::number(depth)}, {"Content-Type", kXmlType}},
                                body});
    // These statuses say something about the login or the server's health, not about the address.
    // Others that are not 207, such as 404 or a web page with 200, become NotCalDav, which lets
    // principal try its second address: 503 stops the search, 404 does not.
    if (answer.status == 401 || answer.status == 403 || answer.status >= 500)
        throwForStatus(answer.status);
    if (answer.status != kMultiStatus)
        throw SyncError({SyncFailureKind::NotCalDav, {}});
    return parseMultistatus(answer.body);
}

// Takes a copy because the address is rewritten for each hop, while verb, headers and body stay
// the same; a PROPFIND remains a PROPFIND even after a 303.
CalDavClient::Answer CalDavClient::send(Request request) {
    for (int redirects = 0;; ++redirects) {
        Answer answer = sendOnce(request);
        if (!isRedirect(answer.status))
            return answer;
        // Five redirects are followed, so at most six requests go out; a redirect in the sixth
        // answer throws. An answer without a Location header leaves the address invalid and is
        // refused as well.
        if (redirects == kMostRedirects || !answer.location.isValid() ||
            !sameServer(request.url, answer.location))
            throw SyncError({SyncFailureKind::RedirectRefused, shownAddress(answer.location)});
        // Some servers echo the user and password into the address they send the client to.
        request.url = answer.location.adjusted(QUrl::RemoveUserInfo);
    }
}

CalDavClient::Answer CalDavClient::sendOnce(const Request& request) {
    // Runs for each hop, before anything is sent to that address.
    checkServerAddress(request.url);
    // Must be emptied before the request starts: a fingerprint left from an earlier reply would
    // make answerOf refuse this one.
    refusedFingerprint.clear();
    const OwnedReply reply(start(request));
    waitFor(reply.get());
    return answerOf(reply.get());
}

QNetworkReply* CalDavClient::start(const Request& request) {
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setTransferTimeout(static_cast<int>(account.timeout.count()));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // When the address may not carry the password, the request still goes out, just without the
    // header.
    if (mayCarryPassword(request.url) && !account.user.isEmpty())
        networkRequest.setRawHeader("Authorization",
                                    basicAuthorization(account.user, account.password));
    QNetworkReply* reply = network.sendCustomRequest(networkRequest, request.verb, request.body);
    // Qt raises this signal while waitFor runs its loop, and the decision has to fall inside the
    // handler: unless the errors are ignored here, the connection is given up. The refused
    // fingerprint is kept for answerOf to report.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [this, reply](const QList<QSslError>& errors) {
                         // The reply may not know the peer's certificate at this point; the first
                         // error then supplies it.
                         QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
                         if (certificate.isNull() && !errors.isEmpty())
                             certificate = errors.first().certificate();
                         if (fingerprintMatches(account.pinnedFingerprint, certificate))
                             reply->ignoreSslErrors(errors);
                         else
                             refusedFingerprint = certificateFingerprint(certificate);
                     });
    return reply;
}

void CalDavClient::waitFor(QNetworkReply* reply) {
    // A reply that finished already will not signal again, and the loop below would never quit.
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Other events of this thread are handled meanwhile, so code they trigger can run before the
    // answer is there.
    loop.exec();
}

CalDavClient::Answer CalDavClient::answerOf(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Has to come first: a refused certificate leaves no HTTP status, and the check below would
    // report it as an unreachable server.
    if (!refusedFingerprint.isEmpty())
        throw SyncError({SyncFailureKind::CertificateRefused, refusedFingerprint});
    if (!status.isValid())
        throw SyncError({failureOfTransport(reply->error()), {}});
    // The ETag keeps its quotes, since it is sent back unchanged in If-Match.
    Answer answer{status.toInt(), reply->readAll(), reply->rawHeader("ETag"), {}};
    // Location may be relative, so it is resolved against the address that was asked.
    if (reply->hasRawHeader("Location"))
        answer.location = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
    return answer;
}
