#pragma once

#include <QDir>
#include <QWidget>
#include <importer/json_transfer.h>
#include <memory>
#include <optional>
#include <platform/opened_handshake.h>
#include <platform/recent_folder.h>
#include <store/dates.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <vector>

class Dialogs;
namespace Ui {
class ImportWindow;
}

// The import/export window: a stored schedule out to a calendar file or a transfer file, a
// transfer file in as a new schedule, and the production calendar years that the user adds. Started
// by the viewer, which reloads its list once the launch handshake shows that this window has
// closed. The calendar module is loaded from the program folder at the first calendar export.
class ImportWindow : public QWidget {
    Q_OBJECT
public:
    ImportWindow(Dialogs& dialogs, TodayFunction today, SettingsFile settings, QDir storeDirectory,
                 QString programFolder, QWidget* parent = nullptr);
    ~ImportWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyLook();
    void connectHandlers();

    void formCreate();
    void loadScheduleList(int selectSlot);
    void scheduleChosen(int row);
    void showModes();
    void exportCalendarClick();
    void exportFileClick();
    void importFileClick();
    void productionCalendarClick();
    void importFile(const QString& path);
    void storeImported(const TransferSchedule& imported);
    std::optional<ScheduleEntry> storedCopyOf(const TransferSchedule& imported) const;
    bool holdsCopyOf(const ScheduleEntry& entry, const TransferSchedule& imported) const;
    DayChanges chosenChanges() const;
    ScheduleHours chosenHours() const;

    ShowMessage showMessage();
    QString suggestedFileName(const QString& suffix) const;
    QString askSaveFileName(const QString& caption, const QString& filter, const QString& suffix);

    std::unique_ptr<Ui::ImportWindow> ui;
    Dialogs& dialogs;
    TodayFunction today;
    SettingsFile settings;
    OpenedHandshake openedHandshake{dialogs, settings};
    ScheduleStore store;
    QString programFolder;
    std::vector<ScheduleEntry> entries;
    // The selected schedule, once its file has been read.
    std::optional<rasprec> chosen;
    // Where the next file dialog starts, save and open alike.
    RecentFolder fileFolder;
};
