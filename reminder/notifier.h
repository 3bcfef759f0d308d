#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>

// Where the reminders go: the desktop's notification service, or a test's.
class Notifier {
public:
    virtual ~Notifier() = default;
    // The reason in Russian when the notification could not be shown; empty when it was.
    virtual QString notify(const QString& summary, const QString& body) = 0;
};

// org.freedesktop.Notifications on the bus: one Notify call a reminder, waited for. The bus is
// connected to at the first reminder, so that a run with nothing to send never reaches it.
class DesktopNotifier : public Notifier {
public:
    explicit DesktopNotifier(std::function<QDBusConnection()> connect);

    QString notify(const QString& summary, const QString& body) override;

private:
    std::function<QDBusConnection()> connect;
};
