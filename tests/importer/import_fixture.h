#pragma once

#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <importer/import_window.h>
#include <memory>
#include <store/colors.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/working_times.h>
#include <support/fake_dialogs.h>
#include <support/find_control.h>
#include <support/print_qstring.h>
#include <support/schedules.h>
#include <support/store_fixture.h>
#include <support/test_files.h>

class QPushButton;

// Working times for dayNightRestSchedule: 08:00-20:00 and 20:00-08:00 with an hour's break, the
// rest day without one; Kazakhstan's calendar, a 36-hour week, summed by quarter.
ScheduleHours dayNightHours();

// The build's program folder, where the calendar module lies beside import.
QString programFolder();

// A store and settings of their own for each test, and the import window over them.
class ImportTest : public StoreFixture {
protected:
    void SetUp() override;

    ScheduleStore& store() { return *storeInDir; }
    // Stores the schedule into the lowest free slot, as the editor saves.
    ScheduleEntry addSchedule(const QString& name, const rasprec& schedule);
    ImportWindow& openWindow();
    template <typename Control> Control* control(const char* name) const {
        return findControl<Control>(*window, name);
    }
    void click(const char* buttonName) const;
    QStringList listedNames() const;

    FakeDialogs dialogs;
    std::unique_ptr<ScheduleStore> storeInDir;
    std::unique_ptr<ImportWindow> window;
};
