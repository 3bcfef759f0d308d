#pragma once

#include <QSslCertificate>
#include <QString>
#include <QUrl>

// Whether the address may be reached over plain http: only this machine itself.
bool isLoopbackHost(const QString& host);
// Whether a request to the address may carry the password: over TLS, or to this machine.
bool mayCarryPassword(const QUrl& address);
// The address without user, password, query and fragment, for messages and for the state's key.
QString shownAddress(const QUrl& address);
// Throws SyncError when the client must not talk to the address at all: not http(s), or plain
// http to another machine. Checked before anything connects.
void checkServerAddress(const QUrl& address);
// Whether two addresses name the same server: scheme, host and port.
bool sameServer(const QUrl& first, const QUrl& second);

// The SHA-256 fingerprint as people compare it: "AB:CD:…".
QString certificateFingerprint(const QSslCertificate& certificate);
// Whether a fingerprint given by the caller (colons and case as it likes) names the certificate.
bool fingerprintMatches(const QString& pinned, const QSslCertificate& certificate);
