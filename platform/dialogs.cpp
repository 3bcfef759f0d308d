/*
 * Shows the application's modal dialogs and turns their outcomes into plain values. The prompts
 * follow one path: a dialog is built on the stack, run with exec, and read only if it was
 * accepted; otherwise the caller gets nullopt or an empty string. Message boxes are built by
 * makeMessageBox, which passes their text through breakableText, and pop-up menus by makeMenu,
 * whose actions carry the index that chooseMenuItem returns.
 */
#include "dialogs.h"

#include "app_title.h"
#include "number_prompt.h"
#include "palette.h"
#include "save_file_dialog.h"
#include "shell.h"
#include "swatch_icon.h"
#include "text_prompt.h"
#include "window_look.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>

namespace {

// A message box breaks its lines only between words, so a longer run without a blank (a long
// schedule or file name) would run past the box and be cut off.
constexpr int kLongestUnbrokenRun = 24;
constexpr QChar kZeroWidthSpace(0x200B);

// The zero-width space is named apart because isSpace does not count it. It has to end a run, so
// that text already broken is not broken again.
bool isBlank(QChar character) {
    return character.isSpace() || character == kZeroWidthSpace;
}

void addMenuItem(QMenu& menu, const MenuItem& item, std::size_t index) {
    if (item.kind == MenuItem::Kind::Separator) {
        menu.addSeparator();
        return;
    }
    // Only a choice or a heading gets this far; a separator carries no data, as it cannot be
    // chosen.
    QAction* action = menu.addAction(item.text);
    if (item.swatch.isValid())
        action->setIcon(swatchIcon(item.swatch));
    // An action has to be checkable before it can be checked. An unchecked item is not made
    // checkable at all.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    // A heading is disabled whatever its enabled flag says, so the user cannot choose it.
    action->setEnabled(item.enabled && item.kind == MenuItem::Kind::Choice);
    action->setData(QVariant::fromValue(index));
}

} // namespace

QString breakableText(const QString& text) {
    QString breakable;
    breakable.reserve(text.size());
    int run = 0;
    for (const QChar character : text) {
        run = isBlank(character) ? 0 : run + 1;
        // The break goes in before the character that would be the 25th of its run, and that
        // character starts the next run at 1. A word of 50 letters becomes pieces of 24, 24 and 2.
        if (run > kLongestUnbrokenRun) {
            breakable += kZeroWidthSpace;
            run = 1;
        }
        breakable += character;
    }
    return breakable;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, applicationTitle(), breakableText(text), buttons,
                                             parent);
    // By default QMessageBox guesses the format, and a schedule or file name that looks like
    // markup would be shown as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setFont(windowFont());
    return box;
}

void QtDialogs::message(QWidget* parent, const QString& text) {
    makeMessageBox(parent, QMessageBox::Information, text, QMessageBox::Ok)->exec();
}

void QtDialogs::error(QWidget* parent, const QString& text) {
    makeMessageBox(parent, QMessageBox::Critical, text, QMessageBox::Ok)->exec();
}

bool QtDialogs::confirm(QWidget* parent, const QString& text) {
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(parent, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel);
    // Enter pressed without thought then cancels. Escape and closing the box count as Cancel too,
    // so they give false.
    box->setDefaultButton(QMessageBox::Cancel);
    return box->exec() == QMessageBox::Ok;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // QColorDialog reports a cancel as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& suggestedName, const QString& filter,
                                const QString& suffix) {
    SaveFileDialog dialog(parent, caption, folder, suggestedName, filter, suffix);
    // An accepted dialog is only hidden, so its path can still be read; the same holds for the
    // prompts below.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenPath();
}

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) {
    // Qt returns a null string on cancel, which the caller sees as an empty one; folderName relies
    // on the same.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogs::folderName(QWidget* parent, const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

std::unique_ptr<QMenu> makeMenu(QWidget* parent, const std::vector<MenuItem>& items) {
    auto menu = std::make_unique<QMenu>(parent);
    menu->setFont(windowFont());
    setColour(*menu, {QPalette::Window, QPalette::Base}, kFieldColor);
    setTextColour(*menu, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, kTextColor);
    // Separators and headings take up an index too, so that an index counts places in items and
    // not only the choices.
    for (std::size_t k = 0; k < items.size(); ++k)
        addMenuItem(*menu, items[k], k);
    return menu;
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& title,
                                          const QString& label, const QString& initial) {
    TextPrompt prompt(parent, title, label, initial);
    // A cancel gives nullopt rather than an empty string, which keeps it apart from any text the
    // prompt returns.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.text();
}

std::optional<int> QtDialogs::askNumber(QWidget* parent, const QString& title, const QString& label,
                                        int initial, int minimum, int maximum) {
    NumberPrompt prompt(parent, title, label, initial, minimum, maximum);
    // As every whole number could be an answer, a cancel needs a value of its own.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.number();
}

std::optional<DateRangeChoice> QtDialogs::chooseDateRange(QWidget* parent,
                                                          const DateRangeRequest& request) {
    DateRangeDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

std::optional<WorkingTimeChoice> QtDialogs::chooseWorkingTime(QWidget* parent,
                                                              const WorkingTimeRequest& request) {
    WorkingTimeDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

std::optional<std::vector<BrigadeChoice>>
QtDialogs::chooseBrigades(QWidget* parent, const BrigadesRequest& request) {
    BrigadesDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

std::optional<ReminderSettings> QtDialogs::chooseReminders(QWidget* parent,
                                                           const RemindersRequest& request) {
    RemindersDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

std::optional<std::size_t> QtDialogs::chooseMenuItem(QWidget* parent, QPoint globalPosition,
                                                     const std::vector<MenuItem>& items) {
    const std::unique_ptr<QMenu> menu = makeMenu(parent, items);
    // The action belongs to the menu, so its data has to be read before the menu goes at the end
    // of this function. With a heading, a choice, a separator and a second choice, picking the
    // last returns 3.
    const QAction* chosen = menu->exec(globalPosition);
    // Null when the menu was closed without a choice; index 0 is a real item and could not stand
    // for that.
    if (chosen == nullptr)
        return std::nullopt;
    return chosen->data().value<std::size_t>();
}

// Catches nothing: a PlatformError thrown when printing is not available reaches the caller, who
// has to handle it.
void QtDialogs::print(QWidget* parent, const PrintJob& job) {
    printPreviewModule(programDirectory()).show(parent, job);
}
