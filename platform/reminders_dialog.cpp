/*
 * Shows reminder settings in controls and reads them back into a new ReminderSettings. The
 * constructor fills the controls from the request, then connects the three check boxes to
 * enabledChanged, which greys out what has no effect. The list's rows and the slots vector are
 * filled together in one order, so that chosen() can turn a ticked row into its slot's bit. The
 * request itself is not changed: the result is what chosen() returns.
 */
#include "reminders_dialog.h"

#include "dialog_buttons.h"
#include "window_look.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Напоминания");
const QString kEnabled = QStringLiteral("Напоминать о сменах");
const QString kEvening = QStringLiteral("вечером накануне рабочего дня, в");
const QString kBefore = QStringLiteral("до начала смены с временем работы, за");
const QString kHoursSuffix = QStringLiteral(" ч");
const QString kSchedules = QStringLiteral("О каких расписаниях (не отмечено ни одно — о выбранном "
                                          "в главном окне):");
const QString kNote = QStringLiteral("Напоминания приходят через уведомления рабочего стола, "
                                     "даже когда Сменоград не запущен.");
const QString kTimeFormat = QStringLiteral("HH:mm");

constexpr int kNoteWidth = 360;
constexpr int kMinutesOfHour = 60;
constexpr int kVisibleSchedules = 6;

// Splits minutes counted from midnight: 1290 becomes 21:30. The value must lie in 0 to 1439, as
// QTime is invalid beyond one day.
QTime timeOf(int minutes) {
    return QTime(minutes / kMinutesOfHour, minutes % kMinutesOfHour);
}

// The inverse of timeOf, with seconds dropped: 21:30 gives 21 * 60 + 30 = 1290.
int minutesOf(const QTime& time) {
    return time.hour() * kMinutesOfHour + time.minute();
}

} // namespace

RemindersDialog::RemindersDialog(QWidget* parent, const RemindersRequest& request)
    : QDialog(parent),
      CheckBox_enabled(named(new QCheckBox(kEnabled, this), QStringLiteral("CheckBox_enabled"))),
      CheckBox_evening(named(new QCheckBox(kEvening, this), QStringLiteral("CheckBox_evening"))),
      TimeEdit_evening(named(new QTimeEdit(this), QStringLiteral("TimeEdit_evening"))),
      CheckBox_before(named(new QCheckBox(kBefore, this), QStringLiteral("CheckBox_before"))),
      SpinBox_hours(named(new QSpinBox(this), QStringLiteral("SpinBox_hours"))),
      Label_schedules(named(new QLabel(kSchedules, this), QStringLiteral("Label_schedules"))),
      ListWidget_schedules(named(new QListWidget(this), QStringLiteral("ListWidget_schedules"))),
      Label_note(named(new QLabel(kNote, this), QStringLiteral("Label_note"))),
      Button_ok(named(new QPushButton(kOkButtonText, this), QStringLiteral("Button_ok"))),
      Button_cancel(
          named(new QPushButton(kCancelButtonText, this), QStringLiteral("Button_cancel"))) {
    setWindowTitle(kTitle);
    setFont(windowFont());
    paintAsWindow(*this);
    const ReminderSettings& settings = request.settings;
    // Both default times must be present, as they are dereferenced below. They fill the field of a
    // reminder that is off, so that ticking its box starts from a usable time.
    const ReminderSettings defaults;
    CheckBox_enabled->setChecked(settings.enabled);
    CheckBox_evening->setChecked(settings.eveningMinute.has_value());
    TimeEdit_evening->setDisplayFormat(kTimeFormat);
    TimeEdit_evening->setTime(timeOf(settings.eveningMinute.value_or(*defaults.eveningMinute)));
    paintAsField(*TimeEdit_evening);
    CheckBox_before->setChecked(settings.hoursBefore.has_value());
    // The range comes before the value, because a spin box clamps a value to the range it has at
    // that moment, 0 to 99 at first.
    SpinBox_hours->setRange(1, kMaxHoursBefore);
    SpinBox_hours->setSuffix(kHoursSuffix);
    SpinBox_hours->setValue(settings.hoursBefore.value_or(*defaults.hoursBefore));
    paintAsField(*SpinBox_hours);
    Label_schedules->setWordWrap(true);
    Label_note->setWordWrap(true);
    Label_note->setMinimumWidth(kNoteWidth);
    for (const ReminderSchedule& schedule : request.schedules) {
        auto* item = new QListWidgetItem(schedule.name, ListWidget_schedules);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(settings.remindsOf(schedule.slot) ? Qt::Checked : Qt::Unchecked);
        // Kept in step with the rows: chosen() finds the slot by row number, so sorting the list
        // or skipping a row in one of the two would pick the wrong schedule.
        slots.push_back(schedule.slot);
    }
    // Six text lines and the frame: with a line spacing of 15 and a frame of 1 that is 15 * 6 + 2
    // = 92 pixels. A longer list scrolls.
    ListWidget_schedules->setMaximumHeight(ListWidget_schedules->fontMetrics().lineSpacing() *
                                               kVisibleSchedules +
                                           2 * ListWidget_schedules->frameWidth());

    auto* times = new QGridLayout;
    times->addWidget(CheckBox_evening, 0, 0);
    times->addWidget(TimeEdit_evening, 0, 1);
    times->addWidget(CheckBox_before, 1, 0);
    times->addWidget(SpinBox_hours, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(CheckBox_enabled);
    layout->addLayout(times);
    layout->addWidget(Label_schedules);
    layout->addWidget(ListWidget_schedules);
    layout->addWidget(Label_note);
    layout->addLayout(okCancelRow(*this, *Button_ok, *Button_cancel));

    connect(CheckBox_enabled, &QCheckBox::toggled, this, &RemindersDialog::enabledChanged);
    connect(CheckBox_evening, &QCheckBox::toggled, this, &RemindersDialog::enabledChanged);
    connect(CheckBox_before, &QCheckBox::toggled, this, &RemindersDialog::enabledChanged);
    // The boxes were set before the connections were made, so the first enabled state has to be
    // worked out by this call.
    enabledChanged();
    CheckBox_enabled->setFocus();
}

ReminderSettings RemindersDialog::chosen() const {
    ReminderSettings settings;
    settings.enabled = CheckBox_enabled->isChecked();
    // A fresh ReminderSettings already holds default times, so an unticked box has to clear its
    // value, not just leave it alone.
    settings.eveningMinute = CheckBox_evening->isChecked()
                                 ? std::optional<int>(minutesOf(TimeEdit_evening->time()))
                                 : std::nullopt;
    settings.hoursBefore =
        CheckBox_before->isChecked() ? std::optional<int>(SpinBox_hours->value()) : std::nullopt;
    // Slots count from 1 and bits from 0: a ticked slot 3 shifts 1 by 2 and so adds 4 to the mask.
    for (int row = 0; row < ListWidget_schedules->count(); ++row)
        if (ListWidget_schedules->item(row)->checkState() == Qt::Checked)
            settings.slotMask |= 1U << (slots[static_cast<std::size_t>(row)] - 1);
    return settings;
}

void RemindersDialog::enabledChanged() {
    const bool on = CheckBox_enabled->isChecked();
    // The list's type is spelled out because the pointers are of different widget classes.
    for (QWidget* part : std::initializer_list<QWidget*>{CheckBox_evening, CheckBox_before,
                                                         Label_schedules, ListWidget_schedules})
        part->setEnabled(on);
    TimeEdit_evening->setEnabled(on && CheckBox_evening->isChecked());
    SpinBox_hours->setEnabled(on && CheckBox_before->isChecked());
}
