#pragma once

#include <QDir>
#include <QImage>
#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <platform/shell.h>
#include <support/fake_dialogs.h>
#include <support/find_control.h>
#include <support/schedules.h>
#include <support/store_fixture.h>
#include <viewer/main_window.h>

class FakeShell : public Shell {
public:
    void startDetached(const QString& programPath, const QStringList& arguments) override {
        started << programPath;
        startedArguments << arguments;
    }
    void openUrl(const QString& url) override { opened << url; }

    QStringList started;
    QList<QStringList> startedArguments;
    QStringList opened;
};

// A store, a companion folder and settings of its own for every test; today is 15 May 2010;
// the delete question is answered with Cancel unless a test says otherwise.
class ViewerTest : public StoreFixture {
protected:
    void SetUp() override;

    std::unique_ptr<MainWindow> makeMainWindow();
    // An index whose given slots are used, each with a schedule file ("Бригада N").
    void writeStore(std::initializer_list<int> usedSlots) const;
    void writeSchedule(int slot) const;
    static QString scheduleName(int slot);
    QString indexPath() const;
    QByteArray indexBytes() const;
    void addCompanion(const QString& baseName) const;
    struct ViewRequest {
        ScheduleEntry entry;
        int monthIndex; // 0 = January
        int year;
    };
    // What the window's picture should show after these drawings, in this order, on its one
    // canvas (whose state lasts from one drawing to the next), absences in the settings' colours.
    QImage expectedPicture(std::initializer_list<ViewRequest> drawings);

    template <typename Control> static Control* control(const QWidget& window, const char* name) {
        return findControl<Control>(window, name);
    }
    static void click(const QWidget& window, const char* buttonName);
    static QImage picture(const QWidget& mainWindow);
    static QStringList listItems(const QWidget& mainWindow);

    QDir storeDir;
    QString companionDir;
    FakeDialogs dialogs;
    FakeShell shell;
};
