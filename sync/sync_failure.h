#pragma once

#include <QString>
#include <stdexcept>

// Why talking to the calendar server stopped, each told to the user as one Russian line.
enum class SyncFailureKind {
    WrongPassword,
    ServerUnreachable,
    Timeout,
    CertificateRefused, // detail: the certificate's SHA-256 fingerprint
    PlainHttpRefused,
    RedirectRefused, // detail: where the server sent the client
    Conflict,        // detail: the resource's name
    NotCalDav,
    AddressInvalid,  // detail: the address as given, without user and password
    ServerError,     // detail: the HTTP status
    StateUnwritable, // detail: why the sync's own state could not be written
};

struct SyncFailure {
    SyncFailureKind kind;
    QString detail;

    QString message() const;
    bool operator==(const SyncFailure&) const = default;
};

// A failure of the client or the push, thrown out of the step that met it.
class SyncError : public std::runtime_error {
public:
    explicit SyncError(SyncFailure failure);
    const SyncFailure& failure() const { return met; }

private:
    SyncFailure met;
};
