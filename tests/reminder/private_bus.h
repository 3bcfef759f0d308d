#pragma once

#include <QDBusConnection>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon with a configuration of its own in a temporary
// folder, which starts no services, stopped with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return busAddress; }
    // A connection of this process, under a name of its own.
    QDBusConnection connect(const QString& name) const;

private:
    QTemporaryDir folder;
    QProcess daemon;
    QString busAddress;
};

// The stand-in notification daemon on a bus, from the name owned until the object goes.
class NotificationListener {
public:
    explicit NotificationListener(const QString& busAddress);
    ~NotificationListener();
    NotificationListener(const NotificationListener&) = delete;
    NotificationListener& operator=(const NotificationListener&) = delete;

    // The notifications shown since the last call. A caller's Notify returns only once the
    // listener has printed it, so nothing shown before is missed.
    QList<QJsonObject> shown();

private:
    QProcess process;
};
