/*
 * Plays the user at the application's dialogs. A test queues answers beforehand; each dialog call
 * records what it was asked and takes the next answer from the front of its queue. A call without
 * an answer fails the test but still returns, as if cancelled where a result is due, so the code
 * under test runs on to its end. Messages and errors are just recorded.
 */
#include "fake_dialogs.h"

#include <QPdfWriter>
#include <gtest/gtest.h>
#include <platform/platform_error.h>
#include <platform/save_file_dialog.h>

void FakeDialogs::message(QWidget*, const QString& text) {
    messages << text;
}

void FakeDialogs::error(QWidget*, const QString& text) {
    errors << text;
}

bool FakeDialogs::confirm(QWidget*, const QString& text) {
    questions << text;
    // The answer is not used up, so one setting serves all later questions. With none set the
    // question is refused, which keeps an unexpected one from being carried out.
    if (!confirmAnswer)
        ADD_FAILURE() << "unexpected confirmation: " << text.toStdString();
    return confirmAnswer.value_or(false);
}

std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor& initial) {
    colourStarts.push_back(initial);
    // The check comes before front(), which must not be called on an empty queue. A queued answer
    // may itself be empty: that is a scripted cancel and no failure.
    if (colourAnswers.empty()) {
        ADD_FAILURE() << "colour dialog not scripted";
        return std::nullopt;
    }
    const std::optional<QColor> answer = colourAnswers.front();
    colourAnswers.pop_front();
    return answer;
}

QString FakeDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& suggestedName, const QString& filter,
                                  const QString& suffix) {
    suggestedNames << suggestedName;
    // Goes through openFileName, so a save dialog counts in fileDialogs and startFolders and draws
    // on the same answers.
    const QString answer = openFileName(parent, caption, folder, filter);
    // An empty name means cancelled and has to stay empty; a suffix would turn it into a file
    // name.
    return answer.isEmpty() ? answer : withSuffix(answer, suffix);
}

QString FakeDialogs::openFileName(QWidget*, const QString&, const QString& folder, const QString&) {
    ++fileDialogs;
    startFolders << folder;
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "file dialog not scripted";
        return {};
    }
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString FakeDialogs::folderName(QWidget* parent, const QString& caption, const QString& folder) {
    // Folders come from the file answers too, so a test queues both kinds in the order they are
    // asked for.
    return openFileName(parent, caption, folder, {});
}

std::optional<QString> FakeDialogs::askText(QWidget*, const QString&, const QString&,
                                            const QString& initial) {
    textStarts << initial;
    if (textAnswers.empty()) {
        ADD_FAILURE() << "text prompt not scripted";
        return std::nullopt;
    }
    const std::optional<QString> answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
}

std::optional<int> FakeDialogs::askNumber(QWidget*, const QString& title, const QString&, int,
                                          int minimum, int maximum) {
    // Keeps the title and the limits as one text, such as "Title: 1..31". The answer is not held
    // against the limits.
    numberPrompts << QStringLiteral("%1: %2..%3").arg(title).arg(minimum).arg(maximum);
    if (numberAnswers.empty()) {
        ADD_FAILURE() << "number prompt not scripted";
        return std::nullopt;
    }
    const std::optional<int> answer = numberAnswers.front();
    numberAnswers.pop_front();
    return answer;
}

std::optional<DateRangeChoice> FakeDialogs::chooseDateRange(QWidget*,
                                                            const DateRangeRequest& request) {
    rangeRequests.push_back(request);
    if (rangeAnswers.empty()) {
        ADD_FAILURE() << "range dialog not scripted";
        return std::nullopt;
    }
    const std::optional<DateRangeChoice> answer = rangeAnswers.front();
    rangeAnswers.pop_front();
    return answer;
}

std::optional<WorkingTimeChoice> FakeDialogs::chooseWorkingTime(QWidget*,
                                                                const WorkingTimeRequest& request) {
    workingTimeRequests.push_back(request);
    if (workingTimeAnswers.empty()) {
        ADD_FAILURE() << "working time dialog not scripted";
        return std::nullopt;
    }
    const std::optional<WorkingTimeChoice> answer = workingTimeAnswers.front();
    workingTimeAnswers.pop_front();
    return answer;
}

std::optional<std::vector<BrigadeChoice>>
FakeDialogs::chooseBrigades(QWidget*, const BrigadesRequest& request) {
    brigadeRequests.push_back(request);
    if (brigadeAnswers.empty()) {
        ADD_FAILURE() << "brigades dialog not scripted";
        return std::nullopt;
    }
    // An empty optional is a cancel, while an empty list inside it is a choice of no brigades.
    std::optional<std::vector<BrigadeChoice>> answer = brigadeAnswers.front();
    brigadeAnswers.pop_front();
    return answer;
}

std::optional<ReminderSettings> FakeDialogs::chooseReminders(QWidget*,
                                                             const RemindersRequest& request) {
    reminderRequests.push_back(request);
    if (reminderAnswers.empty()) {
        ADD_FAILURE() << "reminders dialog not scripted";
        return std::nullopt;
    }
    std::optional<ReminderSettings> answer = reminderAnswers.front();
    reminderAnswers.pop_front();
    return answer;
}

std::optional<std::size_t> FakeDialogs::chooseMenuItem(QWidget*, QPoint,
                                                       const std::vector<MenuItem>& items) {
    menus.push_back(items);
    if (menuAnswers.empty()) {
        ADD_FAILURE() << "menu not scripted";
        return std::nullopt;
    }
    // Answers name an item by its text, so a test does not depend on positions. An empty one
    // closes the menu without a choice.
    const QString answer = menuAnswers.front();
    menuAnswers.pop_front();
    if (answer.isEmpty())
        return std::nullopt;
    // Takes the first item of kind Choice with this text and passes over other kinds that share
    // it. The index counts all items, as the caller's list does. A disabled item fails the test,
    // but its index is still returned.
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].text == answer && items[k].kind == MenuItem::Kind::Choice) {
            EXPECT_TRUE(items[k].enabled) << "disabled menu item chosen: " << answer.toStdString();
            return k;
        }
    ADD_FAILURE() << "no menu item " << answer.toStdString();
    return std::nullopt;
}

void FakeDialogs::print(QWidget*, const PrintJob& job) {
    // Recorded with zero margins before the answer is looked up, so the layout is kept even when
    // printing then fails.
    printLayouts.emplace_back(job.pageSize, job.orientation, QMarginsF());
    if (printAnswers.empty()) {
        ADD_FAILURE() << "print dialog not scripted";
        return;
    }
    // The answer is the file to print into; an empty one plays a printer that cannot be used, by
    // way of the exception.
    const QString file = printAnswers.front();
    printAnswers.pop_front();
    if (file.isEmpty())
        throw PlatformError("Печать недоступна.");
    // The pages go to a PDF that a test can open. Size and orientation are set before paintPages
    // starts, since a later change would miss the first page.
    QPdfWriter pages(file);
    pages.setPageSize(job.pageSize);
    pages.setPageOrientation(job.orientation);
    pages.setTitle(job.documentName);
    job.paintPages(pages);
}
