// Owns org.freedesktop.Notifications on the session bus that DBUS_SESSION_BUS_ADDRESS names, as
// a desktop's notification daemon does, and prints each notification as a line of JSON; "ready"
// once the name is owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

// Q_OBJECT and the class info turn each public slot into a D-Bus method of that interface. The
// method's signature comes from the slot's C++ parameter types, so changing one changes which
// calls match.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        // Actions are reduced to the size of their list, while hints are kept whole as a nested
        // object.
        const QJsonObject shown{{QStringLiteral("app"), appName},
                                {QStringLiteral("replaces"), static_cast<int>(replacesId)},
                                {QStringLiteral("icon"), icon},
                                {QStringLiteral("summary"), summary},
                                {QStringLiteral("body"), body},
                                {QStringLiteral("actions"), actions.size()},
                                {QStringLiteral("hints"), QJsonObject::fromVariantMap(hints)},
                                {QStringLiteral("expire"), expireTimeout}};
        std::printf("%s\n", QJsonDocument(shown).toJson(QJsonDocument::Compact).constData());
        // Output to a pipe is held in a buffer, so the flush puts the line in the pipe before the
        // return lets the D-Bus reply go out.
        std::fflush(stdout);
        // The first id is 1, since the notification protocol does not allow 0.
        return ++lastId;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    uint lastId = 0;
};

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationService service;
    // The object goes first: a caller that sees the name owned must already find the object behind
    // it.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "%s\n", bus.lastError().message().toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}

#include "notification_listener_main.moc"
