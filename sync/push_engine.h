#pragma once

#include "sync_failure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <map>

class CalDavClient;

// The resources that a calendar should hold: name (the last segment of its address) → iCalendar
// bytes of one event with a stable UID.
using DesiredResources = std::map<QString, QByteArray>;

struct PushReport {
    int created = 0;
    int changed = 0;
    int removed = 0;
    int adopted = 0; // already on the server with the same content, now recorded
    // Conflicts, each of one resource, and last the failure that stopped the push, if one did.
    QList<SyncFailure> failures;

    bool succeeded() const { return failures.isEmpty(); }
};

// Brings one calendar on the server to the desired resources, sending only what changed since
// the state recorded, and records each step as soon as the server took it. A resource that
// someone else changed or removed on the server is reported, never overwritten.
class PushEngine {
public:
    // Called after each step that the state recorded, with the report so far.
    using Progress = std::function<void(const PushReport&)>;

    PushEngine(CalDavClient& client, std::filesystem::path stateFolder);

    PushReport push(const QUrl& calendar, const DesiredResources& desired,
                    const Progress& progress = {});

private:
    CalDavClient& client;
    std::filesystem::path stateFolder;
};
