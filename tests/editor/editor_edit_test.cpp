#include "editor_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/settings.h>
#include <support/test_files.h>

namespace {

const QString kSavedMessage = QStringLiteral("Расписание успешно сохранено!");
const TDateTime kJune20 = EncodeDate(2009, 6, 20);
const TDateTime kJune21 = EncodeDate(2009, 6, 21);
const TDateTime kJune22 = EncodeDate(2009, 6, 22);
const TDateTime kJune23 = EncodeDate(2009, 6, 23);

DayChanges storedChanges() {
    DayChanges changes;
    changes.set(kJune20, 3);
    changes.set(kJune21, kNoMode);
    changes.set(kJune22, 1);
    changes.set(kJune23, Absence::Leave);
    return changes;
}

ScheduleHours storedHours() {
    ScheduleHours hours;
    hours.modes[0] = WorkingTime{.start = 8 * 60, .end = 20 * 60, .breakMinutes = 30};
    hours.modes[2] = WorkingTime{.start = 9 * 60, .end = 18 * 60, .breakMinutes = 60};
    hours.weekHours = 36;
    return hours;
}

} // namespace

// Slot 1 holds another schedule; slot 2 the one edited, "день", "ночь", "отдых" from 10 June
// 2009 with cycle 1, 2, 3, 3, day changes (a day of leave among them) and hours.
class EditorEditTest : public EditorTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EditorTest::SetUp());
        const auto quiet = [](const std::string&) {};
        store().AddSchedule("другое", oneDaySchedule(), quiet);
        store().AddSchedule("Бригада 2", dayNightRestSchedule(), quiet, storedChanges(),
                            storedHours());
    }

    ScheduleStore store() const { return ScheduleStore(toPath(dir.path())); }
    ScheduleEntry slot(int number) const { return store().loadUsedSlots().at(number - 1); }
    ScheduleHours hoursOf(int number) const {
        const ScheduleEntry entry = slot(number);
        return store().readHours(entry, store().readSchedule(entry));
    }
    QString memo() const { return control<QPlainTextEdit>("Memo_raspisanie")->toPlainText(); }
    bool enabled(const char* name) const { return control<QWidget>(name)->isEnabled(); }
};

TEST_F(EditorEditTest, LoadShowsTheStoredScheduleAtItsFirstCycleDay) {
    openEditorOn(2);

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(control<QLineEdit>("Edit_rasp_name")->text(), QStringLiteral("Бригада 2"));
    EXPECT_EQ(control<QComboBox>("ComboBox_day")->currentText(), QStringLiteral("10"));
    EXPECT_EQ(control<QComboBox>("ComboBox_month")->currentIndex(), 5);
    EXPECT_EQ(control<QLineEdit>("Edit_year")->text(), QStringLiteral("2009"));
    const rasprec stored = dayNightRestSchedule();
    EXPECT_EQ(window->state().ModeCount, 3);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(window->state().ModeTable[k].color, stored.modes[k].color);
    auto* modes = control<QComboBox>("ComboBox_rezh");
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(2), QStringLiteral("отдых"));
    EXPECT_EQ(modes->currentIndex(), 0);
    EXPECT_EQ(memo(), QStringLiteral("1-й день графика: день\n2-й день графика: ночь\n"
                                     "3-й день графика: отдых\n4-й день графика: отдых"));
    EXPECT_EQ(control<QWidget>("Label8")->property("text").toString(),
              QStringLiteral("1-й день графика:"));
    for (const char* name : {"ComboBox_rezh", "Button_rasp_add", "Button_next_day",
                             "Button_glob_ok", "Button_add_rezh", "Button_ch_cvet"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : {"Edit_rezh", "Button_rezh_add", "Button_rezh_ok"})
        EXPECT_FALSE(enabled(name)) << name;
}

// A full store is no reason to refuse: the schedule goes back into its own slot.
TEST_F(EditorEditTest, OpensOnAFullStore) {
    for (int n = 3; n <= 30; ++n)
        store().AddSchedule(std::to_string(n), oneDaySchedule(), [](const std::string&) {});
    openEditorOn(30);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(EditorEditTest, OneChangedCycleDayIsSavedIntoItsSlotWithItsChangesAndHours) {
    const ScheduleHours hours = hoursOf(2);
    openEditorOn(2);
    const QByteArray other = fileBytes(QStringLiteral("rasp1.skd"));
    click("Button_next_day");
    EXPECT_EQ(control<QComboBox>("ComboBox_rezh")->currentIndex(), 1);
    pick("ComboBox_rezh", 0);
    click("Button_rasp_add");
    EXPECT_EQ(memo().split('\n').at(1), QStringLiteral("2-й день графика: день"));
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(dialogs.messages.last(), kSavedMessage);
    const std::vector<ScheduleEntry> entries = store().loadUsedSlots();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Бригада 2");
    EXPECT_EQ(entries[1].slot, 2);
    rasprec expected = dayNightRestSchedule();
    expected.cycle[1] = 1;
    const rasprec saved = store().readSchedule(entries[1]);
    EXPECT_EQ(writeRasprec(saved), writeRasprec(expected));
    EXPECT_EQ(store().readChanges(entries[1], saved), storedChanges());
    EXPECT_EQ(store().readHours(entries[1], saved), hours);
    EXPECT_EQ(fileBytes(QStringLiteral("rasp1.skd")), other);
    EXPECT_EQ(handshake(), Settings::HandshakeStep::SavedAndClosed);
    EXPECT_FALSE(window->isVisible());
}

// Among the stored days the colour button recolours the mode chosen for the day, and only it.
TEST_F(EditorEditTest, TheChosenModeIsRecolouredAlone) {
    openEditorOn(2);
    pick("ComboBox_rezh", 1);
    dialogs.colourAnswers = {QColor(10, 20, 30)};
    click("Button_ch_cvet");
    EXPECT_EQ(dialogs.colourStarts,
              std::vector<QColor>{toQColor(dayNightRestSchedule().modes[1].color)});
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    rasprec expected = dayNightRestSchedule();
    expected.modes[1].color = makeColor(10, 20, 30);
    EXPECT_EQ(writeRasprec(store().readSchedule(slot(2))), writeRasprec(expected));
}

// Past the stored cycle's last day the cycle grows as a new one is composed; a new name is stored.
TEST_F(EditorEditTest, CycleGrowsPastItsLastDayAndTheNameChanges) {
    openEditorOn(2);
    auto* name = control<QLineEdit>("Edit_rasp_name");
    name->clear();
    typeInto(name, QStringLiteral("Бригада 3"));
    for (int day = 2; day <= 5; ++day)
        click("Button_next_day");
    EXPECT_FALSE(enabled("Button_glob_ok"));
    pick("ComboBox_rezh", 1);
    click("Button_rasp_add");
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    const ScheduleEntry entry = slot(2);
    EXPECT_EQ(entry.name, "Бригада 3");
    const rasprec saved = store().readSchedule(entry);
    EXPECT_EQ(saved.cyclelen, 5);
    EXPECT_EQ(saved.cycle[4], 2);
    EXPECT_EQ(store().readChanges(entry, saved), storedChanges());
}

// Cleared and entered again with two modes, the day changes to the third are the user's to keep
// without a mode (true) or to drop; the third mode's working times go.
class RemovedModeTest : public EditorEditTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RemovedModeTest, ChangesOfARemovedModeAreKeptWithoutModeOrDropped) {
    const bool keep = GetParam();
    dialogs.confirmAnswer = keep;
    ScheduleHours hours = hoursOf(2);
    openEditorOn(2);
    click("Button_clear");
    typeInto(control<QLineEdit>("Edit_rasp_name"), QStringLiteral("Бригада 2"));
    enterModes({QStringLiteral("день"), QStringLiteral("ночь")});
    composeDays({1, 2});
    click("Button_glob_ok");

    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].startsWith(
        QStringLiteral("Изменённых дней с режимом, которого больше нет: 1.")))
        << dialogs.questions[0].toStdString();
    const ScheduleEntry entry = slot(2);
    const rasprec saved = store().readSchedule(entry);
    EXPECT_EQ(saved.modecount, 2);
    DayChanges expected;
    if (keep)
        expected.set(kJune20, kNoMode);
    expected.set(kJune21, kNoMode);
    expected.set(kJune22, 1);
    expected.set(kJune23, Absence::Leave);
    EXPECT_EQ(store().readChanges(entry, saved), expected);
    hours.modes[2].reset();
    EXPECT_EQ(store().readHours(entry, saved), hours);
}

INSTANTIATE_TEST_SUITE_P(BothAnswers, RemovedModeTest, ::testing::Bool());

// The slot comes from the command line: one that holds no schedule is told, and the window
// closes once it is up, with nothing written.
TEST_F(EditorEditTest, ASlotWithoutAScheduleIsRefused) {
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    const QByteArray index = fileBytes(QStringLiteral("rasps.skd"));
    for (const int number : {0, 3, 31, -1}) {
        SCOPED_TRACE(number);
        dialogs.errors.clear();
        openEditorOn(number);
        EXPECT_EQ(dialogs.errors,
                  QStringList{QStringLiteral(
                      "Этого расписания больше нет в списке: его нельзя изменить.")});
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    EXPECT_EQ(fileBytes(QStringLiteral("rasps.skd")), index);
}

TEST(EditedSlotArgument, ReadsTheSlotAfterItsOption) {
    struct Case {
        QStringList arguments;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {{"novoplan"}, std::nullopt},
        {{"novoplan", "--slot", "7"}, 7},
        {{"novoplan", "--slot", "семь"}, 0},
        {{"novoplan", "--slot"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editedSlotArgument(c.arguments), c.slot) << c.arguments.join(' ').toStdString();
}
