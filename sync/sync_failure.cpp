/*
 * Turns a failure's kind and detail into the line shown to the user. pattern picks a constant text
 * by kind, message puts the detail where the text has a placeholder, and SyncError stores that
 * line as its what() while keeping the failure itself for callers that decide by kind.
 */
#include "sync_failure.h"

namespace {

constexpr const char* kWrongPassword = "Сервер календаря не принял имя пользователя или пароль";
constexpr const char* kServerUnreachable =
    "Сервер календаря недоступен: нет связи или он не запущен";
constexpr const char* kTimeout = "Сервер календаря не ответил вовремя";
// A text with %1 needs a detail from whoever throws; message leaves the other texts as they are.
constexpr const char* kCertificateRefused =
    "Сертификат сервера календаря не заверен, соединение отклонено; отпечаток SHA-256: %1";
constexpr const char* kPlainHttpRefused =
    "Адрес без шифрования (http://) разрешён только для этого компьютера; нужен https://";
constexpr const char* kRedirectRefused =
    "Сервер календаря перенаправляет на другой адрес (%1); туда пароль не отправлен";
constexpr const char* kConflict =
    "Событие «%1» изменено на сервере кем-то другим и не перезаписано";
constexpr const char* kNotCalDav = "Ответ сервера — не ответ сервера календаря (CalDAV)";
constexpr const char* kAddressInvalid = "Адрес сервера календаря не подходит: %1";
constexpr const char* kServerError = "Сервер календаря ответил ошибкой HTTP %1";
constexpr const char* kStateUnwritable = "Не удаётся записать состояние синхронизации: %1";

const char* pattern(SyncFailureKind kind) {
    switch (kind) {
    case SyncFailureKind::WrongPassword:
        return kWrongPassword;
    case SyncFailureKind::ServerUnreachable:
        return kServerUnreachable;
    case SyncFailureKind::Timeout:
        return kTimeout;
    case SyncFailureKind::CertificateRefused:
        return kCertificateRefused;
    case SyncFailureKind::PlainHttpRefused:
        return kPlainHttpRefused;
    case SyncFailureKind::RedirectRefused:
        return kRedirectRefused;
    case SyncFailureKind::Conflict:
        return kConflict;
    case SyncFailureKind::NotCalDav:
        return kNotCalDav;
    case SyncFailureKind::AddressInvalid:
        return kAddressInvalid;
    case SyncFailureKind::ServerError:
        return kServerError;
    case SyncFailureKind::StateUnwritable:
        return kStateUnwritable;
    }
    // Reached just for a value outside the enumerators; a new kind needs its own case above, or it
    // is told as this one.
    return kNotCalDav;
}

} // namespace

QString SyncFailure::message() const {
    // The constants hold Cyrillic, hence fromUtf8. ServerError with detail "503" ends in "HTTP
    // 503"; the check keeps arg from being called on a text without a place for it.
    const QString text = QString::fromUtf8(pattern(kind));
    return text.contains(QLatin1String("%1")) ? text.arg(detail) : text;
}

// The base is initialised before met, so the message is built while failure is still whole and the
// move comes after it.
SyncError::SyncError(SyncFailure failure)
    : std::runtime_error(failure.message().toStdString()), met(std::move(failure)) {}
