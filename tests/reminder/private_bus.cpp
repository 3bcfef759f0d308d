/*
 * Starts the child processes the tests talk to and stops them with the objects that own them.
 * PrivateBus writes a configuration, starts dbus-daemon on it and takes the bus address from the
 * first line the daemon prints. That address goes into the environment of NotificationListener's
 * process, whose first line must be "ready" before the constructor ends. Later lines are
 * notifications, which shown() collects.
 */
#include "private_bus.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

constexpr int kStartWaitMs = 10000;
constexpr int kLineWaitMs = 100;

QString configuration(const QString& socketFolder) {
    return QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                          "Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:dir=%1</listen>\n"
                          "  <auth>EXTERNAL</auth>\n"
                          "  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          "    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n"
                          "  </policy>\n"
                          "</busconfig>\n")
        .arg(socketFolder);
}

// The loop is needed because one read may bring only part of a line. The time limit applies to
// each wait; when it runs out, or the process ends without a full line, the result is empty and
// the caller's EXPECT reports it.
QByteArray firstLine(QProcess& process) {
    while (!process.canReadLine())
        if (!process.waitForReadyRead(kStartWaitMs))
            return {};
    return process.readLine().trimmed();
}

void stop(QProcess& process) {
    process.kill();
    process.waitForFinished();
}

} // namespace

PrivateBus::PrivateBus() {
    const QString config = folder.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(configuration(folder.path()).toUtf8());
    file.close();
    // With --nofork the daemon stays the child that stop() can kill, and --print-address=1 sends
    // the address to standard output, where firstLine reads it.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    busAddress = QString::fromUtf8(firstLine(daemon));
    EXPECT_FALSE(busAddress.isEmpty()) << daemon.readAllStandardError().toStdString();
}

PrivateBus::~PrivateBus() {
    stop(daemon);
}

QDBusConnection PrivateBus::connect(const QString& name) const {
    return QDBusConnection::connectToBus(busAddress, name);
}

NotificationListener::NotificationListener(const QString& busAddress) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NOTIFICATION_LISTENER), {});
    // This also takes "ready" out of the stream, so shown() meets only JSON lines.
    EXPECT_EQ(firstLine(process), "ready") << process.readAllStandardError().toStdString();
}

NotificationListener::~NotificationListener() {
    stop(process);
}

QList<QJsonObject> NotificationListener::shown() {
    // The result is ignored on purpose: a timeout just means nothing new came, and the list is
    // then empty.
    process.waitForReadyRead(kLineWaitMs);
    QList<QJsonObject> notifications;
    while (process.canReadLine())
        notifications << QJsonDocument::fromJson(process.readLine()).object();
    return notifications;
}
