/*
 * Asks for a first and a last day and one of a list of choices, in a window of fixed size with its
 * fields at fixed places. The constructor fills the fields from the request and then connects both
 * date fields to checkRange, which asks the request's problemOf about the range, shows its answer
 * and enables OK only when there is no problem. The caller reads the result with chosen once the
 * dialog is accepted.
 */
#include "date_range_dialog.h"

#include "dialog_buttons.h"
#include "palette.h"
#include "qt_date.h"
#include "swatch_icon.h"
#include "window_look.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <store/dates.h>

namespace {

const QString kFirstDay = QStringLiteral("Первый день:");
const QString kLastDay = QStringLiteral("Последний день:");
const QString kChoice = QStringLiteral("Режим:");

constexpr QSize kDialogSize(340, 178);
// Every date the calendar types hold.
const QDate kEarliest(kEarliestYear, 1, 1);
const QDate kLatest(kLatestYear, 12, 31);

// The range is set before the date, so that the date is held to the calendar's limits and not to
// QDateEdit's own default ones.
QDateEdit* makeDateField(QWidget* parent, const char* name, QRect place, QDate date) {
    auto* field = placeNew<QDateEdit>(parent, name, place);
    field->setDisplayFormat(dateFieldFormat());
    field->setDateRange(kEarliest, kLatest);
    field->setDate(date);
    paintAsField(*field);
    return field;
}

} // namespace

// problemOf is copied and called for as long as the dialog lives, so whatever it refers to has to
// live as long.
DateRangeDialog::DateRangeDialog(QWidget* parent, const DateRangeRequest& request)
    : QDialog(parent), problemOf(request.problemOf),
      Label_first(placeNew<QLabel>(this, "Label_first", QRect(12, 15, 94, 16), kFirstDay)),
      Date_first(makeDateField(this, "Date_first", QRect(110, 12, 100, 21), request.first)),
      Label_last(placeNew<QLabel>(this, "Label_last", QRect(12, 43, 94, 16), kLastDay)),
      Date_last(makeDateField(this, "Date_last", QRect(110, 40, 100, 21), request.last)),
      Label_choice(placeNew<QLabel>(this, "Label_choice", QRect(12, 71, 94, 16), kChoice)),
      ComboBox_choice(placeNew<QComboBox>(this, "ComboBox_choice", QRect(110, 68, 218, 21))),
      Label_problem(placeNew<QLabel>(this, "Label_problem", QRect(12, 96, 316, 40))),
      Button_ok(placeNew<QPushButton>(this, "Button_ok", QRect(164, 142, 80, 25), kOkButtonText)),
      Button_cancel(placeNew<QPushButton>(this, "Button_cancel", QRect(248, 142, 80, 25),
                                          kCancelButtonText)) {
    setWindowTitle(request.title);
    makeFixedWindow(*this, kDialogSize);
    paintAsWindow(*this);
    // The items come first: showSwatches walks them, and an index can be selected only once its
    // item exists.
    ComboBox_choice->addItems(request.choices);
    showSwatches(request.swatches);
    ComboBox_choice->setCurrentIndex(request.choice);
    paintAsField(*ComboBox_choice);
    Label_problem->setWordWrap(true);
    connectOkCancel(*this, *Button_ok, *Button_cancel);
    connect(Date_first, &QDateEdit::dateChanged, this, &DateRangeDialog::checkRange);
    connect(Date_last, &QDateEdit::dateChanged, this, &DateRangeDialog::checkRange);
    // The fields got their dates before the signals were connected, so the initial range has to be
    // checked by hand.
    checkRange();
    Date_first->setFocus();
}

// Reads the fields as they stand, without checking the range again; the disabled OK is what holds
// back a range with a problem. The choice is -1 when the list is empty.
DateRangeChoice DateRangeDialog::chosen() const {
    return {Date_first->date(), Date_last->date(), ComboBox_choice->currentIndex()};
}

void DateRangeDialog::showSwatches(const std::vector<QColor>& swatches) {
    // With no valid colour at all, an empty list included, the choices get no icons.
    if (std::ranges::none_of(swatches, &QColor::isValid))
        return;
    for (int k = 0; k < ComboBox_choice->count(); ++k) {
        const auto place = static_cast<std::size_t>(k);
        // The list of colours may be shorter than the choices, so the place is checked before it
        // is read. With three choices and one valid colour, the second and third get noSwatchIcon.
        const bool coloured = place < swatches.size() && swatches[place].isValid();
        ComboBox_choice->setItemIcon(k, coloured ? swatchIcon(swatches[place]) : noSwatchIcon());
    }
}

void DateRangeDialog::checkRange() {
    const QString problem =
        problemOf ? problemOf(Date_first->date(), Date_last->date()) : QString();
    Label_problem->setText(problem);
    Button_ok->setEnabled(problem.isEmpty());
}
