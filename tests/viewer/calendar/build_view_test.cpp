/*
 * Checks that drawing a stored schedule gives the picture that reading, computing and drawing it
 * step by step gives. The fixture stores one schedule in a temporary directory, draws May 2010
 * into `picture` and keeps the result in `shown`. The failure tests then ask for dates or files
 * that cannot be drawn and compare `picture` with that copy.
 */
#include "view_test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <platform/canvas.h>
#include <platform/production_calendar_loader.h>
#include <platform/qt_text.h>
#include <store/schedule_store.h>
#include <store/store_error.h>
#include <viewer/calendar/build_view.h>
#include <viewer/calendar/calendar_drawing.h>

namespace {

const TDateTime kTodayDate = fromSysDays(std::chrono::sys_days{kToday});

// A failing BuildView leaves the picture as the last good drawing made it.
class BuildViewTest : public ::testing::Test {
protected:
    BuildViewTest()
        : store(toPath(directory.path())),
          picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32), canvas(picture) {
        // Stored first, because BuildView gets only the store and the entry. Its month index
        // counts from 0: 4 is May, which computeView takes as 5.
        store.writeSchedule(entry, workedExampleView());
        BuildView(store, entry, 4, 2010, kTodayDate, canvas);
        // A deep copy, so later drawing through `canvas` cannot reach it.
        shown = picture.copy();
    }

    // Gives the StoreError's text, or an empty string when the drawing succeeds.
    QString failureOf(int monthIndex, int year) {
        try {
            BuildView(store, entry, monthIndex, year, kTodayDate, canvas);
        } catch (const StoreError& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    // Order matters: `store` needs the directory's path and `canvas` needs `picture`, so each is
    // declared after what it uses.
    QTemporaryDir directory;
    ScheduleStore store;
    ScheduleEntry entry{"Бригада 1", "rasp1.skd", 1};
    QImage picture;
    Canvas canvas;
    QImage shown;
};

// Without an hours file the schedule follows Russia's calendar, which knows 2010 from the law.
TEST_F(BuildViewTest, DrawsTheChosenMonthOfTheStoredScheduleWithTodayMarked) {
    QImage expected(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    Canvas expectedCanvas(expected);
    const ProductionCalendar russia =
        loadProductionCalendar(CalendarCountry::Russia, toPath(directory.path()));
    ris view = computeView(store.readSchedule(entry), {}, toQString(entry.name), 5, 2010, russia);
    markToday(view, kTodayDate);
    ASSERT_EQ(view.blocks[1].today, 15);
    ASSERT_TRUE(showsHolidays(view));
    ASSERT_TRUE(view.lawHolidays);
    DrawView(expectedCanvas, view);
    EXPECT_EQ(shown, expected);
}

TEST_F(BuildViewTest, DatesOutOfRangeKeepThePicture) {
    // January of year 1 also needs the December before it, in year 0.
    EXPECT_EQ(failureOf(0, 1), toQString(missingDateMessage(0, 12, 1)));
    EXPECT_EQ(picture, shown);
    EXPECT_EQ(failureOf(11, 9999), toQString(missingDateMessage(10000, 1, 1)));
    EXPECT_EQ(picture, shown);
}

TEST_F(BuildViewTest, MissingOrDamagedFileKeepsThePicture) {
    QFile file(QDir(directory.path()).filePath(toQString(entry.filename)));
    // ReadWrite keeps the file's content, where WriteOnly would truncate it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(8));
    ASSERT_EQ(file.write(QByteArray(2, '\0')), 2); // cycle length 0
    file.close();
    EXPECT_FALSE(failureOf(4, 2010).isEmpty());
    EXPECT_EQ(picture, shown);

    ASSERT_TRUE(file.remove());
    EXPECT_FALSE(failureOf(4, 2010).isEmpty());
    EXPECT_EQ(picture, shown);
}

} // namespace
