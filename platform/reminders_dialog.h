#pragma once

#include <QDialog>
#include <QString>
#include <store/reminders.h>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimeEdit;

// One schedule that may remind: its slot and its name.
struct ReminderSchedule {
    int slot = 1;
    QString name{};
};

// What "Напоминания…" shows: the settings as kept, and the stored schedules in the list's order.
struct RemindersRequest {
    ReminderSettings settings{};
    std::vector<ReminderSchedule> schedules{};
};

// The small window of a RemindersRequest, in the windows' face: reminders on or off, the evening
// before a working day at a time, some hours before a shift, and which schedules (none ticked: the
// one selected in the main window). Everything below the first box waits while it is off.
class RemindersDialog : public QDialog {
    Q_OBJECT
public:
    RemindersDialog(QWidget* parent, const RemindersRequest& request);

    ReminderSettings chosen() const;

private:
    void enabledChanged();

    QCheckBox* CheckBox_enabled;
    QCheckBox* CheckBox_evening;
    QTimeEdit* TimeEdit_evening;
    QCheckBox* CheckBox_before;
    QSpinBox* SpinBox_hours;
    QLabel* Label_schedules;
    QListWidget* ListWidget_schedules;
    QLabel* Label_note;
    QPushButton* Button_ok;
    QPushButton* Button_cancel;
    std::vector<int> slots;
};
