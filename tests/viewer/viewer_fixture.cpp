/*
 * Gives each viewer test its own folders, writes schedules and indexes into them with the store's
 * own encoders, and computes the calendar pictures to expect. SetUp() has to come first, because
 * the store and companion paths come from it. Tests then write a store, make a main window over it
 * and read its controls through the static helpers.
 */
#include "viewer_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <platform/canvas.h>
#include <platform/picture_box.h>
#include <platform/qt_text.h>
#include <store/absence_colors.h>
#include <store/cp1251.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <support/application_environment.h>
#include <support/test_files.h>
#include <viewer/calendar/build_view.h>
#include <viewer/calendar/calendar_drawing.h>

namespace {

// Initialising this constant registers the environment before the tests run; the pointer itself is
// not read here, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    addApplicationEnvironment<QApplication>("viewer_test");

} // namespace

void ViewerTest::SetUp() {
    // A fatal failure in the base class only returns from its own SetUp(). The macro makes this
    // one stop too, before it builds on a folder that is not ready.
    ASSERT_NO_FATAL_FAILURE(StoreFixture::SetUp());
    QDir root(dir.path());
    // mkdir() also returns false for a folder that exists already, so this checks that the test
    // starts in a fresh place.
    ASSERT_TRUE(root.mkdir(QStringLiteral("store")) && root.mkdir(QStringLiteral("programs")) &&
                root.mkdir(QStringLiteral("settings")));
    storeDir = QDir(path(QStringLiteral("store")));
    companionDir = path(QStringLiteral("programs"));
    dialogs.confirmAnswer = false;
}

std::unique_ptr<MainWindow> ViewerTest::makeMainWindow() {
    // The date comes from a callback with a fixed answer, so what the window shows does not depend
    // on the day of the run.
    return std::make_unique<MainWindow>(
        dialogs, shell, [] { return kToday; }, settings(), storeDir, companionDir);
}

QString ViewerTest::scheduleName(int slot) {
    return QStringLiteral("Бригада %1").arg(slot);
}

// Writes the schedule's own file and leaves the index alone; writeStore() is what lists it as
// used.
void ViewerTest::writeSchedule(int slot) const {
    ScheduleStore(toPath(storeDir.path()))
        .writeSchedule(
            {toUtf8(scheduleName(slot)), scheduleFileName(slot), static_cast<std::uint16_t>(slot)},
            dayNightRestSchedule());
}

void ViewerTest::writeStore(std::initializer_list<int> usedSlots) const {
    IndexSlots slots{};
    for (const int slot : usedSlots) {
        // Slots count from 1 and the array from 0: {1, 4} fills slots[0] and slots[3]. Numbers
        // must lie within the index, as nothing checks them here.
        raspslot& entry = slots[static_cast<std::size_t>(slot - 1)];
        entry.used = 1;
        entry.name.assign(encodeCut(toUtf8(scheduleName(slot)), kScheduleNameBytes));
        entry.filename.assign(toCp1251(scheduleFileName(slot)));
        writeSchedule(slot);
    }
    // The index is built from the given slots alone. After writeStore({1}) and then
    // writeStore({2}) it lists only slot 2, though the schedule file of slot 1 has not been
    // removed.
    const auto bytes = writeIndex(slots);
    writeFileBytes(indexPath(), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qsizetype>(bytes.size())));
}

QString ViewerTest::indexPath() const {
    return storeDir.filePath(QStringLiteral("rasps.skd"));
}

QByteArray ViewerTest::indexBytes() const {
    return readFileBytesIfAny(indexPath());
}

void ViewerTest::addCompanion(const QString& baseName) const {
    // Opening for writing is enough to create the file, which stays empty.
    QFile file(companionPath(companionDir, baseName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QImage ViewerTest::expectedPicture(std::initializer_list<ViewRequest> drawings) {
    // The main window lives only until the end of this statement; the QImage keeps the pixels
    // beyond it.
    QImage image = picture(*makeMainWindow());
    Canvas canvas(image);
    for (const ViewRequest& drawing : drawings)
        BuildView(ScheduleStore(toPath(storeDir.path())), drawing.entry, drawing.monthIndex,
                  drawing.year, fromSysDays(std::chrono::sys_days{kToday}), canvas,
                  readAbsenceColors(settings()));
    return image;
}

void ViewerTest::click(const QWidget& window, const char* buttonName) {
    // A real mouse click respects the button's state, so a disabled button does nothing.
    QTest::mouseClick(control<QPushButton>(window, buttonName), Qt::LeftButton);
}

QImage ViewerTest::picture(const QWidget& mainWindow) {
    return control<PictureBox>(mainWindow, "Img")->picture();
}

QStringList ViewerTest::listItems(const QWidget& mainWindow) {
    const auto* list = control<QComboBox>(mainWindow, "ComboBox_rasp");
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}
