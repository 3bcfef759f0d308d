#pragma once

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <importer/import_window.h>
#include <memory>
#include <platform/dialogs.h>
#include <store/colors.h>
#include <store/records.h>
#include <store/schedule_store.h>

class QPushButton;

// Records every message and answers the file dialogs from a script.
class FakeDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& filter) override;

    QStringList messages;
    QStringList errors;
    QStringList suggestedNames;
    int fileDialogs = 0;
    // Paths the next file dialogs return; an empty one is a cancel.
    std::deque<QString> fileAnswers;
};

// A schedule built as the editor builds one: names cut to their fields, zeros after them.
rasprec MakeSchedule(int year, int month, int day, const std::vector<int>& cycle,
                     const std::vector<std::pair<QString, TColor>>& modes);
// 1 January 2008; "в день" red, "выходной" blue; cycle 1, 1, 2.
rasprec WorkedExample();

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);

// Every file of a directory with its bytes, to show that nothing was written.
QMap<QString, QByteArray> Snapshot(const QDir& dir);

// A store and settings of their own for each test, and the import window over them.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override;

    ScheduleStore& store() { return *storeInDir; }
    // Stores the schedule into the lowest free slot, as the editor saves.
    ScheduleEntry addSchedule(const QString& name, const rasprec& schedule);
    ImportWindow& openWindow();
    template <typename Control> Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no control " << name;
        return found;
    }
    void click(const char* buttonName) const;
    QStringList listedNames() const;
    QString path(const QString& fileName) const;

    static constexpr std::chrono::year_month_day kToday{
        std::chrono::year{2010}, std::chrono::month{5}, std::chrono::day{15}};

    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<ScheduleStore> storeInDir;
    std::unique_ptr<ImportWindow> window;
};
