/*
 * Checks which reminders a run sends, with the real store, settings and D-Bus calls, at moments
 * the tests choose. The fixture gives each test its own folder and bus; a test adds schedules,
 * writes reminder settings, starts a NotificationListener and calls runAt for one or more moments.
 * The outcome's counts and failures are then compared with what the listener printed. The last
 * test starts the installed program instead, so its files must lie where the XDG variables point.
 */
#include "private_bus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <ctime>
#include <gtest/gtest.h>
#include <platform/qt_text.h>
#include <reminder/reminder_run.h>
#include <store/reminders.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <support/application_environment.h>
#include <support/local_zone.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <support/test_files.h>

namespace {

// A namespace-scope initialiser, so the call is made during static initialisation, before any test
// runs.
const auto* const application = addApplicationEnvironment<QCoreApplication>("reminder_test");

// Qt keeps connections by name for the whole process. TearDown drops this one so that the next
// test, using the same name, connects to its own new bus and not to the old one.
const QString kConnectionName = QStringLiteral("reminder_test");

TDateTime january(int day) {
    return EncodeDate(2027, 1, day);
}

// A day-night-rest-rest rota from 1 January 2027 with its working times, as the viewer keeps it.
struct Rota {
    // The cycle is four days long: 1 January is a day shift, 2 January a night shift, 3 and 4
    // January are free, and 5 January is a day shift again.
    rasprec schedule = makeSchedule(
        january(1), {1, 2, 3, 4}, {{"в день", 1}, {"в ночь", 2}, {"отсыпной", 3}, {"выходной", 4}});
    // Entry 0 holds the hours of mode 1 and entry 1 those of mode 2, in minutes from midnight. The
    // night shift runs from 1200 to 480; an end below the start means it ends the next morning.
    // Modes 3 and 4 get no hours.
    ScheduleHours hours = [] {
        ScheduleHours made;
        made.modes[0] = WorkingTime{8 * 60, 20 * 60, 60};
        made.modes[1] = WorkingTime{20 * 60, 8 * 60, 60};
        return made;
    }();
};

// A store, settings and a folder for what was sent, each in the test's folder, on a bus of the
// test's own with the stand-in notification daemon on it.
class ReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Only the data folder is made here. The state folder is left out because a test takes its
        // absence as proof that a run wrote nothing.
        ASSERT_TRUE(QDir().mkpath(path("data/smenograd")));
    }
    void TearDown() override { QDBusConnection::disconnectFromBus(kConnectionName); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // These paths must match the ones the installed program works out when XDG_CONFIG_HOME,
    // XDG_DATA_HOME and XDG_STATE_HOME name the folders config, data and state.
    ReminderPlaces places() const {
        return {Settings::filePathFor(QFile::encodeName(path("config")).constData(), nullptr),
                toStdPath(path("data/smenograd")),
                toStdPath(path("state/smenograd/reminders.conf"))};
    }
    SettingsFile settings() const { return SettingsFile(places().settingsFile); }
    ScheduleStore store() const { return ScheduleStore(places().storeFolder); }
    // A failed ASSERT returns from this helper only; the calling test goes on without the
    // schedule.
    void addSchedule(const std::string& name, const rasprec& schedule,
                     const ScheduleHours& hours) const {
        ASSERT_TRUE(store().AddSchedule(
            name, schedule, [](const std::string&) {}, {}, hours));
    }
    // Each call makes a new notifier, so nothing is carried from run to run inside it. The
    // notifier gets a function and not a connection: the bus is reached only when that function is
    // called, which the test for switched-off reminders relies on. Hour 19 with minute 1 becomes
    // minute 1141 of the day.
    ReminderOutcome runAt(TDateTime day, int hour, int minute = 0) {
        DesktopNotifier notifier([this] { return bus.connect(kConnectionName); });
        return runReminders(places(), localInstant(day, hour * 60 + minute), notifier);
    }
    static std::filesystem::path toStdPath(const QString& path) {
        return std::filesystem::path(QFile::encodeName(path).toStdString());
    }
    static QStringList summaries(const QList<QJsonObject>& shown) {
        QStringList texts;
        for (const QJsonObject& one : shown)
            texts << one.value(QStringLiteral("summary")).toString();
        return texts;
    }

    QTemporaryDir dir;
    const ScopedLocalZone zone{"Europe/Moscow"};
    // TearDown runs before the members are destroyed, so the connection is dropped while its
    // daemon is still running.
    PrivateBus bus;
};

// The evening before a night shift: one notification with the program's name, the day's words
// and the schedule's name, which stays until closed; the next minute's run sends nothing, and the
// store's files stay as they were.
TEST_F(ReminderTest, SendsWhatIsDueOnceAndReadsTheStoreOnly) {
    const Rota rota;
    addSchedule("Бригада 1", rota.schedule, rota.hours);
    writeReminderSettings(settings(),
                          {.enabled = true, .eveningMinute = 19 * 60, .hoursBefore = 2});
    const QByteArray storeBefore = readFileBytesIfAny(path("data/smenograd/rasp1.skd")) +
                                   readFileBytesIfAny(path("data/smenograd/rasps.skd"));
    NotificationListener listener(bus.address());

    // On 1 January at 19:00 the coming day is 2 January, the night shift, hence "Завтра" with
    // 20:00–08:00.
    const ReminderOutcome evening = runAt(january(1), 19);
    EXPECT_EQ(evening.failures, QStringList());
    EXPECT_EQ(evening.sent, 1);
    const QList<QJsonObject> shown = listener.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].value(QStringLiteral("app")).toString(), QStringLiteral("Сменоград"));
    EXPECT_EQ(shown[0].value(QStringLiteral("summary")).toString(),
              QStringLiteral("Завтра: в ночь, 20:00–08:00"));
    EXPECT_EQ(shown[0].value(QStringLiteral("body")).toString(), QStringLiteral("Бригада 1"));
    // A missing or non-numeric value reads as -1 and fails here, instead of passing for 0, which
    // in the notification protocol means the notification never expires.
    EXPECT_EQ(shown[0].value(QStringLiteral("expire")).toInt(-1), 0);

    // One run comes a minute later and one at the end of the same evening, while the shift is
    // still tomorrow's; neither may repeat the reminder.
    EXPECT_EQ(runAt(january(1), 19, 1).sent, 0);
    EXPECT_EQ(runAt(january(1), 23, 59).sent, 0);
    EXPECT_TRUE(listener.shown().isEmpty()) << "nothing twice";
    EXPECT_EQ(readFileBytesIfAny(path("data/smenograd/rasp1.skd")) +
                  readFileBytesIfAny(path("data/smenograd/rasps.skd")),
              storeBefore);
    EXPECT_TRUE(QFile::exists(path("state/smenograd/reminders.conf")));
}

// Off, a run reads no schedule, writes nothing and reaches no bus.
TEST_F(ReminderTest, OffSendsAndWritesNothing) {
    const Rota rota;
    addSchedule("Бригада 1", rota.schedule, rota.hours);
    // The enabled field is not set, so the test also holds the default to "off". The other fields
    // are the ones that make 19:00 send a reminder in the first test.
    ReminderSettings off{.eveningMinute = 19 * 60, .hoursBefore = 2};
    writeReminderSettings(settings(), off);
    NotificationListener listener(bus.address());
    for (const int hour : {19, 20, 23}) {
        const ReminderOutcome outcome = runAt(january(1), hour);
        EXPECT_EQ(outcome.sent, 0);
        EXPECT_EQ(outcome.failures, QStringList());
    }
    EXPECT_TRUE(listener.shown().isEmpty());
    EXPECT_FALSE(QDir(path("state")).exists());
    // Constructing QDBusConnection from a name only looks up an existing connection and opens
    // none, so this shows that no run called the function given to the notifier.
    EXPECT_FALSE(QDBusConnection(kConnectionName).isConnected());
}

// Asleep from before the evening until the morning of the night shift's day, then again until
// the night shift is near: only the reminder still to come, the day's.
TEST_F(ReminderTest, AfterAMissedRunOnlyWhatIsStillRelevant) {
    const Rota rota;
    addSchedule("Бригада 1", rota.schedule, rota.hours);
    writeReminderSettings(settings(),
                          {.enabled = true, .eveningMinute = 19 * 60, .hoursBefore = 2});
    NotificationListener listener(bus.address());
    EXPECT_EQ(runAt(january(1), 18).sent, 0);
    // The night shift starts at 20:00, so the reminder two hours before fell due at 18:00 and
    // still holds at 18:30. The one for the evening before, due at 19:00 on 1 January, is out of
    // date by now and must not be sent as well.
    EXPECT_EQ(runAt(january(2), 18, 30).sent, 1);
    EXPECT_EQ(summaries(listener.shown()),
              QStringList{QStringLiteral("Сегодня: в ночь, 20:00–08:00")});
    // At 19:00 the evening reminder would speak of 3 January, which is a day off, and today's
    // shift has already been told.
    EXPECT_EQ(runAt(january(2), 19).sent, 0);
}

// The viewer's selection by default; the schedules picked, whichever the viewer shows, else.
TEST_F(ReminderTest, RemindsOfThePickedSchedulesOrTheSelectedOne) {
    const Rota rota;
    addSchedule("Бригада 1", rota.schedule, rota.hours);
    // This rota starts a day later, so 2 January is its day shift while the other two schedules
    // have the night shift. The text therefore shows which schedule was used.
    addSchedule("Бригада 2",
                makeSchedule(january(2), {1, 2, 3, 4},
                             {{"в день", 1}, {"в ночь", 2}, {"отсыпной", 3}, {"выходной", 4}}),
                rota.hours);
    addSchedule("Бригада 3", rota.schedule, rota.hours);
    NotificationListener listener(bus.address());
    // The selection counts from 0, so 1 is "Бригада 2".
    settings().saveSelection(1);
    writeReminderSettings(settings(),
                          {.enabled = true, .eveningMinute = 19 * 60, .hoursBefore = 2});
    EXPECT_EQ(runAt(january(1), 19).sent, 1);
    QList<QJsonObject> shown = listener.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].value(QStringLiteral("body")).toString(), QStringLiteral("Бригада 2"));
    EXPECT_EQ(shown[0].value(QStringLiteral("summary")).toString(),
              QStringLiteral("Завтра: в день, 08:00–20:00"));

    // Bit 0 stands for the first schedule and bit 2 for the third; bit 1 is clear, so the selected
    // "Бригада 2" is left out.
    writeReminderSettings(
        settings(),
        {.enabled = true, .eveningMinute = 19 * 60, .hoursBefore = 2, .slotMask = 0b101});
    // The reminder sent at 19:00 was for another schedule, so it does not hold these two back a
    // minute later.
    EXPECT_EQ(runAt(january(1), 19, 1).sent, 2);
    QStringList bodies;
    for (const QJsonObject& one : listener.shown())
        bodies << one.value(QStringLiteral("body")).toString();
    EXPECT_EQ(bodies, (QStringList{QStringLiteral("Бригада 1"), QStringLiteral("Бригада 3")}));
}

// With no notification service on the bus the reminder is not lost: the next run gives it while
// it is still relevant.
TEST_F(ReminderTest, ReminderThatCouldNotBeShownComesWithTheNextRun) {
    const Rota rota;
    addSchedule("Бригада 1", rota.schedule, rota.hours);
    writeReminderSettings(settings(),
                          {.enabled = true, .eveningMinute = 19 * 60, .hoursBefore = 2});
    // The bus is running but nobody owns the notification name yet, so the reminder is due and the
    // call fails. The run must report that and not record the reminder as sent.
    const ReminderOutcome alone = runAt(january(1), 19);
    EXPECT_EQ(alone.sent, 0);
    ASSERT_EQ(alone.failures.size(), 1);
    EXPECT_TRUE(alone.failures[0].startsWith(QStringLiteral("служба уведомлений недоступна")))
        << alone.failures[0].toStdString();
    NotificationListener listener(bus.address());
    EXPECT_EQ(runAt(january(1), 19, 1).sent, 1);
    EXPECT_EQ(summaries(listener.shown()),
              QStringList{QStringLiteral("Завтра: в ночь, 20:00–08:00")});
}

// The installed program, as the timer starts it, on the real clock: a shift that starts in half an
// hour, reminded of an hour before, is told once; turned off, nothing.
TEST_F(ReminderTest, TheProgramSendsOnceAndNothingWhenOff) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The remainder keeps the start within one day: at 23:45 the sum is 1425 + 30 = 1455, which
    // becomes 15, or 00:15.
    const int start = (local.tm_hour * 60 + local.tm_min + 30) % (24 * 60);
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{start, (start + 60) % (24 * 60), 0};
    // The cycle is one day long, so it makes no difference which day of it today falls on.
    addSchedule("Бригада 1", makeSchedule(january(1), {1}, {{"дежурство", 1}}), hours);
    // Without an evening minute only the reminder an hour before the start is left, so the time of
    // day the test runs at cannot add a second one.
    writeReminderSettings(settings(),
                          {.enabled = false, .eveningMinute = std::nullopt, .hoursBefore = 1});
    NotificationListener listener(bus.address());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path("state"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    // The start was worked out in the fixture's zone, so the program must read its clock in the
    // same one.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Moscow"));
    const auto runProgram = [&environment] {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(
            qEnvironmentVariable("SMENOGRAD_BIN_DIR") + QStringLiteral("/smenograd-remind"), {});
        EXPECT_TRUE(program.waitForFinished());
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    };
    runProgram();
    EXPECT_TRUE(listener.shown().isEmpty()) << "off";
    writeReminderSettings(settings(),
                          {.enabled = true, .eveningMinute = std::nullopt, .hoursBefore = 1});
    // These are two separate processes, so only what the first leaves outside its memory can keep
    // the second from sending again.
    runProgram();
    runProgram();
    const QList<QJsonObject> shown = listener.shown();
    ASSERT_EQ(shown.size(), 1);
    // Only the end is compared: a test running after 23:30 has its shift start tomorrow, and the
    // first word may then differ.
    EXPECT_TRUE(shown[0]
                    .value(QStringLiteral("summary"))
                    .toString()
                    .endsWith(toQString(": дежурство, " + spanText(*hours.modes[0]))))
        << shown[0].value(QStringLiteral("summary")).toString().toStdString();
}

} // namespace
