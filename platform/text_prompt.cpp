/*
 * Asks for one line of text in a window of fixed size, its controls placed by pixel positions.
 */
#include "text_prompt.h"

#include "dialog_buttons.h"
#include "window_look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The positions below depend on this width: the fields end at 12 + 316 = 328 and Cancel at 248 +
// 80 = 328, leaving a margin of 12.
constexpr QSize kPromptSize(340, 104);

} // namespace

TextPrompt::TextPrompt(QWidget* parent, const QString& title, const QString& label,
                       const QString& initial)
    : QDialog(parent),
      Label_prompt(placeNew<QLabel>(this, "Label_prompt", QRect(12, 12, 316, 16), label)),
      Edit_text(placeNew<QLineEdit>(this, "Edit_text", QRect(12, 32, 316, 21), initial)),
      Button_ok(placeNew<QPushButton>(this, "Button_ok", QRect(164, 68, 80, 25), kOkButtonText)),
      Button_cancel(
          placeNew<QPushButton>(this, "Button_cancel", QRect(248, 68, 80, 25), kCancelButtonText)) {
    setWindowTitle(title);
    makeFixedWindow(*this, kPromptSize);
    paintAsWindow(*this);
    paintAsField(*Edit_text);
    connectOkCancel(*this, *Button_ok, *Button_cancel);
    growLabelsToText(*this);
    // With the initial text selected, typing replaces it.
    Edit_text->selectAll();
    Edit_text->setFocus();
}

QString TextPrompt::text() const {
    // Returned as typed: it may be empty or have spaces at its ends.
    return Edit_text->text();
}
