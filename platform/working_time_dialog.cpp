/*
 * Builds a dialog that edits a shift's start, end and break, or marks the mode as having no
 * working time. The constructor fills the fields from the request, and each change then runs
 * checkTime, which enables the fields, rewrites the note and decides whether OK may be pressed.
 * Times are minutes since midnight in WorkingTime and QTime in the fields; timeOfDay and minutesOf
 * convert between them. The caller reads the result through chosen.
 */
#include "working_time_dialog.h"

#include "dialog_buttons.h"
#include "qt_text.h"
#include "window_look.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <store/hours_text.h>

namespace {

const QString kNoWorkingTime = QStringLiteral("без рабочего времени");
const QString kStart = QStringLiteral("Начало:");
const QString kEnd = QStringLiteral("Конец:");
const QString kBreak = QStringLiteral("Перерыв, мин:");
const QString kSameDayNote = QStringLiteral("до %1 того же дня, %2 работы");
const QString kNextDayNote = QStringLiteral("до %1 следующего дня, %2 работы");
const QString kNoTimeNote = QStringLiteral("Часы этого режима не считаются.");
const QString kTimeFormat = QStringLiteral("HH:mm");

constexpr int kMinutesInHour = 60;
// One minute short of a day: 1439.
constexpr int kLongestBreak = 24 * kMinutesInHour - 1;
// What the fields show for a mode without working time, once the box is unticked.
constexpr WorkingTime kFirstTime{.start = 8 * kMinutesInHour, .end = 17 * kMinutesInHour};
// Room for the longest note, so that the window keeps its size while the fields change.
constexpr int kNoteWidth = 300;

// Expects 0 to 1439: 1020 gives 17:00. Beyond that the QTime would be invalid.
QTime timeOfDay(int minutes) {
    return {minutes / kMinutesInHour, minutes % kMinutesInHour};
}

int minutesOf(QTime time) {
    return time.hour() * kMinutesInHour + time.minute();
}

QTimeEdit* makeTimeField(QWidget* parent, const QString& name, int minutes) {
    auto* field = named(new QTimeEdit(timeOfDay(minutes), parent), name);
    field->setDisplayFormat(kTimeFormat);
    // Stepping up from hour 23 comes round to 00, which suits shifts across midnight.
    field->setWrapping(true);
    paintAsField(*field);
    return field;
}

// The store's reason, which is part of a sentence, as a sentence of its own.
QString sentence(const std::string& reason) {
    QString text = toQString(reason);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + u'.';
}

QString noteOf(const WorkingTime& time) {
    // A problem replaces the note, so the lines below deal only with a time that
    // workingTimeProblem accepts.
    if (const std::optional<std::string> problem = workingTimeProblem(time))
        return sentence(*problem);
    // An end at or before the start belongs to the next day: 20:00 to 08:00 is 1200 to 480.
    const QString& form = time.end > time.start ? kSameDayNote : kNextDayNote;
    // The first arg fills %1 and the second %2. Dividing by a double keeps part hours: 450 minutes
    // are 7.5.
    return form.arg(timeOfDay(time.end).toString(kTimeFormat))
        .arg(toQString(
            hoursText((time.shiftMinutes() - time.breakMinutes) / double{kMinutesInHour})));
}

} // namespace

WorkingTimeDialog::WorkingTimeDialog(QWidget* parent, const WorkingTimeRequest& request)
    : QDialog(parent),
      CheckBox_none(named(new QCheckBox(kNoWorkingTime, this), QStringLiteral("CheckBox_none"))),
      Label_start(named(new QLabel(kStart, this), QStringLiteral("Label_start"))),
      Time_start(makeTimeField(this, QStringLiteral("Time_start"),
                               request.time.value_or(kFirstTime).start)),
      Label_end(named(new QLabel(kEnd, this), QStringLiteral("Label_end"))),
      Time_end(
          makeTimeField(this, QStringLiteral("Time_end"), request.time.value_or(kFirstTime).end)),
      Label_break(named(new QLabel(kBreak, this), QStringLiteral("Label_break"))),
      SpinBox_break(named(new QSpinBox(this), QStringLiteral("SpinBox_break"))),
      Label_note(named(new QLabel(this), QStringLiteral("Label_note"))),
      Button_ok(named(new QPushButton(kOkButtonText, this), QStringLiteral("Button_ok"))),
      Button_cancel(
          named(new QPushButton(kCancelButtonText, this), QStringLiteral("Button_cancel"))) {
    setWindowTitle(request.title);
    setFont(windowFont());
    paintAsWindow(*this);
    // Comes before setValue, since a spin box starts with 0 to 99 and would cut a longer break to
    // 99.
    SpinBox_break->setRange(0, kLongestBreak);
    SpinBox_break->setValue(request.time.value_or(kFirstTime).breakMinutes);
    paintAsField(*SpinBox_break);
    // A request without a time ticks the box, while the fields already hold kFirstTime for when it
    // is unticked.
    CheckBox_none->setChecked(!request.time);
    Label_note->setWordWrap(true);
    Label_note->setMinimumWidth(kNoteWidth);
    Label_start->setBuddy(Time_start);
    Label_end->setBuddy(Time_end);
    Label_break->setBuddy(SpinBox_break);

    auto* fields = new QFormLayout;
    fields->addRow(Label_start, Time_start);
    fields->addRow(Label_end, Time_end);
    fields->addRow(Label_break, SpinBox_break);
    auto* layout = new QVBoxLayout(this);
    // The window follows its layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(CheckBox_none);
    layout->addLayout(fields);
    layout->addWidget(Label_note);
    layout->addLayout(okCancelRow(*this, *Button_ok, *Button_cancel));

    // Connected after the fields are filled, so that setting them up does not run checkTime; the
    // call below does so once for the finished state.
    connect(CheckBox_none, &QCheckBox::toggled, this, &WorkingTimeDialog::checkTime);
    connect(Time_start, &QTimeEdit::timeChanged, this, &WorkingTimeDialog::checkTime);
    connect(Time_end, &QTimeEdit::timeChanged, this, &WorkingTimeDialog::checkTime);
    connect(SpinBox_break, &QSpinBox::valueChanged, this, &WorkingTimeDialog::checkTime);
    checkTime();
    Time_start->setFocus();
}

WorkingTimeChoice WorkingTimeDialog::chosen() const {
    // The box overrides the fields, which keep their times even while disabled.
    if (CheckBox_none->isChecked())
        return {};
    return {enteredTime()};
}

WorkingTime WorkingTimeDialog::enteredTime() const {
    return {.start = minutesOf(Time_start->time()),
            .end = minutesOf(Time_end->time()),
            .breakMinutes = SpinBox_break->value()};
}

void WorkingTimeDialog::checkTime() {
    const bool none = CheckBox_none->isChecked();
    for (QWidget* field : {static_cast<QWidget*>(Time_start), static_cast<QWidget*>(Time_end),
                           static_cast<QWidget*>(SpinBox_break)})
        field->setEnabled(!none);
    const WorkingTime time = enteredTime();
    Label_note->setText(none ? kNoTimeNote : noteOf(time));
    // With the box ticked the times in the disabled fields do not matter, so a bad one cannot
    // block OK.
    Button_ok->setEnabled(none || !workingTimeProblem(time));
}
