/*
 * Pushes sets of calendar events through PushEngine to the live http test server and checks both
 * the report and what the server holds afterwards. Events built by events() go through push(),
 * which gives each push a new engine on the fixture's client and state folder, so a later push
 * knows of an earlier one through the saved state and the server. The order of pushes within a
 * test therefore matters. Between pushes, or from the progress callback, tests change the server
 * behind the engine's back or stop it, then compare listings and bodies.
 */
#include "sync_fixture.h"

#include <QFile>
#include <sync/calendar_data.h>
#include <sync/sync_state.h>

namespace {

const QDate kFirstDay(2027, 1, 11);

// n events on the days from kFirstDay, named "<uid>.ics".
DesiredResources events(int count, const QString& summary = QStringLiteral("в день")) {
    DesiredResources desired;
    for (int index = 0; index < count; ++index) {
        const QString uid = QStringLiteral("smenograd-test-%1").arg(index);
        // The name and the day follow from the index alone, so events(4) holds the same first
        // three events as events(3). Index 2 gives smenograd-test-2.ics on 2027-01-13.
        desired[uid + QStringLiteral(".ics")] = eventData(uid, summary, kFirstDay.addDays(index));
    }
    return desired;
}

class PushTest : public SyncTest {
protected:
    PushReport push(const DesiredResources& desired, const PushEngine::Progress& progress = {}) {
        // The engine lives for this one call; what the next push remembers has to come from the
        // state folder.
        return PushEngine(client, stateFolder()).push(calendar.url, desired, progress);
    }

    // The calendar holds exactly the desired resources, each with what was sent.
    void expectServerHolds(const DesiredResources& desired) {
        const RemoteListing listing = client.listResources(calendar.url);
        // Equal sizes together with each desired name being found rule out extra resources on the
        // server. A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(listing.size(), desired.size());
        for (const auto& [name, body] : desired) {
            ASSERT_TRUE(listing.contains(name)) << name.toStdString();
            EXPECT_TRUE(sameCalendarData(client.fetch(calendar.url, name).body, body))
                << name.toStdString();
        }
    }

    // Another client that changes a resource behind the push's back.
    void changeOnServerBySomeoneElse(const QString& name) {
        // A client of its own, and no SyncState touched, so the server's copy moves on while the
        // push's saved state still describes the old one.
        CalDavClient other(account());
        const FetchedResource fetched = other.fetch(calendar.url, name);
        QByteArray changed = fetched.body;
        // The event has one SUMMARY line, so "SUMMARY:в день" becomes "SUMMARY:с телефона в день",
        // and the marker can be looked for later.
        changed.replace("SUMMARY:", "SUMMARY:с телефона ");
        other.replace(calendar.url, name, changed, fetched.etag);
    }

    // Initialised after the base class, whose client makes the calendar. Each test has a fixture
    // object of its own and so starts with a new calendar.
    CalendarInfo calendar = newCalendar();
};

TEST_F(PushTest, AFirstPushIsReadBackByTheServerAndASecondReader) {
    const DesiredResources desired = events(3);
    const PushReport report = push(desired);
    EXPECT_TRUE(report.succeeded()) << report.failures.value(0).message().toStdString();
    EXPECT_EQ(report.created, 3);
    expectServerHolds(desired);
    EXPECT_EQ(readBack(calendar.url),
              (QStringList{QStringLiteral("smenograd-test-0\tв день\t2027-01-11"),
                           QStringLiteral("smenograd-test-1\tв день\t2027-01-12"),
                           QStringLiteral("smenograd-test-2\tв день\t2027-01-13")}));

    const RemoteListing before = client.listResources(calendar.url);
    const PushReport again = push(desired);
    EXPECT_TRUE(again.succeeded());
    EXPECT_EQ(again.created + again.changed + again.removed + again.adopted, 0);
    // The listing gives each name a value that differs once the resource is changed, so equal
    // listings show that the second push rewrote nothing.
    EXPECT_EQ(client.listResources(calendar.url), before);
}

TEST_F(PushTest, TheStateLivesInTheUsersStateFolder) {
    const auto folder = defaultStateFolder();
    // XDG_STATE_HOME is the suite's temporary folder, set before the tests start.
    EXPECT_EQ(folder, std::filesystem::path(qgetenv("XDG_STATE_HOME").toStdString()) / "smenograd");
    ASSERT_TRUE(PushEngine(client, folder).push(calendar.url, events(1)).succeeded());
    EXPECT_EQ(SyncState::load(folder, calendar.url).resources().size(), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        QFile file(QFile::decodeName(entry.path().c_str()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each file in the folder is read whole, so the password must not turn up in a file beside
        // the state either.
        EXPECT_FALSE(file.readAll().contains(test_servers::password().toUtf8()));
    }
    // State is looked up by calendar URL: another calendar finds nothing of the first one's in the
    // same folder.
    EXPECT_TRUE(SyncState::load(folder, newCalendar().url).resources().empty());
}

TEST_F(PushTest, AChangeSendsOnePutAndARemovalOneDelete) {
    DesiredResources desired = events(4);
    ASSERT_TRUE(push(desired).succeeded());
    const RemoteListing before = client.listResources(calendar.url);

    const QString changed = QStringLiteral("smenograd-test-1.ics");
    desired[changed] = eventData(QStringLiteral("smenograd-test-1"), QStringLiteral("в ночь"),
                                 kFirstDay.addDays(1));
    PushReport report = push(desired);
    EXPECT_TRUE(report.succeeded());
    EXPECT_EQ(report.changed, 1);
    EXPECT_EQ(report.created + report.removed + report.adopted, 0);
    expectServerHolds(desired);
    RemoteListing after = client.listResources(calendar.url);
    EXPECT_NE(after[changed], before.at(changed));
    // Putting the old value back for the changed name lets one comparison show that the other
    // three resources kept theirs and that no name came or went.
    after[changed] = before.at(changed);
    EXPECT_EQ(after, before);

    // A removal is asked for by leaving the name out of the desired set; the engine knows from its
    // state that it once sent it.
    desired.erase(QStringLiteral("smenograd-test-3.ics"));
    report = push(desired);
    EXPECT_TRUE(report.succeeded());
    EXPECT_EQ(report.removed, 1);
    EXPECT_EQ(report.created + report.changed + report.adopted, 0);
    expectServerHolds(desired);
}

TEST_F(PushTest, WhatSomeoneElseChangedOnTheServerIsAConflictAndStaysTheirs) {
    DesiredResources desired = events(4);
    ASSERT_TRUE(push(desired).succeeded());
    // Theirs changed and ours changed, theirs changed and ours gone, theirs changed only.
    for (const char* name :
         {"smenograd-test-0.ics", "smenograd-test-1.ics", "smenograd-test-2.ics"})
        changeOnServerBySomeoneElse(QString::fromLatin1(name));
    // Taken after the other client's changes and before the push, so it is the yardstick for what
    // must stay as it is.
    const RemoteListing theirs = client.listResources(calendar.url);
    desired[QStringLiteral("smenograd-test-0.ics")] =
        eventData(QStringLiteral("smenograd-test-0"), QStringLiteral("в ночь"), kFirstDay);
    desired.erase(QStringLiteral("smenograd-test-1.ics"));
    // The control case: ours changed and theirs did not, so this one must go through even though
    // the same push meets three conflicts.
    desired[QStringLiteral("smenograd-test-3.ics")] = eventData(
        QStringLiteral("smenograd-test-3"), QStringLiteral("в ночь"), kFirstDay.addDays(3));

    const PushReport report = push(desired);
    EXPECT_EQ(report.changed, 1); // test-3, which nobody else touched
    // test-1 is gone from the desired set, but its server copy was changed by someone else, so it
    // is reported and not deleted.
    EXPECT_EQ(report.removed, 0);
    QStringList conflicts;
    for (const SyncFailure& failure : report.failures) {
        EXPECT_EQ(failure.kind, SyncFailureKind::Conflict);
        EXPECT_TRUE(failure.message().contains(failure.detail));
        conflicts.append(failure.detail);
    }
    // Sorted because the order in which conflicts are reported is not part of what is checked.
    conflicts.sort();
    EXPECT_EQ(conflicts, (QStringList{QStringLiteral("smenograd-test-0.ics"),
                                      QStringLiteral("smenograd-test-1.ics"),
                                      QStringLiteral("smenograd-test-2.ics")}));
    // Not const, since operator[] is used on it. A name that had vanished would give an empty
    // value there and fail the comparison.
    RemoteListing after = client.listResources(calendar.url);
    for (const char* name :
         {"smenograd-test-0.ics", "smenograd-test-1.ics", "smenograd-test-2.ics"})
        EXPECT_EQ(after[QString::fromLatin1(name)], theirs.at(QString::fromLatin1(name))) << name;
}

TEST_F(PushTest, AChangeOnTheServerDuringAPushIsAConflictToo) {
    DesiredResources desired = events(2);
    ASSERT_TRUE(push(desired).succeeded());
    for (auto& [name, body] : desired)
        body.replace("SUMMARY:в день", "SUMMARY:в ночь");
    const QString changedMeanwhile = QStringLiteral("smenograd-test-1.ics");
    // After the listing and the first PUT, before the second.
    const PushReport report = push(desired, [&](const PushReport& sofar) {
        // Relies on test-0 being sent first: at a count of 1 it is done and test-1 still waits,
        // listed with a value that the other client now makes stale.
        if (sofar.changed == 1)
            changeOnServerBySomeoneElse(changedMeanwhile);
    });
    EXPECT_EQ(report.changed, 1);
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_EQ(report.failures[0], (SyncFailure{SyncFailureKind::Conflict, changedMeanwhile}));
    // The phone's text is still there, so the second PUT did not overwrite it.
    EXPECT_TRUE(client.fetch(calendar.url, changedMeanwhile).body.contains("с телефона"));
}

TEST_F(PushTest, AResourceSentButNotRecordedIsAdoptedNotSentTwice) {
    const DesiredResources desired = events(3);
    // As a push cut off between the server's answer and the state's write leaves it.
    const QString sent = QStringLiteral("smenograd-test-1.ics");
    // Created through the client directly, so the server has the event and the state folder has no
    // record of it.
    client.create(calendar.url, sent, desired.at(sent));
    // And one of that name that says something else, which is not ours to overwrite.
    const QString foreign = QStringLiteral("smenograd-test-2.ics");
    // Same UID as our event, but another summary and the 11th instead of the 13th, so the bodies
    // do not count as the same calendar data.
    const QByteArray foreignBody =
        eventData(QStringLiteral("smenograd-test-2"), QStringLiteral("чужое"), kFirstDay);
    client.create(calendar.url, foreign, foreignBody);

    const PushReport report = push(desired);
    // Three events, three outcomes: test-1 is found equal and adopted, test-0 is missing and
    // created, test-2 differs and is a conflict.
    EXPECT_EQ(report.adopted, 1);
    EXPECT_EQ(report.created, 1);
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_EQ(report.failures[0], (SyncFailure{SyncFailureKind::Conflict, foreign}));
    EXPECT_TRUE(sameCalendarData(client.fetch(calendar.url, foreign).body, foreignBody));
    EXPECT_EQ(client.listResources(calendar.url).size(), 3u);
}

TEST_F(PushTest, AServerStoppedHalfWayLosesNothingAndTheNextPushMakesNoDuplicates) {
    const DesiredResources desired = events(6);
    int steps = 0;
    const PushReport cut = push(desired, [&](const PushReport&) {
        // Stops the server after the second event is reported, so the third is the first one to
        // fail.
        if (++steps == 2)
            test_servers::halt(QStringLiteral("http"));
    });
    // Restarted before the assertions, as a failed ASSERT would return and leave the server down
    // for the tests that follow.
    test_servers::restart(QStringLiteral("http"));
    EXPECT_EQ(cut.created, 2);
    // Four events were left but one failure is reported: the push gives up at an unreachable
    // server and does not try the rest.
    ASSERT_EQ(cut.failures.size(), 1);
    EXPECT_EQ(cut.failures[0].kind, SyncFailureKind::ServerUnreachable);

    const PushReport finished = push(desired);
    EXPECT_TRUE(finished.succeeded()) << finished.failures.value(0).message().toStdString();
    // 6 events less the 2 recorded before the halt. Had those not been recorded, they would be
    // counted as adopted.
    EXPECT_EQ(finished.created, 4);
    EXPECT_EQ(finished.adopted, 0); // each step was recorded as it was taken
    expectServerHolds(desired);
    EXPECT_EQ(readBack(calendar.url).size(), 6);
    const PushReport idle = push(desired);
    EXPECT_EQ(idle.created + idle.changed + idle.removed + idle.adopted, 0);
}

} // namespace
