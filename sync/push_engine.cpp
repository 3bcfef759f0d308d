/*
 * Brings a calendar in line by comparing three things for each name: the hash of the desired body,
 * the recorded state and the server's listing. The listing is taken once, when a Push is built;
 * then each desired resource is brought up, and recorded ones no longer desired are removed. Each
 * of these runs under guarded, so a conflict costs one resource, while other failures end the
 * push. The listing is not refreshed, and the preconditions on writes catch what changes after it.
 */
#include "push_engine.h"

#include "caldav_client.h"
#include "calendar_data.h"
#include "sync_state.h"

#include <optional>

namespace {

// One push of one calendar: the state, the server's listing and the report as they stand.
class Push {
public:
    Push(CalDavClient& client, const QUrl& calendar, SyncState state,
         const PushEngine::Progress& progress)
        : client(client), calendar(calendar), state(std::move(state)), progress(progress),
          listing(client.listResources(calendar)) {}

    // Unknown on both sides means create; on the server but not recorded, compare the contents;
    // recorded but gone from the server, conflict. With both present, the ETags decide whether the
    // server's copy is still the one recorded.
    void bringUp(const QString& name, const QByteArray& body) {
        const QByteArray hash = contentHash(body);
        const auto recorded = state.resources().find(name);
        const auto remote = listing.find(name);
        const bool known = recorded != state.resources().end();
        if (!known && remote == listing.end())
            return create(name, body, hash);
        if (!known)
            return adoptOrConflict(name, body, hash);
        if (remote == listing.end())
            return conflict(name); // removed on the server by someone else
        if (remote->second != recorded->second.etag)
            return adoptOrConflict(name, body, hash); // perhaps a change sent and not recorded
        // Here the server still holds what was recorded, so only a new hash calls for a request.
        // An unchanged resource is neither counted nor reported as progress.
        if (recorded->second.contentHash != hash)
            replace(name, body, hash, recorded->second.etag);
    }

    void removeGone(const DesiredResources& desired) {
        // Collected first because remove changes the state that this loop walks through. Only
        // recorded names are considered, so resources that others added to the calendar stay.
        std::map<QString, SentResource> gone;
        for (const auto& [name, sent] : state.resources())
            if (!desired.contains(name))
                gone.emplace(name, sent);
        for (const auto& [name, sent] : gone)
            guarded([&] { remove(name, sent); });
    }

    // Runs one step; a conflict is reported and the push goes on, any other failure ends it.
    template <typename Step> void guarded(Step step) {
        try {
            step();
        } catch (const SyncError& error) {
            if (error.failure().kind != SyncFailureKind::Conflict)
                throw;
            report.failures.append(error.failure());
        }
    }

    PushReport report;

private:
    void create(const QString& name, const QByteArray& body, const QByteArray& hash) {
        // Stays empty only after a conflict; the contents are then compared outside the catch
        // block.
        std::optional<QByteArray> etag;
        try {
            etag = client.create(calendar, name, body);
        } catch (const SyncError& error) {
            // Put there since the listing was made: by someone else, or by an earlier push.
            if (error.failure().kind != SyncFailureKind::Conflict)
                throw;
        }
        if (!etag)
            return adoptOrConflict(name, body, hash);
        recorded(name, {*etag, hash}, report.created);
    }

    void replace(const QString& name, const QByteArray& body, const QByteArray& hash,
                 const QByteArray& etag) {
        // The request runs before recorded is entered, so when it throws, state and count stay as
        // they were.
        recorded(name, {client.replace(calendar, name, body, etag), hash}, report.changed);
    }

    void remove(const QString& name, const SentResource& sent) {
        const auto remote = listing.find(name);
        // A resource missing from the listing needs no request: it is forgotten and reported as
        // progress, but not counted as removed.
        if (remote != listing.end()) {
            // The entry stays in the state, so the name is considered again by the next push.
            if (remote->second != sent.etag)
                return conflict(name);
            client.remove(calendar, name, sent.etag);
            ++report.removed;
        }
        state.forget(name);
        step();
    }

    // What is on the server under the name is taken as sent when it says what would be sent.
    void adoptOrConflict(const QString& name, const QByteArray& body, const QByteArray& hash) {
        const FetchedResource onServer = client.fetch(calendar, name);
        if (!sameCalendarData(onServer.body, body))
            return conflict(name);
        // Pairs the server's ETag with the hash of the desired body, not of the server's text,
        // which may be folded differently. The next push then finds both unchanged and sends
        // nothing.
        recorded(name, {onServer.etag, hash}, report.adopted);
    }

    void conflict(const QString& name) { throw SyncError({SyncFailureKind::Conflict, name}); }

    void recorded(const QString& name, const SentResource& sent, int& count) {
        // Recorded before the callback runs, so progress never tells of a step that the state
        // lacks.
        state.record(name, sent);
        ++count;
        step();
    }

    void step() {
        if (progress)
            progress(report);
    }

    CalDavClient& client;
    // Like client and progress, this refers to an argument of PushEngine::push, so a Push must not
    // outlive that call.
    const QUrl& calendar;
    SyncState state;
    const PushEngine::Progress& progress;
    RemoteListing listing;
};

} // namespace

PushEngine::PushEngine(CalDavClient& davClient, std::filesystem::path folder)
    : client(davClient), stateFolder(std::move(folder)) {}

PushReport PushEngine::push(const QUrl& calendar, const DesiredResources& desired,
                            const Progress& progress) {
    // Lives outside the try block so that the counts and conflicts gathered before a failure can
    // still be returned. If the listing itself fails, it stays empty and the report holds just
    // that failure.
    std::optional<Push> push;
    try {
        push.emplace(client, calendar, SyncState::load(stateFolder, calendar), progress);
        for (const auto& [name, body] : desired)
            push->guarded([&] { push->bringUp(name, body); });
        // Skipped when a failure other than a conflict ended the loop above.
        push->removeGone(desired);
    } catch (const SyncError& error) {
        PushReport report = push ? push->report : PushReport{};
        report.failures.append(error.failure());
        return report;
    }
    return push->report;
}
