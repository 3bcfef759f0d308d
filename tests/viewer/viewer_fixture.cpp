#include "viewer_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <platform/canvas.h>
#include <store/cp1251.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <viewer/calendar/build_view.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/controls.h>

namespace {

// The widgets need an application object before the first test makes a window.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "viewer_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Day, night, off and off again, from 1 January 2008.
rasprec SampleSchedule() {
    rasprec record;
    record.startdate = EncodeDate(2008, 1, 1);
    record.cyclelen = 4;
    record.cycle = {1, 2, 3, 3};
    record.modes[0] = MakeMode(QStringLiteral("день"), MakeColor(250, 200, 60));
    record.modes[1] = MakeMode(QStringLiteral("ночь"), MakeColor(60, 110, 180));
    record.modes[2] = MakeMode(QStringLiteral("выходной"), MakeColor(120, 160, 100));
    record.modecount = 3;
    return record;
}

} // namespace

void FakeDialogs::message(QWidget*, const QString& text) {
    messages << text;
}
void FakeDialogs::error(QWidget*, const QString& text) {
    errors << text;
}
bool FakeDialogs::confirm(QWidget*, const QString& text) {
    questions << text;
    return answerOk;
}
std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor&) {
    ADD_FAILURE() << "the viewer asked for a colour";
    return std::nullopt;
}
QString FakeDialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
    ADD_FAILURE() << "the viewer asked for a file";
    return {};
}
QString FakeDialogs::openFileName(QWidget*, const QString&, const QString&) {
    ADD_FAILURE() << "the viewer asked for a file";
    return {};
}

void ViewerTest::SetUp() {
    ASSERT_TRUE(work.isValid());
    QDir root(work.path());
    ASSERT_TRUE(root.mkdir(QStringLiteral("store")) && root.mkdir(QStringLiteral("programs")) &&
                root.mkdir(QStringLiteral("settings")));
    storeDir = QDir(root.filePath(QStringLiteral("store")));
    companionDir = root.filePath(QStringLiteral("programs"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       root.filePath(QStringLiteral("settings")));
}

std::unique_ptr<TForm1> ViewerTest::makeMainWindow() {
    return std::make_unique<TForm1>(
        dialogs, shell, [] { return kToday; }, storeDir, companionDir);
}

QString ViewerTest::scheduleName(int slot) {
    return QStringLiteral("Бригада %1").arg(slot);
}

void ViewerTest::writeSchedule(int slot) const {
    ScheduleStore(storeDir).WriteSchedule(
        {scheduleName(slot), ScheduleFileName(slot), static_cast<std::uint16_t>(slot)},
        SampleSchedule());
}

void ViewerTest::writeStore(std::initializer_list<int> usedSlots) const {
    IndexSlots slots{};
    for (const int slot : usedSlots) {
        raspslot& entry = slots[static_cast<std::size_t>(slot - 1)];
        entry.used = 1;
        entry.name.assign(EncodeCut(scheduleName(slot), kScheduleNameBytes));
        entry.filename.assign(ScheduleFileName(slot).toLatin1());
        writeSchedule(slot);
    }
    const auto bytes = WriteIndex(slots);
    QFile file(ScheduleStore(storeDir).indexPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

QByteArray ViewerTest::indexBytes() const {
    QFile file(ScheduleStore(storeDir).indexPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ViewerTest::addCompanion(const QString& baseName) const {
    QFile file(CompanionPath(companionDir, baseName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QImage ViewerTest::expectedPicture(std::initializer_list<ViewRequest> drawings) {
    QImage image = picture(*makeMainWindow());
    Canvas canvas(image);
    for (const ViewRequest& drawing : drawings)
        BuildView(ScheduleStore(storeDir), drawing.entry, drawing.monthIndex, drawing.year, canvas);
    return image;
}

void ViewerTest::click(const QWidget& window, const char* buttonName) {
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
