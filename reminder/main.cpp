/*
 * Runs one pass of reminders and exits. The environment gives the store and state folders and the
 * settings path; runReminders does the work, and its failures go to stderr. The exit code is 0
 * only when there were none.
 */
#include "reminder_run.h"

#include <QCoreApplication>
#include <cstdio>
#include <ctime>
#include <optional>
#include <store/settings.h>
#include <store/user_folders.h>

namespace {

const QString kNoHomeMessage = QStringLiteral("не найдена домашняя папка: нет переменной HOME");
constexpr std::string_view kSentFileName = "reminders.conf";

void tell(const QString& failure) {
    // The temporary byte array lives until the call ends, so the pointer stays valid.
    std::fprintf(stderr, "smenograd-remind: %s\n", failure.toUtf8().constData());
}

} // namespace

// Run by the user's timer: sends the reminders that are due now, then ends.
int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    const UserPlaces places = userPlacesFromEnvironment();
    const std::optional<std::filesystem::path> store = dataFolderOf(places);
    const std::optional<std::filesystem::path> state = stateFolderOf(places);
    if (!store || !state) {
        tell(kNoHomeMessage);
        return 1;
    }
    // Passes the function itself, so the bus is not reached yet.
    DesktopNotifier notifier(&QDBusConnection::sessionBus);
    const ReminderOutcome outcome =
        runReminders({Settings::filePathFromEnvironment(), *store, *state / kSentFileName},
                     std::time(nullptr), notifier);
    for (const QString& failure : outcome.failures)
        tell(failure);
    return outcome.failures.isEmpty() ? 0 : 1;
}
