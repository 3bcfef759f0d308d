#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <map>

// What the last sync left on the server for one resource: the server's ETag of it and the hash
// of the bytes that were sent.
struct SentResource {
    QByteArray etag;
    QByteArray contentHash;
    bool operator==(const SentResource&) const = default;
};

// The sync's own record of one calendar, one file in the state folder (never in the store). Every
// change is written at once, whole and atomically, so that a sync cut off half way leaves a
// record of each step it finished.
class SyncState {
public:
    // The state kept in the folder for the calendar; empty when there is none or it cannot be
    // read, which the next push recovers from by comparing what is on the server.
    static SyncState load(const std::filesystem::path& folder, const QUrl& calendar);

    const std::map<QString, SentResource>& resources() const { return sent; }
    // Throw SyncError(StateUnwritable) when the file cannot be written.
    void record(const QString& name, const SentResource& resource);
    void forget(const QString& name);

private:
    SyncState(std::filesystem::path file, QString calendar);
    void save() const;

    std::filesystem::path file;
    QString calendar;
    std::map<QString, SentResource> sent;
};

// $XDG_STATE_HOME/smenograd, or ~/.local/state/smenograd without it.
std::filesystem::path defaultStateFolder();
// The hash that the state keeps of the bytes sent.
QByteArray contentHash(const QByteArray& body);
