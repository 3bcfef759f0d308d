#pragma once

#include "brigades_dialog.h"
#include "date_range_dialog.h"
#include "print_preview.h"
#include "reminders_dialog.h"
#include "working_time_dialog.h"

#include <QColor>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

// One line of a pop-up menu.
struct MenuItem {
    enum class Kind { Choice, Heading, Separator };
    Kind kind = Kind::Choice;
    QString text{};
    QColor swatch{}; // a square of this colour before the text; none when invalid
    bool checked = false;
    bool enabled = true;
};

// The message boxes, the colour dialog, the file dialogs, printing and the small prompts and
// menus that the windows use.
// Tests put a scripted fake in its place, so that no test opens a modal dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain message with OK; its caption is the application title.
    virtual void message(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // A warning with OK and Cancel; true only for OK.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // Starts at the initial colour; nullopt when the user cancels.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // The file dialogs start in the folder given (an absolute one).
    // The file to write, its name ending in "." and the suffix ("pdf"), which a name typed
    // without it gets before the dialog asks whether to replace an existing file. Empty when the
    // user cancels.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& suggestedName, const QString& filter,
                                 const QString& suffix) = 0;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // An existing folder, the dialog starting in the one given; empty when the user cancels.
    virtual QString folderName(QWidget* parent, const QString& caption, const QString& folder) = 0;
    // One line of text, starting at the initial one; nullopt when the user cancels.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title,
                                           const QString& label, const QString& initial) = 0;
    // A whole number from minimum to maximum, starting at the initial one; nullopt when the user
    // cancels.
    virtual std::optional<int> askNumber(QWidget* parent, const QString& title,
                                         const QString& label, int initial, int minimum,
                                         int maximum) = 0;
    virtual std::optional<DateRangeChoice> chooseDateRange(QWidget* parent,
                                                           const DateRangeRequest& request) = 0;
    virtual std::optional<WorkingTimeChoice>
    chooseWorkingTime(QWidget* parent, const WorkingTimeRequest& request) = 0;
    // The brigades to make of a rota; nullopt when the user cancels.
    virtual std::optional<std::vector<BrigadeChoice>>
    chooseBrigades(QWidget* parent, const BrigadesRequest& request) = 0;
    // The reminders as the user set them; nullopt when the user cancels.
    virtual std::optional<ReminderSettings> chooseReminders(QWidget* parent,
                                                            const RemindersRequest& request) = 0;
    // Shows the menu at a global position; the index of the chosen item, nullopt when the user
    // closes it without a choice.
    virtual std::optional<std::size_t> chooseMenuItem(QWidget* parent, QPoint globalPosition,
                                                      const std::vector<MenuItem>& items) = 0;
    // The print preview, from which the user reaches the print dialog; throws PlatformError when
    // printing is not available.
    virtual void print(QWidget* parent, const PrintJob& job) = 0;
};

// The real dialogs, in Russian.
class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& suggestedName, const QString& filter,
                         const QString& suffix) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString folderName(QWidget* parent, const QString& caption, const QString& folder) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& initial) override;
    std::optional<int> askNumber(QWidget* parent, const QString& title, const QString& label,
                                 int initial, int minimum, int maximum) override;
    std::optional<DateRangeChoice> chooseDateRange(QWidget* parent,
                                                   const DateRangeRequest& request) override;
    std::optional<WorkingTimeChoice> chooseWorkingTime(QWidget* parent,
                                                       const WorkingTimeRequest& request) override;
    std::optional<std::vector<BrigadeChoice>>
    chooseBrigades(QWidget* parent, const BrigadesRequest& request) override;
    std::optional<ReminderSettings> chooseReminders(QWidget* parent,
                                                    const RemindersRequest& request) override;
    std::optional<std::size_t> chooseMenuItem(QWidget* parent, QPoint globalPosition,
                                              const std::vector<MenuItem>& items) override;
    void print(QWidget* parent, const PrintJob& job) override;
};

// The text with a break opportunity (an invisible zero-width space) in every run of letters too
// long for a line, so that a long name without blanks wraps like the words around it.
QString breakableText(const QString& text);
// The pop-up menu that QtDialogs shows, in the windows' face; each choice's action holds its
// item's index as data.
std::unique_ptr<QMenu> makeMenu(QWidget* parent, const std::vector<MenuItem>& items);
// The message box that QtDialogs shows: captioned with the application title, in the windows'
// face, its text wrapping within the box.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons);
