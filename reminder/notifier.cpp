/*
 * Sends one desktop notification over D-Bus and turns an error reply into a Russian message.
 */
#include "notifier.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kNotify = QStringLiteral("Notify");
const QString kApplicationName = QStringLiteral("Сменоград");
const QString kIcon = QStringLiteral("smenograd");
const QString kDesktopEntryHint = QStringLiteral("desktop-entry");
const QString kNoServiceMessage = QStringLiteral("служба уведомлений недоступна: %1");
// A reminder stays until the user closes it, so that one given while away is still seen.
constexpr int kNeverExpires = 0;
// Bounds how long a silent service can hold up the run.
constexpr int kReplyWaitMs = 10000;

} // namespace

DesktopNotifier::DesktopNotifier(std::function<QDBusConnection()> connect)
    : connect(std::move(connect)) {}

QString DesktopNotifier::notify(const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, kNotify);
    const QVariantMap hints{{kDesktopEntryHint, kIcon}};
    // The order and types must match the Notify signature: 0U is an unsigned id meaning that no
    // earlier notification is replaced, and the empty list means no actions.
    call << kApplicationName << 0U << kIcon << summary << body << QStringList() << hints
         << kNeverExpires;
    // Blocking needs no event loop. A missing connection or a timeout also comes back as an error
    // message.
    const QDBusMessage reply = connect().call(call, QDBus::Block, kReplyWaitMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return kNoServiceMessage.arg(reply.errorMessage());
    return {};
}
