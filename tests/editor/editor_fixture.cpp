/*
 * Opens the editor window on the test's folder and works its controls with mouse and key events,
 * so that tests go through the same event handling as a user. openEditor or openEditorOn comes
 * first, as both create the window that the other helpers act on. The larger steps are built from
 * the smaller: enterModes repeats enterMode, and composeDays repeats pick and click.
 */
#include "editor_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <store/settings.h>
#include <support/application_environment.h>

namespace {

// Initialising this constant registers the environment before main runs; the pointer itself is not
// read.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    addApplicationEnvironment<QApplication>("editor_test");

} // namespace

EditorWindow& EditorTest::openEditor(std::chrono::year_month_day today) {
    // Assigning the new window destroys one left from an earlier call, so a test may open the
    // editor repeatedly.
    window = std::make_unique<EditorWindow>(
        dialogs, [today] { return today; }, settings(), QDir(dir.path()));
    window->show();
    // The free-slot test is queued behind the first show.
    QCoreApplication::processEvents();
    return *window;
}

EditorWindow& EditorTest::openEditorOn(int slot) {
    window = std::make_unique<EditorWindow>(
        dialogs, [] { return kToday; }, settings(), QDir(dir.path()));
    // The slot has to be set before the window is shown and the events run, as a refusal takes
    // effect there.
    window->editSlot(slot);
    window->show();
    // A refused slot closes the window here.
    QCoreApplication::processEvents();
    // A user saves long after the first painting, which writes the opening.
    if (window->isVisible()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    return *window;
}

void EditorTest::click(const char* buttonName) const {
    QTest::mouseClick(control<QPushButton>(buttonName), Qt::LeftButton);
}

void EditorTest::pick(const char* comboName, int index) const {
    auto* combo = control<QComboBox>(comboName);
    // Home makes the start the same whatever was chosen before: index 2 is then Home, Down, Down.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    // Fails when the list is too short for the index. It leaves only this function; the caller
    // goes on.
    ASSERT_EQ(combo->currentIndex(), index);
}

// Key events that carry their text, as an input method sends them: QTest's own typing is
// Latin-1 only.
void EditorTest::typeInto(QWidget* field, const QString& text) const {
    for (const QChar character : text) {
        // The key is unknown on purpose: the field gets the character from the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

void EditorTest::stepYear(int steps) const {
    auto* spinner = control<QWidget>("UpDown1");
    // The sign gives the direction: -3 presses Down three times, 0 nothing.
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
        // The field is already open for the first mode; each later one has to be asked for.
        if (i > 0)
            click("Button_add_rezh");
        enterMode(names[i]);
    }
    click("Button_rezh_ok");
}

void EditorTest::composeDays(const std::vector<int>& modeNumbers) const {
    for (std::size_t i = 0; i < modeNumbers.size(); ++i) {
        // The first day is already shown, so {1, 2} moves on only once, between the two days.
        if (i > 0)
            click("Button_next_day");
        pick("ComboBox_rezh", modeNumbers[i] - 1);
        click("Button_rasp_add");
    }
}

void EditorTest::chooseColour(const QColor& colour) {
    // The click opens the colour dialog, so its answer must be there first.
    dialogs.colourAnswers.push_back(colour);
    click("Button_ch_cvet");
}
