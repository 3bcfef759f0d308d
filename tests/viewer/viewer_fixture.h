#pragma once

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <platform/dialogs.h>
#include <platform/shell.h>
#include <viewer/unit1.h>

// Records every message box and answers the delete question from its script.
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
    QStringList questions;
    bool answerOk = false;
};

class FakeShell : public Shell {
public:
    void startDetached(const QString& programPath) override { started << programPath; }
    void openUrl(const QString& url) override { opened << url; }

    QStringList started;
    QStringList opened;
};

inline constexpr std::chrono::year_month_day kToday{std::chrono::year{2010}, std::chrono::May,
                                                    std::chrono::day{15}};

// A store, a companion folder and settings of its own for every test; today is 15 May 2010.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<TForm1> makeMainWindow();
    // An index whose given slots are used, each with a schedule file ("Бригада N").
    void writeStore(std::initializer_list<int> usedSlots) const;
    void writeSchedule(int slot) const;
    static QString scheduleName(int slot);
    QByteArray indexBytes() const;
    void addCompanion(const QString& baseName) const;
    struct ViewRequest {
        ofcombobox entry;
        int monthIndex; // 0 = January
        int year;
    };
    // What the window's picture should show after these drawings, in this order, on its one
    // canvas (whose state lasts from one drawing to the next).
    QImage expectedPicture(std::initializer_list<ViewRequest> drawings);

    template <typename Control> static Control* control(const QWidget& window, const char* name) {
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no control " << name;
        return found;
    }
    static void click(const QWidget& window, const char* buttonName);
    static QImage picture(const QWidget& mainWindow);
    static QStringList listItems(const QWidget& mainWindow);

    QTemporaryDir work;
    QDir storeDir;
    QString companionDir;
    FakeDialogs dialogs;
    FakeShell shell;
};
