/*
 * Sorts server addresses into those the client may use and those it must refuse, and compares
 * servers and certificates. checkServerAddress first rejects what is no usable http(s) address,
 * then asks mayCarryPassword, which lets plain http through for a loopback host. Fingerprints are
 * compared after bareHex has brought both sides to one spelling.
 */
#include "server_address.h"

#include "sync_failure.h"

#include <QHostAddress>

namespace {

QString bareHex(const QString& fingerprint) {
    QString hex = fingerprint;
    // "AB:CD" and "abcd" both become "abcd".
    hex.remove(QLatin1Char(':'));
    return hex.toLower();
}

} // namespace

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses numeric addresses without a lookup, so another host name gives a null
    // address and counts as remote.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool mayCarryPassword(const QUrl& address) {
    return address.scheme() == QLatin1String("https") ||
           (address.scheme() == QLatin1String("http") && isLoopbackHost(address.host()));
}

QString shownAddress(const QUrl& address) {
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

void checkServerAddress(const QUrl& address) {
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw SyncError({SyncFailureKind::AddressInvalid, shownAddress(address)});
    if (!mayCarryPassword(address))
        throw SyncError({SyncFailureKind::PlainHttpRefused, {}});
}

bool sameServer(const QUrl& first, const QUrl& second) {
    const int defaultPort = first.scheme() == QLatin1String("https") ? 443 : 80;
    return first.scheme() == second.scheme() &&
           first.host().compare(second.host(), Qt::CaseInsensitive) == 0 &&
           first.port(defaultPort) == second.port(defaultPort);
}

QString certificateFingerprint(const QSslCertificate& certificate) {
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

bool fingerprintMatches(const QString& pinned, const QSslCertificate& certificate) {
    // An empty pin or a null certificate matches nothing.
    return !pinned.isEmpty() && !certificate.isNull() &&
           bareHex(pinned) == bareHex(certificateFingerprint(certificate));
}
