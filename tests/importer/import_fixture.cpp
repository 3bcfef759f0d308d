#include "import_fixture.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "importer_test";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

private:
    std::unique_ptr<QApplication> app;
};

[[maybe_unused]] const auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void FakeDialogs::message(QWidget*, const QString& text) {
    messages << text;
}

void FakeDialogs::error(QWidget*, const QString& text) {
    errors << text;
}

bool FakeDialogs::confirm(QWidget*, const QString& text) {
    ADD_FAILURE() << "unexpected confirmation: " << text.toStdString();
    return false;
}

std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor&) {
    ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
}

QString FakeDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                  const QString& filter) {
    suggestedNames << suggested;
    return openFileName(parent, caption, filter);
}

QString FakeDialogs::openFileName(QWidget*, const QString&, const QString&) {
    ++fileDialogs;
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "file dialog not scripted";
        return {};
    }
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

rasprec MakeSchedule(int year, int month, int day, const std::vector<int>& cycle,
                     const std::vector<std::pair<QString, TColor>>& modes) {
    rasprec schedule;
    schedule.startdate = EncodeDate(year, month, day);
    schedule.cyclelen = static_cast<std::uint16_t>(cycle.size());
    for (std::size_t i = 0; i < cycle.size(); ++i)
        schedule.cycle[i] = static_cast<std::uint16_t>(cycle[i]);
    schedule.modecount = static_cast<std::uint16_t>(modes.size());
    for (std::size_t k = 0; k < modes.size(); ++k)
        schedule.modes[k] = MakeMode(modes[k].first, modes[k].second);
    return schedule;
}

rasprec WorkedExample() {
    return MakeSchedule(2008, 1, 1, {1, 1, 2},
                        {{QStringLiteral("в день"), MakeColor(255, 0, 0)},
                         {QStringLiteral("выходной"), MakeColor(0, 0, 255)}});
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QMap<QString, QByteArray> Snapshot(const QDir& dir) {
    QMap<QString, QByteArray> files;
    for (const QString& name : dir.entryList(QDir::Files))
        files.insert(name, ReadFileBytes(dir.filePath(name)));
    return files;
}

void ImportTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
    storeInDir = std::make_unique<ScheduleStore>(QDir(dir.path()));
}

ScheduleEntry ImportTest::addSchedule(const QString& name, const rasprec& schedule) {
    if (!QFile::exists(store().indexPath()))
        store().CheckIndexFile([](const QString&) {});
    const std::optional<ScheduleEntry> entry = store().ClaimSlot(name);
    if (!entry)
        throw std::runtime_error("index full");
    store().WriteSchedule(*entry, schedule);
    return *entry;
}

ImportWindow& ImportTest::openWindow() {
    window = std::make_unique<ImportWindow>(
        dialogs, [] { return kToday; }, QDir(dir.path()));
    window->show();
    return *window;
}

void ImportTest::click(const char* buttonName) const {
    QTest::mouseClick(control<QPushButton>(buttonName), Qt::LeftButton);
}

QStringList ImportTest::listedNames() const {
    QStringList names;
    auto* list = control<QListWidget>("scheduleList");
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

QString ImportTest::path(const QString& fileName) const {
    return dir.filePath(fileName);
}
