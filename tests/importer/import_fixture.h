#pragma once

#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <importer/import_window.h>
#include <memory>
#include <store/colors.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <support/fake_dialogs.h>
#include <support/find_control.h>
#include <support/print_qstring.h>
#include <support/store_fixture.h>
#include <support/test_files.h>

class QPushButton;

// A schedule built as the editor builds one: names cut to their fields, zeros after them.
rasprec MakeSchedule(int year, int month, int day, const std::vector<int>& cycle,
                     const std::vector<std::pair<QString, TColor>>& modes);
// 1 January 2008; "в день" red, "выходной" blue; cycle 1, 1, 2.
rasprec WorkedExample();

// A store and settings of their own for each test, and the import window over them.
class ImportTest : public StoreFixture {
protected:
    void SetUp() override;

    ScheduleStore& store() { return *storeInDir; }
    // Stores the schedule into the lowest free slot, as the editor saves.
    ScheduleEntry addSchedule(const QString& name, const rasprec& schedule);
    ImportWindow& openWindow();
    template <typename Control> Control* control(const char* name) const {
        return FindControl<Control>(*window, name);
    }
    void click(const char* buttonName) const;
    QStringList listedNames() const;

    static constexpr std::chrono::year_month_day kToday{
        std::chrono::year{2010}, std::chrono::month{5}, std::chrono::day{15}};

    FakeDialogs dialogs;
    std::unique_ptr<ScheduleStore> storeInDir;
    std::unique_ptr<ImportWindow> window;
};
