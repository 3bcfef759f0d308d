#pragma once

#include <QDir>
#include <QString>
#include <QWidget>
#include <array>
#include <platform/dialogs.h>
#include <platform/shell.h>
#include <store/dates.h>
#include <store/schedule_store.h>

class DropDownList;
class LinkLabel;
class PictureBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

// One item of the schedule list: its name, its schedule file and its index slot.
using ofcombobox = ScheduleEntry;

// The main window: the schedule list, the month and year being viewed and the calendar.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The store lives in storeDirectory; the companion programs are looked up in
    // companionDirectory.
    TForm1(Dialogs& dialogs, Shell& shell, TodayFunction today, QDir storeDirectory,
           QString companionDirectory, QWidget* parent = nullptr);

    // Run once, when the splash window hands over.
    void FormActivate();
    void LoadScheduleList();

    const std::array<ofcombobox, kSlotCount>& scheduleTable() const { return ScheduleTable; }
    bool needsRefresh() const { return NeedsRefresh; }
    bool noSchedules() const { return NoSchedules; }

Q_SIGNALS:
    // The window has closed and stored its selection: the program is to end.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createScheduleGroup();
    void createTimeGroup();
    void createCalendarGroup();
    void createWindowControls();
    void arrangeTabOrder();

    void FormClose();
    void ComboBox_raspDropDown();
    void Button_rasp_viborClick();
    void Button_del_raspClick();
    void Button_save_loadClick();
    void Button_AddClick();
    void Button1smotrClick();
    void Button_rasp_leftClick();
    void Button_rasp_rightClick();
    void Label3Click();
    void Label3MouseMove();
    void Label3MouseLeave();
    void Button_exitClick();
    void Button_glob_godClick();

    void BuildView();
    void buildViewUnlessEmpty();
    QString companionPath(const QString& baseName) const;
    bool companionExists(const QString& baseName);
    template <typename Handler> void guarded(Handler&& handler);

    Dialogs& dialogs;
    Shell& shell;
    TodayFunction today;
    ScheduleStore store;
    QString companionDirectory;

    std::array<ofcombobox, kSlotCount> ScheduleTable{};
    bool NeedsRefresh = false;
    bool NoSchedules = false;

    QGroupBox* raspisaniya = nullptr;
    DropDownList* ComboBox_rasp = nullptr;
    QPushButton* Button_rasp_vibor = nullptr;
    QPushButton* Button_del_rasp = nullptr;
    QPushButton* Button_save_load = nullptr;
    QPushButton* Button_Add = nullptr;
    QGroupBox* time = nullptr;
    QPushButton* Button_rasp_left = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox_month = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit_year = nullptr;
    UpDown* UpDown_year = nullptr;
    QPushButton* Button1smotr = nullptr;
    QPushButton* Button_rasp_right = nullptr;
    QGroupBox* kalendar = nullptr;
    PictureBox* Img = nullptr;
    LinkLabel* Label3 = nullptr;
    QPushButton* Button_exit = nullptr;
    QPushButton* Button_glob_god = nullptr;
};
