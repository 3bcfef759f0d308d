#pragma once

#include <QColor>
#include <QPageLayout>
#include <QStringList>
#include <deque>
#include <optional>
#include <platform/dialogs.h>
#include <vector>

// Records every message and question and answers the dialogs from a script; a dialog that
// the script does not answer fails the test.
class FakeDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    // Gives the scripted path with the suffix, as the real dialog does.
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& suggestedName, const QString& filter,
                         const QString& suffix) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    // Answered from fileAnswers, as the file dialogs are.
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
    // Prints to the next scripted PDF file, as a user who picks printing to a file does.
    void print(QWidget* parent, const PrintJob& job) override;

    QStringList messages;
    QStringList errors;
    QStringList questions;
    // The answer to every question: true for OK.
    std::optional<bool> confirmAnswer;
    // The colours the next colour dialogs return; nullopt is a cancel.
    std::deque<std::optional<QColor>> colourAnswers;
    std::vector<QColor> colourStarts;
    // The paths the next file dialogs return; an empty one is a cancel.
    std::deque<QString> fileAnswers;
    QStringList suggestedNames;
    // The folder each file dialog started in, save and open alike, in order.
    QStringList startFolders;
    int fileDialogs = 0;
    // The texts the next prompts return; nullopt is a cancel. The initial texts they were given.
    std::deque<std::optional<QString>> textAnswers;
    QStringList textStarts;
    // The numbers the next number prompts return; nullopt is a cancel. Each prompt's title and
    // limits ("title: minimum..maximum").
    std::deque<std::optional<int>> numberAnswers;
    QStringList numberPrompts;
    // The ranges the next range dialogs return; nullopt is a cancel.
    std::deque<std::optional<DateRangeChoice>> rangeAnswers;
    std::vector<DateRangeRequest> rangeRequests;
    // The choices the next working time dialogs return; nullopt is a cancel.
    std::deque<std::optional<WorkingTimeChoice>> workingTimeAnswers;
    std::vector<WorkingTimeRequest> workingTimeRequests;
    // The brigades the next brigade dialogs return; nullopt is a cancel.
    std::deque<std::optional<std::vector<BrigadeChoice>>> brigadeAnswers;
    std::vector<BrigadesRequest> brigadeRequests;
    // The settings the next reminder dialogs return; nullopt is a cancel.
    std::deque<std::optional<ReminderSettings>> reminderAnswers;
    std::vector<RemindersRequest> reminderRequests;
    // The texts of the items the next menus choose, which must be there and enabled; an empty
    // text closes the menu without a choice. Every menu shown, in order.
    std::deque<QString> menuAnswers;
    std::vector<std::vector<MenuItem>> menus;
    // The files the next print dialogs print to; an empty name is printing that is not
    // available. Printing without one fails the test.
    std::deque<QString> printAnswers;
    // The page size and orientation of each print job, margins aside.
    std::vector<QPageLayout> printLayouts;
};
