#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <store/working_times.h>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimeEdit;

// What a working time dialog asks about one mode: the time it starts with, none for a mode
// without working time.
struct WorkingTimeRequest {
    QString title{};
    std::optional<WorkingTime> time{};
};

// What the user chose: a working time, or none ("без рабочего времени").
struct WorkingTimeChoice {
    std::optional<WorkingTime> time{};

    friend bool operator==(const WorkingTimeChoice&, const WorkingTimeChoice&) = default;
};

// The small window of a WorkingTimeRequest, in the windows' face: start, end, break and "без
// рабочего времени". A line under the fields says when the shift ends and how long it works;
// while the break is not shorter than the shift it says that instead, and OK stays disabled.
class WorkingTimeDialog : public QDialog {
    Q_OBJECT
public:
    WorkingTimeDialog(QWidget* parent, const WorkingTimeRequest& request);

    WorkingTimeChoice chosen() const;

private:
    WorkingTime enteredTime() const;
    void checkTime();

    QCheckBox* CheckBox_none;
    QLabel* Label_start;
    QTimeEdit* Time_start;
    QLabel* Label_end;
    QTimeEdit* Time_end;
    QLabel* Label_break;
    QSpinBox* SpinBox_break;
    QLabel* Label_note;
    QPushButton* Button_ok;
    QPushButton* Button_cancel;
};
