#include "editor_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <store/settings.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "editor_test";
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

std::optional<QColor> FakeDialogs::chooseColor(QWidget*, const QColor& initial) {
    colourStarts.push_back(initial);
    if (colourAnswers.empty()) {
        ADD_FAILURE() << "colour dialog not scripted";
        return std::nullopt;
    }
    const std::optional<QColor> answer = colourAnswers.front();
    colourAnswers.pop_front();
    return answer;
}

QString FakeDialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
    ADD_FAILURE() << "unexpected file dialog";
    return {};
}

QString FakeDialogs::openFileName(QWidget*, const QString&, const QString&) {
    ADD_FAILURE() << "unexpected file dialog";
    return {};
}

void EditorTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
}

TForm_add_rasp& EditorTest::openEditor(std::chrono::year_month_day today) {
    window = std::make_unique<TForm_add_rasp>(
        dialogs, [today] { return today; }, QDir(dir.path()));
    window->show();
    // The free-slot test is queued behind the first show.
    QCoreApplication::processEvents();
    return *window;
}

void EditorTest::click(const char* buttonName) const {
    QTest::mouseClick(control<QPushButton>(buttonName), Qt::LeftButton);
}

void EditorTest::pick(const char* comboName, int index) const {
    auto* combo = control<QComboBox>(comboName);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), index);
}

// Key events that carry their text, as an input method sends them: QTest's own typing is
// Latin-1 only.
void EditorTest::typeInto(QWidget* field, const QString& text) const {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

void EditorTest::stepYear(int steps) const {
    auto* spinner = control<QWidget>("UpDown1");
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(spinner, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
}

void EditorTest::enterMode(const QString& name) const {
    auto* field = control<QLineEdit>("Edit_rezh");
    // The click selects the prompt, so that typing replaces it.
    QTest::mouseClick(field, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (name.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        typeInto(field, name);
    click("Button_rezh_add");
}

void EditorTest::enterModes(const QStringList& names) const {
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            click("Button_add_rezh");
        enterMode(names[i]);
    }
    click("Button_rezh_ok");
}

void EditorTest::composeDays(const std::vector<int>& modeNumbers) const {
    for (std::size_t i = 0; i < modeNumbers.size(); ++i) {
        if (i > 0)
            click("Button_next_day");
        pick("ComboBox_rezh", modeNumbers[i] - 1);
        click("Button_rasp_add");
    }
}

void EditorTest::chooseColour(const QColor& colour) {
    dialogs.colourAnswers.push_back(colour);
    click("Button_ch_cvet");
}

QString EditorTest::path(const QString& fileName) const {
    return dir.filePath(fileName);
}

QByteArray EditorTest::fileBytes(const QString& fileName) const {
    QFile file(path(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int EditorTest::handshake() const {
    return Settings::ReadHandshake();
}
