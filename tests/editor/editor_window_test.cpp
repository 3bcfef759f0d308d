/*
 * Checks the editor window itself: the places, tab order and colours of its controls, the steps
 * from mode entry to a full cycle, the date fields, the drawn list of modes, clearing, and the
 * handshake at opening and closing. The tests act through the fixture's clicks, picks and typing,
 * then read the result from the widgets, from window->state() and from the pixels of the two
 * pictures. Which step the window has reached is judged by a row of nine enabled flags, compared
 * with one constant for each step.
 */
#include "editor_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <platform/canvas.h>
#include <platform/picture_box.h>
#include <platform/qt_text.h>
#include <store/colors.h>
#include <store/settings.h>
#include <store/texts.h>
#include <string>
#include <support/test_files.h>
#include <support/window_look_checks.h>

using namespace std::chrono;

namespace {

// The background of the mode picture as well as of the entry field; kTextQColor also draws the
// outline of a mode's square.
const QColor kFieldQColor(236, 233, 216);
const QColor kTextQColor(5, 54, 24);

// Enabled flags of Edit_rezh, Button_ch_cvet, Button_rezh_add, Button_add_rezh, Button_rezh_ok,
// ComboBox_rezh, Button_rasp_add, Button_next_day and Button_glob_ok.
const std::string kModeEntry = "111000000";
// Button_add_rezh goes on to another mode, Button_rezh_ok ends mode entry; the name field stays
// locked until one of them is used.
const std::string kModeStored = "000110000";
// After the seventh mode the way to an eighth is closed, so mode entry can only be ended.
const std::string kModeLimit = "000010000";
const std::string kDayChoice = "000001100";
const std::string kDayStored = "000000011";
// After day 16 there is no next day, which leaves saving.
const std::string kCycleFull = "000000001";

// Compares pixel by pixel. An image without pixels has nothing to differ and counts as filled.
bool filledWith(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

} // namespace

class EditorWindowTest : public EditorTest {
protected:
    // Builds one character for each control, in the order the constants above rely on; changing
    // one order means changing the other. isEnabled() also reports '0' for a control whose parent
    // is disabled.
    std::string enabledRow() const {
        std::string row;
        for (const char* name :
             {"Edit_rezh", "Button_ch_cvet", "Button_rezh_add", "Button_add_rezh", "Button_rezh_ok",
              "ComboBox_rezh", "Button_rasp_add", "Button_next_day", "Button_glob_ok"})
            row += control<QWidget>(name)->isEnabled() ? '1' : '0';
        return row;
    }
    void expectDays(int count, int selectedDay) const {
        auto* days = control<QComboBox>("ComboBox_day");
        EXPECT_EQ(days->count(), count);
        EXPECT_EQ(days->itemText(count - 1), QString::number(count));
        EXPECT_EQ(days->currentText(), QString::number(selectedDay));
    }
    QString yearShown() const { return control<QLineEdit>("Edit_year")->text(); }
    const QImage& modePicture() const { return control<PictureBox>("Image_rezh")->picture(); }
    const QImage& swatch() const { return control<PictureBox>("Image1")->picture(); }
};

TEST_F(EditorWindowTest, ControlsStandInTheirPlacesAndTabOrder) {
    openEditor();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Добавить новое расписание"));
    EXPECT_EQ(window->size(), QSize(670, 397));
    EXPECT_EQ(window->pos(), QPoint(213, 148));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(212, 214, 186));

    expectControlPlaces(
        *window,
        {
            {"Label1", {24, 24, 114, 13}},           {"Edit_rasp_name", {141, 19, 396, 21}},
            {"Label2", {24, 56, 274, 13}},           {"ComboBox_day", {304, 52, 49, 21}},
            {"Label3", {313, 72, 24, 13}},           {"ComboBox_month", {358, 52, 98, 21}},
            {"Label4", {386, 72, 32, 13}},           {"Edit_year", {472, 52, 49, 21}},
            {"UpDown1", {521, 52, 17, 21}},          {"Label5", {490, 72, 17, 13}},
            {"GroupBox1", {336, 96, 313, 289}},      {"Memo_raspisanie", {16, 24, 281, 185}},
            {"Label8", {13, 221, 91, 13}},           {"ComboBox_rezh", {106, 218, 114, 21}},
            {"Button_rasp_add", {229, 216, 75, 25}}, {"Button_next_day", {24, 253, 129, 25}},
            {"Button_glob_ok", {168, 253, 137, 25}}, {"GroupBox2", {16, 96, 305, 289}},
            {"Label6", {16, 23, 273, 39}},           {"Image_rezh", {16, 72, 273, 137}},
            {"Edit_rezh", {16, 220, 105, 21}},       {"Image1", {126, 220, 20, 20}},
            {"Button_ch_cvet", {151, 218, 50, 25}},  {"Button_rezh_add", {214, 218, 75, 25}},
            {"Button_add_rezh", {35, 253, 123, 25}}, {"Button_rezh_ok", {166, 253, 123, 25}},
            {"Button_clear", {552, 18, 97, 25}},     {"Button_exit", {552, 56, 97, 25}},
        });
    EXPECT_EQ(modePicture().size(), QSize(273, 137));
    auto* hint = control<QLabel>("Label6");
    EXPECT_EQ(hint->text(),
              QStringLiteral("Какие бывают дни в расписании? (напр. \"в день\" , \"выходной\", или "
                             "\"с 8.00 до 17.00\", и т.п.). Введите режим работы и выберете цвет "
                             "для его обозначения."));

    // The controls for composing days come before those for entering modes, although modes are
    // entered first. Memo_raspisanie is not in the list, so its refusal of Tab focus is checked
    // separately below.
    const QStringList tabOrder = {
        "Edit_rasp_name",  "ComboBox_day",   "ComboBox_month",  "Edit_year",
        "UpDown1",         "ComboBox_rezh",  "Button_rasp_add", "Button_next_day",
        "Button_glob_ok",  "Edit_rezh",      "Button_ch_cvet",  "Button_rezh_add",
        "Button_add_rezh", "Button_rezh_ok", "Button_clear",    "Button_exit"};
    EXPECT_EQ(tabOrderOf(*window, tabOrder), tabOrder);
    EXPECT_FALSE(control<QWidget>("Memo_raspisanie")->focusPolicy() & Qt::TabFocus);
}

TEST_F(EditorWindowTest, DisabledControlsLoseTheTextColour) {
    openEditor();
    // Storing a mode with the prompt left as it is brings the window to a state that has both
    // enabled and disabled buttons, lists and text fields.
    click("Button_rezh_add");
    // The role says which palette entry is checked as the text colour: ButtonText for buttons and
    // drop-down lists, Text for line edits.
    struct Shown {
        const char* name;
        QPalette::ColorRole role;
    };
    // In Mode stored the first of each pair is enabled and the second disabled.
    const std::pair<Shown, Shown> pairs[] = {
        {{"Button_add_rezh", QPalette::ButtonText}, {"Button_rezh_add", QPalette::ButtonText}},
        {{"Button_rezh_ok", QPalette::ButtonText}, {"Button_glob_ok", QPalette::ButtonText}},
        {{"ComboBox_month", QPalette::ButtonText}, {"ComboBox_rezh", QPalette::ButtonText}},
        {{"Edit_rasp_name", QPalette::Text}, {"Edit_rezh", QPalette::Text}},
    };
    for (const auto& [enabled, disabled] : pairs) {
        auto* on = control<QWidget>(enabled.name);
        auto* off = control<QWidget>(disabled.name);
        ASSERT_TRUE(on->isEnabled()) << enabled.name;
        ASSERT_FALSE(off->isEnabled()) << disabled.name;
        EXPECT_EQ(on->palette().color(QPalette::Active, enabled.role), kTextQColor) << enabled.name;
        EXPECT_NE(off->palette().color(QPalette::Disabled, disabled.role), kTextQColor)
            << disabled.name;
    }
    // Disabling changes the text colour of the field but must leave its background as it was.
    EXPECT_EQ(control<QWidget>("Edit_rezh")->palette().color(QPalette::Disabled, QPalette::Base),
              kFieldQColor);
}

TEST_F(EditorWindowTest, WizardStepsEnableTheControlsOfTheirState) {
    openEditor();
    EXPECT_EQ(dialogs.messages, QStringList{toQString(kFirstRunMessage)});
    // Opening over an empty directory creates the index: 3390 zero bytes, with no slot used.
    EXPECT_EQ(fileBytes("rasps.skd"), QByteArray(3390, '\0'));
    EXPECT_EQ(control<QComboBox>("ComboBox_month")->currentIndex(), 4);
    EXPECT_EQ(yearShown(), "2010");
    expectDays(31, 15);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);

    auto* modeField = control<QLineEdit>("Edit_rezh");
    EXPECT_EQ(enabledRow(), kModeEntry);
    EXPECT_EQ(modeField->text(), QStringLiteral("название режима"));
    QTest::mouseClick(modeField, Qt::LeftButton);
    // Pending events are handled before the selection is read, so that a selection made just after
    // the click counts too. With the prompt selected, typing replaces it.
    QCoreApplication::processEvents();
    EXPECT_EQ(modeField->selectedText(), modeField->text());

    for (int mode = 1; mode <= 7; ++mode) {
        if (mode > 1) {
            click("Button_add_rezh");
            EXPECT_EQ(enabledRow(), kModeEntry);
            // ModeCount includes the mode being entered: it is already 2 here before the second
            // name has been stored.
            EXPECT_EQ(window->state().ModeCount, mode);
        }
        enterMode("m" + QString::number(mode));
        if (mode < 7) {
            EXPECT_EQ(enabledRow(), kModeStored) << mode;
            EXPECT_EQ(modeField->text(), QStringLiteral("название режима"));
            EXPECT_FALSE(modeField->isReadOnly());
        }
    }
    EXPECT_EQ(enabledRow(), kModeLimit);
    EXPECT_EQ(modeField->text(), QStringLiteral("7 режимов-предел!"));
    EXPECT_TRUE(modeField->isReadOnly());
    // The button is disabled at the limit, so the click must leave the count at 7.
    click("Button_add_rezh");
    EXPECT_EQ(window->state().ModeCount, 7);

    click("Button_rezh_ok");
    EXPECT_EQ(enabledRow(), kDayChoice);
    auto* modeList = control<QComboBox>("ComboBox_rezh");
    ASSERT_EQ(modeList->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(modeList->itemText(i), "m" + QString::number(i + 1));
    // The first mode is preselected. The loop below stores its days without a pick, which is why
    // the memo lines end in m1.
    EXPECT_EQ(modeList->currentIndex(), 0);

    auto* dayLabel = control<QLabel>("Label8");
    for (int day = 1; day <= 16; ++day) {
        if (day > 1) {
            click("Button_next_day");
            EXPECT_EQ(enabledRow(), kDayChoice);
            EXPECT_EQ(dayLabel->text(), QString::number(day) + QStringLiteral("-й день графика:"));
        }
        click("Button_rasp_add");
        EXPECT_EQ(enabledRow(), day < 16 ? kDayStored : kCycleFull) << day;
    }
    // The button is disabled once day 16 is stored. CycleDays[0] holds the number of the current
    // day and must not move on to 17.
    click("Button_next_day");
    EXPECT_EQ(window->state().CycleDays[0], 16);

    const QStringList memo =
        control<QPlainTextEdit>("Memo_raspisanie")->toPlainText().split(QLatin1Char('\n'));
    // Sixteen day lines and the line about the limit.
    ASSERT_EQ(memo.size(), 17);
    EXPECT_EQ(memo[0], QStringLiteral("1-й день графика: m1"));
    EXPECT_EQ(memo[15], QStringLiteral("16-й день графика: m1"));
    EXPECT_EQ(memo[16], QStringLiteral("Достигнут предел продолжительности цикла (16 дней)"));
    for (const char* always : {"Edit_rasp_name", "ComboBox_day", "ComboBox_month", "UpDown1",
                               "Button_clear", "Button_exit"})
        EXPECT_TRUE(control<QWidget>(always)->isEnabled()) << always;
}

TEST_F(EditorWindowTest, DayListKeepsTheChosenDayWhereTheMonthHasIt) {
    openEditor(year{2009} / January / 31);
    // Day 31 does not exist in February 2009, so the selection drops to the last day, 28.
    pick("ComboBox_month", 1);
    expectDays(28, 28);
    // March has 31 days again, but the selection stays at 28: the earlier 31 is not brought back.
    pick("ComboBox_month", 2);
    expectDays(31, 28);

    openEditor(year{2008} / February / 29);
    stepYear(1);
    EXPECT_EQ(yearShown(), "2009");
    expectDays(28, 28);
    // The arrow keys in the year field step the spinner too.
    QTest::keyClick(control<QLineEdit>("Edit_year"), Qt::Key_Down);
    EXPECT_EQ(yearShown(), "2008");
    expectDays(29, 28);
}

TEST_F(EditorWindowTest, FebruaryHasTheDaysOfTheGregorianCalendar) {
    const std::pair<int, int> februaries[] = {
        {1900, 28}, {2000, 29}, {2008, 29}, {2009, 28}, {2100, 28}};
    for (const auto& [februaryYear, days] : februaries) {
        // Opens one year later and steps back, so the list under test is rebuilt by the step and
        // not by the opening. For 2000 it has to grow from the 28 days of 2001 to 29. The years
        // 1900 and 2100 are divisible by 100 but not by 400, so they have no leap day.
        openEditor(year{februaryYear + 1} / February / 1);
        stepYear(-1);
        auto* dayList = control<QComboBox>("ComboBox_day");
        EXPECT_EQ(dayList->count(), days) << februaryYear;
    }
}

TEST_F(EditorWindowTest, YearStaysWithinOneToNineThousandNineHundredNinetyNine) {
    openEditor(year{9999} / December / 31);
    const auto arrows = control<QWidget>("UpDown1")->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // The upper bound is tried both through stepYear() and through the arrow button; the second
    // arrow then shows that stepping down still works.
    stepYear(1);
    QTest::mouseClick(arrows[0], Qt::LeftButton);
    EXPECT_EQ(yearShown(), "9999");
    QTest::mouseClick(arrows[1], Qt::LeftButton);
    EXPECT_EQ(yearShown(), "9998");
    expectDays(31, 31);

    openEditor(year{1} / January / 1);
    stepYear(-1);
    EXPECT_EQ(yearShown(), "1");
}

TEST_F(EditorWindowTest, ModesTakeTheColourLastConfirmed) {
    openEditor();
    const QColor black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255);
    EXPECT_TRUE(filledWith(swatch(), black));
    // An empty answer stands for a cancelled colour dialog, which must leave the current colour
    // alone.
    dialogs.colourAnswers.push_back(std::nullopt);
    click("Button_ch_cvet");
    EXPECT_TRUE(filledWith(swatch(), black));
    click("Button_rezh_add");

    click("Button_add_rezh");
    chooseColour(red);
    EXPECT_TRUE(filledWith(swatch(), red));
    dialogs.colourAnswers.push_back(std::nullopt);
    click("Button_ch_cvet");
    EXPECT_TRUE(filledWith(swatch(), red));
    click("Button_rezh_add");
    // The third mode is stored without opening the dialog and takes over the red of the second.
    click("Button_add_rezh");
    click("Button_rezh_add");

    click("Button_add_rezh");
    chooseColour(blue);
    click("Button_rezh_add");

    const auto& modes = window->state().ModeTable;
    EXPECT_EQ(modes[0].color, 0u);
    EXPECT_EQ(modes[1].color, makeColor(255, 0, 0));
    EXPECT_EQ(modes[2].color, makeColor(255, 0, 0));
    EXPECT_EQ(modes[3].color, makeColor(0, 0, 255));
    // The dialog opens four times, each time with the colour current before its answer: black for
    // the cancelled one, black before red is chosen, red for the second cancelled one, red before
    // blue is chosen.
    const std::vector<QColor> starts = {black, black, red, red};
    EXPECT_EQ(dialogs.colourStarts, starts);
}

TEST_F(EditorWindowTest, ModeLinesShowWhatWillBeStored) {
    openEditor();
    chooseColour(QColor(255, 0, 0));
    const QString longName(60, QLatin1Char('i'));
    // Three names that cannot be shown as typed or have nothing to show: an empty one, one of 60
    // characters that is cut to 50, and one with a character that is stored as "?".
    enterModes({"", longName, QStringLiteral("a日b")});

    const auto& modes = window->state().ModeTable;
    EXPECT_EQ(modes[0].name.length, 0);
    EXPECT_EQ(toByteArray(modes[1].name.value()), QByteArray(50, 'i'));
    EXPECT_EQ(toByteArray(modes[2].name.value()), QByteArray("a?b"));
    auto* modeList = control<QComboBox>("ComboBox_rezh");
    EXPECT_EQ(modeList->itemText(0), QString());
    EXPECT_EQ(modeList->itemText(1), QString(50, QLatin1Char('i')));
    EXPECT_EQ(modeList->itemText(2), QStringLiteral("a?b"));

    // The nameless mode: its square alone, columns 20 to 32 of the line at y = 30.
    const QImage& picture = modePicture();
    for (int x = 0; x < 20; ++x)
        for (int y = 30; y < 43; ++y)
            ASSERT_EQ(picture.pixelColor(x, y), kFieldQColor) << x << "," << y;
    // The square is 13 by 13 pixels: its outline runs through columns 20 and 32 and rows 30 and
    // 42, its middle at (26, 36) has the mode's colour, and column 33 and row 43 are background
    // again.
    EXPECT_EQ(picture.pixelColor(20, 36), kTextQColor);
    EXPECT_EQ(picture.pixelColor(32, 36), kTextQColor);
    EXPECT_EQ(picture.pixelColor(26, 30), kTextQColor);
    EXPECT_EQ(picture.pixelColor(26, 42), kTextQColor);
    EXPECT_EQ(picture.pixelColor(26, 36), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(33, 36), kFieldQColor);
    EXPECT_EQ(picture.pixelColor(26, 43), kFieldQColor);

    // The long name's square follows the 50 stored characters, not the 60 typed ones.
    QImage scratch(10, 10, QImage::Format_RGB32);
    // The square starts 20 pixels after the end of the text, so its columns are width + 20 to
    // width + 32. The text is measured with a Canvas, because the width depends on the font. The
    // assertion keeps the square inside the picture before its pixels are read. Row 51 is the
    // middle of the second line, 15 rows below that of the first.
    const int width = Canvas(scratch).TextWidth(QString(50, QLatin1Char('i')));
    ASSERT_LT(width + 33, picture.width());
    EXPECT_EQ(picture.pixelColor(width + 20, 51), kTextQColor);
    EXPECT_EQ(picture.pixelColor(width + 26, 51), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(width + 19, 51), kFieldQColor);
}

TEST_F(EditorWindowTest, ClearAllReturnsToModeEntryKeepingTheColour) {
    openEditor();
    typeInto(control<QLineEdit>("Edit_rasp_name"), QStringLiteral("смены"));
    pick("ComboBox_month", 0);
    pick("ComboBox_day", 2);
    stepYear(-3);
    chooseColour(QColor(0, 128, 0));
    enterModes({"a", "b"});
    composeDays({1, 2, 1});
    // Overwrites the value written at the opening, so that Opened at the end of the test proves
    // that clearing writes it again.
    storeHandshakeValue(7);

    click("Button_clear");
    EXPECT_EQ(control<QLineEdit>("Edit_rasp_name")->text(), QString());
    EXPECT_EQ(control<QComboBox>("ComboBox_month")->currentIndex(), 4);
    EXPECT_EQ(yearShown(), "2010");
    expectDays(31, 15);
    EXPECT_TRUE(filledWith(modePicture(), kFieldQColor));
    EXPECT_TRUE(filledWith(swatch(), QColor(0, 128, 0)));
    EXPECT_EQ(control<QPlainTextEdit>("Memo_raspisanie")->toPlainText(), QString());
    EXPECT_EQ(control<QLabel>("Label8")->text(), QStringLiteral("1-й день графика:"));
    EXPECT_EQ(control<QComboBox>("ComboBox_rezh")->count(), 0);
    EXPECT_EQ(enabledRow(), kModeEntry);
    EXPECT_EQ(control<QLineEdit>("Edit_rezh")->text(), QStringLiteral("название режима"));
    EXPECT_FALSE(control<QLineEdit>("Edit_rezh")->isReadOnly());
    // Both counters start at 1, not 0, because they include the mode or day now being worked on.
    EXPECT_EQ(window->state().ModeCount, 1);
    EXPECT_EQ(window->state().CycleDays[0], 1);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
}

// The opening is written once the window has painted, or at a close that comes first, before the
// close raises it.
TEST_F(EditorWindowTest, TheOpeningIsWrittenAfterTheFirstPaintingOrBeforeAnEarlierClose) {
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "painted" : "closed first");
        // The value 7 differs from both values expected later, so it shows whether anything has
        // been written yet.
        storeHandshakeValue(7);
        // The window is built here by hand because openEditor() returns with the opening already
        // written, which would hide the moment between show() and the first painting.
        window = std::make_unique<EditorWindow>(
            dialogs, [] { return kToday; }, settings(), QDir(dir.path()));
        window->show();
        EXPECT_EQ(handshake(), static_cast<Settings::HandshakeStep>(7));
        if (painted) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            QCoreApplication::processEvents();
            EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
        }
        click("Button_exit");
        EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedOrClosed);
    }
}

// Here the close alone raises the handshake. A successful save, which also closes the window, ends
// at SavedAndClosed instead.
TEST_F(EditorWindowTest, ClosingWithoutSavingLeavesTheHandshakeAtOne) {
    openEditor();
    EXPECT_EQ(handshake(), Settings::HandshakeStep::Opened);
    click("Button_exit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedOrClosed);
}
