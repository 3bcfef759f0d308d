/*
 * Lays out a small dialog at fixed coordinates and wires its two buttons to accept and reject. The
 * number is read from the spin box on request, whatever the outcome, so the caller must check the
 * dialog's result to tell a confirmed number from a cancelled one.
 */
#include "number_prompt.h"

#include "window_look.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("Отмена");

constexpr QSize kPromptSize(340, 104);

} // namespace

NumberPrompt::NumberPrompt(QWidget* parent, const QString& title, const QString& label, int initial,
                           int minimum, int maximum)
    : QDialog(parent),
      Label_prompt(placeNew<QLabel>(this, "Label_prompt", QRect(12, 12, 316, 16), label)),
      SpinBox_number(placeNew<QSpinBox>(this, "SpinBox_number", QRect(12, 32, 120, 21))),
      Button_ok(placeNew<QPushButton>(this, "Button_ok", QRect(164, 68, 80, 25), kOk)),
      Button_cancel(placeNew<QPushButton>(this, "Button_cancel", QRect(248, 68, 80, 25), kCancel)) {
    setWindowTitle(title);
    makeFixedWindow(*this, kPromptSize);
    paintAsWindow(*this);
    paintAsField(*SpinBox_number);
    // The range goes before the value: a new spin box allows 0 to 99, so an initial 150 set first
    // would be cut to 99.
    SpinBox_number->setRange(minimum, maximum);
    SpinBox_number->setValue(initial);
    Button_ok->setDefault(true);
    connect(Button_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_cancel, &QPushButton::clicked, this, &QDialog::reject);
    growLabelsToText(*this);
    // With the whole number selected, the first digit typed replaces it.
    SpinBox_number->selectAll();
    SpinBox_number->setFocus();
}

int NumberPrompt::number() const {
    return SpinBox_number->value();
}
