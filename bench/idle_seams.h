/*
 * Lets a benchmark drive the programs' windows with nobody at the screen and without reaching the
 * user's desktop or data. Dialogs return at once as if cancelled, and what they said gathers in
 * one list, which a benchmark can clear before a timed step and read after it. Requests to start
 * programs or open addresses do nothing. The schedule and settings live under one temporary
 * folder, whose owner must outlast the windows that use its paths.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <platform/dialogs.h>
#include <platform/qt_text.h>
#include <platform/shell.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <string_view>
#include <vector>

// The seams of the benchmarks that click through the programs' windows.

// A dialog during a step means the step failed; the benchmark reports it instead of a time.
class RecordingDialogs : public Dialogs {
public:
    void message(QWidget*, const QString& text) override { shown << text; }
    void error(QWidget*, const QString& text) override { shown << text; }
    // The refusal comes back at once, so a question cannot hold up a run, and its text stays in
    // the list to show that it was asked.
    bool confirm(QWidget*, const QString& text) override {
        shown << text;
        return false;
    }
    // The pickers return an empty choice and add nothing to the list, unlike messages, questions
    // and typed prompts.
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString folderName(QWidget*, const QString&, const QString&) override { return {}; }
    // Only the title is kept, which is enough to tell which prompt appeared.
    std::optional<QString> askText(QWidget*, const QString& title, const QString&,
                                   const QString&) override {
        shown << title;
        return std::nullopt;
    }
    std::optional<int> askNumber(QWidget*, const QString& title, const QString&, int, int,
                                 int) override {
        shown << title;
        return std::nullopt;
    }
    std::optional<DateRangeChoice> chooseDateRange(QWidget*, const DateRangeRequest&) override {
        return std::nullopt;
    }
    std::optional<WorkingTimeChoice> chooseWorkingTime(QWidget*,
                                                       const WorkingTimeRequest&) override {
        return std::nullopt;
    }
    std::optional<std::vector<BrigadeChoice>> chooseBrigades(QWidget*,
                                                             const BrigadesRequest&) override {
        return std::nullopt;
    }
    std::optional<ReminderSettings> chooseReminders(QWidget*, const RemindersRequest&) override {
        return std::nullopt;
    }
    std::optional<std::size_t> chooseMenuItem(QWidget*, QPoint,
                                              const std::vector<MenuItem>&) override {
        return std::nullopt;
    }
    void print(QWidget*, const PrintJob&) override {}

    // Grows until the caller clears it. An entry is not always a failure: saving in the editor is
    // expected to leave exactly one.
    QStringList shown;
};

class IdleShell : public Shell {
public:
    void startDetached(const QString&, const QStringList&) override {}
    void openUrl(const QString&) override {}
};

// A store of one schedule, and settings of its own, so that the user's are never touched.
class OneScheduleStore {
public:
    OneScheduleStore(std::string_view name, const rasprec& schedule, const DayChanges& changes,
                     const ScheduleHours& hours = {}) {
        // The folder is made before the store is opened on it. The store object lasts for this one
        // statement; the windows are later given only its path.
        QDir(root.path()).mkdir(QStringLiteral("store"));
        ScheduleStore(toPath(storePath()))
            .AddSchedule(
                name, schedule, [](const std::string&) {}, changes, hours);
    }
    QString storePath() const { return root.filePath(QStringLiteral("store")); }
    // Each call makes a new object for the same place under the temporary folder. The encoded name
    // is a temporary that lives until the end of the full expression, so its pointer is valid
    // throughout the call.
    SettingsFile settings() const {
        return SettingsFile(Settings::filePathFor(
            QFile::encodeName(root.filePath(QStringLiteral("settings"))).constData(), nullptr));
    }

private:
    // Deletes the folder and its contents when this object is destroyed.
    QTemporaryDir root;
};
