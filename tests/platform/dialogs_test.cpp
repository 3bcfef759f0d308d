/*
 * Exercises the dialogs, menus, print preview and file dialogs by acting as the user does. Most
 * tests find child widgets by object name, change them and compare what the dialog then gives
 * back, so those names and the exact Russian texts are part of what is checked. Calls that block
 * in a modal loop are answered by a timer queued before the call, which fires inside that loop.
 * Results noted by such callbacks are compared after the call has returned.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/platform_error.h>
#include <platform/print_preview.h>
#include <platform/qt_date.h>
#include <platform/save_file_dialog.h>
#include <platform/text_prompt.h>
#include <platform/working_time_dialog.h>
#include <support/print_qstring.h>
#include <support/test_files.h>
#include <support/user_folders.h>
#include <support/window_look_checks.h>

namespace {

// Invisible, but a line may wrap at it. The tests take it out to compare texts and count it to see
// where breaks were put.
constexpr QChar kZeroWidthSpace(0x200B);
const QString kQuestion = QStringLiteral("Вы действительно хотите удалить расписание: \"%1\"");

// Taller than any message.
constexpr int kUnlimitedHeight = 10000;

// A message naming a schedule wraps within its box, whatever the name: the whole text shows,
// and the box stays within half the screen, as a message box of ordinary words does.
TEST(MessageBoxTest, LongNamesWrapWithinTheBox) {
    // One unbroken run of 100 letters, one long name of ordinary words and one short name: the
    // first can wrap only at breaks added to it.
    const QString names[] = {
        QString(100, u'ж'),
        QStringLiteral("Котельная №2, дежурные слесари и операторы, второй участок, ночные "
                       "смены с подменой на время отпусков"),
        QStringLiteral("Бригада 1"),
    };
    const int halfScreen = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString text = kQuestion.arg(name);
        const auto box = makeMessageBox(nullptr, QMessageBox::Warning, text,
                                        QMessageBox::Ok | QMessageBox::Cancel);
        box->show();
        // Qt's own object name for the label that holds a message box's text.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(QString(label->text()).remove(kZeroWidthSpace), text);
        // Lays the text out again at the label's width with ample height. A word that cannot wrap
        // makes the result too wide, and a cut-off last line makes it too high, so the two checks
        // below catch both.
        const QRect wrapped = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), kUnlimitedHeight), Qt::TextWordWrap, label->text());
        EXPECT_LE(wrapped.width(), label->contentsRect().width());
        EXPECT_LE(wrapped.height(), label->contentsRect().height());
        EXPECT_LE(box->width(), halfScreen);
    }
}

TEST(MessageBoxTest, OnlyRunsTooLongForALineGetBreaks) {
    const QString ordinary = QStringLiteral("Файл \"rasp12.skd\" не найден.");
    EXPECT_EQ(breakableText(ordinary), ordinary);
    const QString run(60, u'ж');
    const QString breakable = breakableText(run);
    // With pieces of at most 24 letters, 60 letters need three pieces, for example 24, 24 and 12,
    // and so two breaks.
    EXPECT_EQ(breakable.count(kZeroWidthSpace), 2);
    for (const QString& piece : breakable.split(kZeroWidthSpace))
        EXPECT_LE(piece.size(), 24);
}

} // namespace

namespace {

TEST(TextPromptTest, StartsAtTheTextAndGivesTheEditedOne) {
    TextPrompt prompt(nullptr, QStringLiteral("Название"), QStringLiteral("Новое название:"),
                      QStringLiteral("Бригада 1"));
    prompt.show();
    auto* field = prompt.findChild<QLineEdit*>(QStringLiteral("Edit_text"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Бригада 1"));
    // The whole text starts selected, so that typing replaces the old name at once.
    EXPECT_EQ(field->selectedText(), QStringLiteral("Бригада 1"));
    field->setText(QStringLiteral("Смена Б"));
    EXPECT_EQ(prompt.text(), QStringLiteral("Смена Б"));
    QTest::mouseClick(prompt.findChild<QPushButton*>(QStringLiteral("Button_ok")), Qt::LeftButton);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    expectTextsFit(prompt, {"Label_prompt", "Edit_text", "Button_ok", "Button_cancel"});
}

// While the range has a problem it is written in the window and OK cannot be pressed.
TEST(DateRangeDialogTest, ShowsTheProblemAndHoldsOkBackUntilTheRangeIsRight) {
    // The choice is an index into the list, here 1 for the second entry. An empty text from
    // problemOf means that the range is right.
    const DateRangeRequest request{.title = QStringLiteral("Несколько дней"),
                                   .first = QDate(2010, 5, 3),
                                   .last = QDate(2010, 5, 3),
                                   .choices = {QStringLiteral("день"), QStringLiteral("ночь")},
                                   .choice = 1,
                                   .problemOf = [](QDate first, QDate last) {
                                       return first > last
                                                  ? QStringLiteral("Первый день позже последнего.")
                                                  : QString();
                                   }};
    DateRangeDialog dialog(nullptr, request);
    dialog.show();
    auto* first = dialog.findChild<QDateEdit*>(QStringLiteral("Date_first"));
    auto* last = dialog.findChild<QDateEdit*>(QStringLiteral("Date_last"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Button_ok"));
    auto* problem = dialog.findChild<QLabel*>(QStringLiteral("Label_problem"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(problem->text().isEmpty());
    EXPECT_EQ(dialog.chosen(), (DateRangeChoice{QDate(2010, 5, 3), QDate(2010, 5, 3), 1}));

    // 9 May is now later than the last day, 3 May, so the problem shows at once, without OK being
    // pressed.
    first->setDate(QDate(2010, 5, 9));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(problem->text(), QStringLiteral("Первый день позже последнего."));
    // Moving the other end clears the problem too: each of the two fields leads to a new check of
    // the range.
    last->setDate(QDate(2010, 5, 12));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.chosen(), (DateRangeChoice{QDate(2010, 5, 9), QDate(2010, 5, 12), 1}));

    // Every year the calendar holds can be entered, and no other.
    EXPECT_EQ(first->minimumDate(), QDate(1, 1, 1));
    EXPECT_EQ(last->maximumDate(), QDate(9999, 12, 31));
    expectTextsFit(dialog, {"Label_first", "Date_first", "Label_last", "Date_last", "Label_choice",
                            "ComboBox_choice", "Button_ok", "Button_cancel"});
}

// The brigades spread over the cycle as the count changes, the names typed stay, and OK waits for
// every brigade to have a name.
TEST(BrigadesDialogTest, SpreadsTheBrigadesOverTheCycleAndWantsEveryName) {
    // The free slots cap the number of brigades, hence the maximum of 5 below.
    BrigadesDialog dialog(nullptr,
                          {.rotaName = QStringLiteral("Смены"), .cycleLength = 8, .freeSlots = 5});
    dialog.show();
    auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("SpinBox_count"));
    auto* step = dialog.findChild<QSpinBox*>(QStringLiteral("SpinBox_step"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Button_ok"));
    EXPECT_EQ(count->minimum(), 2);
    EXPECT_EQ(count->maximum(), 5);
    // Four brigades over a cycle of 8 lie 8 / 4 = 2 days apart: 0, 2, 4 and 6.
    EXPECT_EQ(dialog.chosen(), (std::vector<BrigadeChoice>{{QStringLiteral("Бригада 1"), 0},
                                                           {QStringLiteral("Бригада 2"), 2},
                                                           {QStringLiteral("Бригада 3"), 4},
                                                           {QStringLiteral("Бригада 4"), 6}}));

    dialog.findChild<QLineEdit*>(QStringLiteral("LineEdit_name2"))
        ->setText(QStringLiteral("Вторая"));
    // Two brigades lie 8 / 2 = 4 apart, so the second moves from 2 to 4 while its typed name
    // stays.
    count->setValue(2);
    EXPECT_EQ(dialog.chosen(), (std::vector<BrigadeChoice>{{QStringLiteral("Бригада 1"), 0},
                                                           {QStringLiteral("Вторая"), 4}}));
    // The surplus lines must be gone, not just hidden: findChild() would still find a hidden
    // field, and the count of labels below would be higher.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("LineEdit_name3")), nullptr);
    EXPECT_EQ(dialog.findChildren<QLabel*>().size(), 6)
        << "the note, two fields' labels, two lines' labels and the problem";
    // A step of -1 puts the second brigade at -1. Setting the first one's shift to 3 by hand
    // afterwards leaves the second where it was, so shifts are not recounted from the first line.
    step->setValue(-1);
    dialog.findChild<QSpinBox*>(QStringLiteral("SpinBox_shift1"))->setValue(3);
    EXPECT_EQ(dialog.chosen(), (std::vector<BrigadeChoice>{{QStringLiteral("Бригада 1"), 3},
                                                           {QStringLiteral("Вторая"), -1}}));

    EXPECT_TRUE(ok->isEnabled());
    // A name of blanks alone counts as no name.
    dialog.findChild<QLineEdit*>(QStringLiteral("LineEdit_name1"))->setText(QStringLiteral("  "));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label_problem"))->text(),
              QStringLiteral("Дайте название каждой бригаде."));
    expectTextsFit(dialog, {"Label_note", "SpinBox_count", "SpinBox_step", "LineEdit_name1",
                            "SpinBox_shift1", "Button_ok", "Button_cancel"});
}

// The lines grow with the count up to a few, then scroll: with a line for every free slot the
// window stays as high as with eight, and OK on the screen.
TEST(BrigadesDialogTest, ManyBrigadesScrollInAWindowOfFixedHeight) {
    // More brigades than days in the cycle are allowed: up to 29 over a cycle of 4.
    BrigadesDialog dialog(nullptr,
                          {.rotaName = QStringLiteral("Смены"), .cycleLength = 4, .freeSlots = 29});
    dialog.show();
    auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("SpinBox_count"));
    const auto heightWith = [&dialog, count](int brigades) {
        count->setValue(brigades);
        // New lines show and the window takes its new size through posted events.
        QTest::qWait(50);
        return dialog.height();
    };
    // The calls must run in this order as separate statements, since each one changes the same
    // dialog and measures it.
    const int four = heightWith(4);
    const int eight = heightWith(8);
    EXPECT_GT(eight, four);
    EXPECT_EQ(heightWith(29), eight);
    // The last line exists although the window did not grow for it; it is reached by scrolling.
    EXPECT_NE(dialog.findChild<QLineEdit*>(QStringLiteral("LineEdit_name29")), nullptr);
    expectTextsFit(dialog, {"LineEdit_name1", "SpinBox_shift1", "Button_ok", "Button_cancel"});
}

// The kept settings shown; the times wait while reminders are off and keep their values; the
// schedules ticked give their slots, none ticked the one selected in the main window.
TEST(RemindersDialogTest, ShowsTheSettingsAndGivesTheSlotsTicked) {
    // Times are minutes after midnight, so 19:45 is 1185. A slot's bit is its number less one: 1U
    // << 6 stands for slot 7, the second schedule.
    const RemindersRequest request{
        .settings = {.enabled = false,
                     .eveningMinute = 19 * 60 + 45,
                     .hoursBefore = std::nullopt,
                     .slotMask = 1U << 6},
        .schedules = {{2, QStringLiteral("Бригада 1")}, {7, QStringLiteral("Бригада 2")}}};
    RemindersDialog dialog(nullptr, request);
    dialog.show();
    auto* enabled = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox_enabled"));
    auto* evening = dialog.findChild<QTimeEdit*>(QStringLiteral("TimeEdit_evening"));
    auto* before = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox_before"));
    auto* hours = dialog.findChild<QSpinBox*>(QStringLiteral("SpinBox_hours"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListWidget_schedules"));
    // Opening the dialog must not alter what was kept, even with reminders off and the fields
    // disabled.
    EXPECT_EQ(dialog.chosen(), request.settings);
    EXPECT_EQ(evening->time(), QTime(19, 45));
    EXPECT_FALSE(evening->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    // Rows follow the order of the request: slot 2 has no bit in the mask, slot 7 has.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    enabled->setChecked(true);
    EXPECT_TRUE(evening->isEnabled());
    // The hours depend on two boxes: turning reminders on is not enough while the box before them
    // is unticked.
    EXPECT_FALSE(hours->isEnabled()) << "no reminder before a shift was kept";
    before->setChecked(true);
    EXPECT_TRUE(hours->isEnabled());
    EXPECT_EQ(hours->maximum(), kMaxHoursBefore);
    hours->setValue(3);
    list->item(0)->setCheckState(Qt::Checked);
    // Ticking the first row adds bit 1 for slot 2, so the mask goes from 64 to 66.
    EXPECT_EQ(dialog.chosen(), (ReminderSettings{.enabled = true,
                                                 .eveningMinute = 19 * 60 + 45,
                                                 .hoursBefore = 3,
                                                 .slotMask = (1U << 6) | 2U}));
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Unchecked);
    // Zero is given as it is; the dialog does not fill in a schedule when none is ticked.
    EXPECT_EQ(dialog.chosen().slotMask, 0U);
    expectTextsFit(dialog, {"CheckBox_enabled", "CheckBox_evening", "TimeEdit_evening",
                            "CheckBox_before", "SpinBox_hours", "Label_schedules", "Label_note",
                            "Button_ok", "Button_cancel"});
}

// The dialog's child widgets, looked up once by object name. The dialog owns them, so the pointers
// hold only while it lives.
struct WorkingTimeFields {
    explicit WorkingTimeFields(const WorkingTimeDialog& dialog)
        : none(dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox_none"))),
          start(dialog.findChild<QTimeEdit*>(QStringLiteral("Time_start"))),
          end(dialog.findChild<QTimeEdit*>(QStringLiteral("Time_end"))),
          pause(dialog.findChild<QSpinBox*>(QStringLiteral("SpinBox_break"))),
          note(dialog.findChild<QLabel*>(QStringLiteral("Label_note"))),
          ok(dialog.findChild<QPushButton*>(QStringLiteral("Button_ok"))) {}

    QCheckBox* none;
    QTimeEdit* start;
    QTimeEdit* end;
    QSpinBox* pause;
    QLabel* note;
    QPushButton* ok;
};

// The note tells where the shift ends and how long it works; a break as long as the shift or
// longer is refused with its reason until it is shortened.
TEST(WorkingTimeDialogTest, TellsTheNextDayAndHoldsOkBackWhileTheBreakIsTooLong) {
    // An end earlier than the start falls on the next day: from 1200 to 480 is 12 hours, and the
    // break of 60 minutes leaves the 11 in the note.
    const WorkingTime night{.start = 20 * 60, .end = 8 * 60, .breakMinutes = 60};
    WorkingTimeDialog dialog(nullptr, {.title = QStringLiteral("Время работы"), .time = night});
    dialog.show();
    const WorkingTimeFields fields(dialog);
    EXPECT_FALSE(fields.none->isChecked());
    EXPECT_EQ(fields.start->time(), QTime(20, 0));
    EXPECT_EQ(fields.start->text(), QStringLiteral("20:00"));
    EXPECT_EQ(fields.end->time(), QTime(8, 0));
    EXPECT_EQ(fields.pause->value(), 60);
    EXPECT_EQ(fields.note->text(), QStringLiteral("до 08:00 следующего дня, 11 ч работы"));
    EXPECT_TRUE(fields.ok->isEnabled());
    EXPECT_EQ(dialog.chosen(), WorkingTimeChoice{night});

    struct Step {
        QTime end;
        int pause;
        QString note;
        bool ok;
    };
    // All rows start at 20:00. Until 23:30 is 210 minutes, less 60 leaves 2,5 h, while a break of
    // 210 leaves nothing and is refused. An end equal to the start means a full day of 1440
    // minutes, so even a break of 1439 leaves one minute. Until 19:00 is 1380 minutes, and until
    // 20:20 just 20.
    const Step steps[] = {
        {QTime(23, 30), 60, QStringLiteral("до 23:30 того же дня, 2,5 ч работы"), true},
        {QTime(23, 30), 210, QStringLiteral("Перерыв 210 мин не короче смены (210 мин)."), false},
        {QTime(20, 0), 210, QStringLiteral("до 20:00 следующего дня, 20,5 ч работы"), true},
        {QTime(20, 0), 1439, QStringLiteral("до 20:00 следующего дня, 0 ч 1 мин работы"), true},
        {QTime(19, 0), 1439, QStringLiteral("Перерыв 1439 мин не короче смены (1380 мин)."), false},
        {QTime(20, 20), 20, QStringLiteral("Перерыв 20 мин не короче смены (20 мин)."), false},
    };
    // One dialog serves all the rows, so each starts from the values of the row before. This also
    // shows that OK comes back after a refusal.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note.toStdString());
        fields.end->setTime(step.end);
        // The note is read only after both fields are set, as the pair in between, the new end
        // with the old break, may itself be refused.
        fields.pause->setValue(step.pause);
        EXPECT_EQ(fields.note->text(), step.note);
        EXPECT_EQ(fields.ok->isEnabled(), step.ok);
    }
}

// "без рабочего времени" sets the fields aside; unticked, they give a time again.
TEST(WorkingTimeDialogTest, NoWorkingTimeIsChosenByItsBox) {
    // No time is given in the request, which opens the dialog with the box ticked.
    WorkingTimeDialog dialog(nullptr, {.title = QStringLiteral("Время работы")});
    dialog.show();
    const WorkingTimeFields fields(dialog);
    EXPECT_TRUE(fields.none->isChecked());
    EXPECT_FALSE(fields.start->isEnabled());
    EXPECT_FALSE(fields.end->isEnabled());
    EXPECT_FALSE(fields.pause->isEnabled());
    EXPECT_TRUE(fields.ok->isEnabled());
    EXPECT_EQ(fields.note->text(), QStringLiteral("Часы этого режима не считаются."));
    // An empty choice stands for no working time, and OK accepts it as a valid answer.
    EXPECT_EQ(dialog.chosen(), WorkingTimeChoice{});

    fields.none->click();
    EXPECT_TRUE(fields.start->isEnabled());
    // Equal times make a shift of 24 hours, not of none. The break has not been touched, and the
    // full 24 hours in the note show that it starts at zero.
    fields.start->setTime(QTime(7, 45));
    fields.end->setTime(QTime(7, 45));
    EXPECT_EQ(fields.note->text(), QStringLiteral("до 07:45 следующего дня, 24 ч работы"));
    EXPECT_EQ(dialog.chosen(),
              (WorkingTimeChoice{WorkingTime{.start = 7 * 60 + 45, .end = 7 * 60 + 45}}));
    // The field holds the value down to 1439, one minute less than a day, which is the longest
    // break that even a shift of 24 hours can take.
    fields.pause->setValue(2000);
    EXPECT_EQ(fields.pause->value(), 1439);
    // Ticked again, the box outweighs the times still standing in the fields.
    fields.none->click();
    EXPECT_EQ(dialog.chosen(), WorkingTimeChoice{});
    QTest::mouseClick(fields.ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The fields write a date as the messages about it do, at the ends of what they show too.
TEST(DateRangeDialogTest, FieldsShowDatesInTheFormOfMessages) {
    // Years of three digits would show a difference in padding between the field and the message,
    // and the last date is the upper end of the fields' range.
    for (const QDate date :
         {QDate(100, 1, 1), QDate(987, 3, 5), QDate(2027, 1, 14), QDate(9999, 12, 31)}) {
        const DateRangeDialog dialog(nullptr, {.first = date, .last = date});
        EXPECT_EQ(dialog.findChild<QDateEdit*>(QStringLiteral("Date_first"))->text(),
                  dateText(date));
    }
}

// Choices with a valid colour get its square, as the day's menu shows them.
TEST(DateRangeDialogTest, ChoicesShowTheirColourSquares) {
    // Four choices but three colours, the third of them invalid: an invalid colour and a missing
    // one must come out alike.
    const DateRangeRequest request{.title = QStringLiteral("Несколько дней"),
                                   .first = QDate(2010, 5, 3),
                                   .last = QDate(2010, 5, 3),
                                   .choices = {QStringLiteral("день"), QStringLiteral("ночь"),
                                               QStringLiteral("отдых"),
                                               QStringLiteral("без режима")},
                                   .swatches = {QColor(255, 0, 0), QColor(0, 0, 255), QColor()},
                                   .choice = 3};
    DateRangeDialog dialog(nullptr, request);
    dialog.show();
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox_choice"));
    ASSERT_EQ(list->count(), 4);
    // Pixel 4,4 lies in the middle of the 8 by 8 square, clear of any border at its edge.
    EXPECT_EQ(list->itemIcon(0).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(255, 0, 0));
    EXPECT_EQ(list->itemIcon(1).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(0, 0, 255));
    // The others keep their text in line with an empty square.
    for (const int k : {2, 3}) {
        // The icon has to exist and be transparent; with no icon at all the text would move to the
        // left of its neighbours.
        ASSERT_FALSE(list->itemIcon(k).isNull()) << k;
        EXPECT_EQ(list->itemIcon(k).pixmap(8, 8).toImage().pixelColor(4, 4).alpha(), 0) << k;
    }
    expectTextsFit(dialog, {"ComboBox_choice"});

    // Without any colour the list has no squares at all.
    DateRangeRequest plain = request;
    // One invalid colour counts the same as an empty list.
    plain.swatches = {QColor()};
    DateRangeDialog plainDialog(nullptr, plain);
    auto* plainList = plainDialog.findChild<QComboBox*>(QStringLiteral("ComboBox_choice"));
    for (int k = 0; k < plainList->count(); ++k)
        EXPECT_TRUE(plainList->itemIcon(k).isNull()) << k;
}

TEST(MenuTest, ItemsBecomeActionsWithTheirLook) {
    // An item without a kind is an ordinary entry; the rows set only what differs from the
    // defaults.
    const std::vector<MenuItem> items = {
        {.kind = MenuItem::Kind::Heading, .text = QStringLiteral("14 мая 2010")},
        {.kind = MenuItem::Kind::Separator},
        {.text = QStringLiteral("день"), .swatch = QColor(255, 0, 0), .checked = true},
        {.text = QStringLiteral("как по графику"), .enabled = false},
        {.text = QStringLiteral("Несколько дней…")},
    };
    const std::unique_ptr<QMenu> menu = makeMenu(nullptr, items);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    // The heading is an ordinary action that is disabled, so it shows its text but cannot be
    // chosen.
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_FALSE(actions[2]->icon().isNull());
    EXPECT_EQ(actions[2]->icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(255, 0, 0));
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_TRUE(actions[4]->isEnabled());
    // Only an entry that is checked needs to be checkable; this one must not toggle when it is
    // chosen.
    EXPECT_FALSE(actions[4]->isCheckable());
    for (qsizetype k = 0; k < actions.size(); ++k) {
        if (!actions[k]->isSeparator()) {
            // Each action carries its index in the items given, with headings and separators
            // counted: "день" has 2, not 0. That is how a chosen action leads back to its item.
            EXPECT_EQ(actions[k]->data().value<std::size_t>(), static_cast<std::size_t>(k));
        }
    }
}

// The module built beside the programs, as a program loads it at its first print.
TEST(PrintPreviewTest, ModuleShowsThePagesOfTheJobOnAPrinter) {
    // The environment variable has to name the folder that holds the built module, or loading
    // fails.
    PrintPreview& preview = printPreviewModule(qEnvironmentVariable("SMENOGRAD_BIN_DIR"));
    QWidget window;
    window.resize(640, 480);
    // Should the preview never ask for the pages, it is closed rather than left waiting.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &window, [&window] {
        ADD_FAILURE() << "the preview never asked for the pages";
        if (auto* dialog = window.findChild<QDialog*>())
            dialog->reject();
    });
    // Started before show(), which does not return until the preview closes; the timer runs in the
    // preview's own event loop.
    giveUp.start(30000);

    // Filled in by paintPages while the preview is open and checked after show() returns, so a
    // failure cannot leave the dialog standing.
    int paints = 0;
    bool painted = false;
    QPageLayout layout;
    QSize inside;
    int dpi = 0;
    const PrintJob job{.documentName = QStringLiteral("Бригада 1 — 2027"),
                       .pageSize = QPageSize(QPageSize::A4),
                       .orientation = QPageLayout::Landscape,
                       .paintPages = [&](QPagedPaintDevice& pages) {
                           // The preview may ask for its pages more than once, so the test wants
                           // at least one call, not exactly one.
                           ++paints;
                           layout = pages.pageLayout();
                           inside = QSize(pages.width(), pages.height());
                           dpi = pages.logicalDpiX();
                           QPainter painter;
                           // Shows that the device accepts a painter. The painter ends with this
                           // callback, before control goes back to the preview.
                           painted = painter.begin(&pages);
                           // Closing waits for the event loop, because the preview is still in the
                           // middle of asking for its pages here.
                           QTimer::singleShot(0, &window, [&window] {
                               if (auto* dialog = window.findChild<QDialog*>())
                                   dialog->reject();
                           });
                       }};
    preview.show(&window, job);

    EXPECT_GE(paints, 1);
    EXPECT_TRUE(painted);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    // The drawing gets the page within the printer's margins, on its side.
    const QSize whole = layout.fullRectPixels(dpi).size();
    // The layout could say landscape while the drawing area stayed upright, so the area itself
    // must be wider than high.
    EXPECT_GT(inside.width(), inside.height());
    EXPECT_LE(inside.width(), whole.width());
    EXPECT_LE(inside.height(), whole.height());
    // The margins may take less than a tenth of the width. This catches a drawing area that fits
    // the page but is far too small.
    EXPECT_GT(inside.width(), whole.width() * 9 / 10);
}

TEST(PrintPreviewTest, ModuleThatCannotBeLoadedIsAnErrorNamingIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("smenograd-print-preview.so"));
    // The folder is empty in the first pass; in the second, a file with the right name holds plain
    // text. Both must give the same message.
    for (const bool present : {false, true}) {
        if (present) {
            // The file closes at the end of this block, so its bytes are on disk before the module
            // is loaded.
            QFile notAModule(path);
            ASSERT_TRUE(notAModule.open(QIODevice::WriteOnly));
            notAModule.write("not a library");
        }
        try {
            printPreviewModule(folder.path());
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "loaded a module that " << (present ? "is not one" : "is missing");
        } catch (const PlatformError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("Печать недоступна: не удалось загрузить модуль печати "
                                     "\"%1\".")
                          .arg(path));
        }
    }
}

} // namespace

namespace {

// One row of the table below. The texts are UTF-8 and are turned into QString where they are used.
struct SuffixCase {
    const char* typed;
    const char* existing; // a file already in the folder, or nullptr
    const char* chosen;
    bool asked; // whether the dialog asks to replace the chosen file
};

// GoogleTest finds this by its name and argument type, and failures then name the row by what was
// typed instead of by the struct's raw bytes.
void PrintTo(const SuffixCase& row, std::ostream* out) {
    *out << row.typed;
}

// The question that the dialog opens, if any, with its text kept and Yes pressed.
class ReplaceQuestion {
public:
    // Must be constructed before the key press that may open the question: the box blocks in its
    // own event loop, and this timer is what answers it from within.
    ReplaceQuestion() {
        QTimer::singleShot(0, &context, [this] {
            // With no message box open the text stays empty, which the test reads as "not asked".
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Read before the click, which closes the box.
            text = box->text();
            box->button(QMessageBox::Yes)->click();
        });
    }
    QString text;

private:
    // The timer's receiver. It is destroyed together with this object, which drops a shot still
    // pending and so keeps it from using a dead pointer.
    QObject context;
};

class SaveFileDialogSuffix : public ::testing::TestWithParam<SuffixCase> {};

// The suffix is added before the check whether the file exists, so that an existing file is
// never replaced without the question, and the question names the file that is written.
TEST_P(SaveFileDialogSuffix, IsAddedBeforeTheReplaceQuestion) {
    QTemporaryDir folder;
    if (GetParam().existing)
        writeFileBytes(folder.filePath(QString::fromUtf8(GetParam().existing)), "older");
    SaveFileDialog dialog(nullptr, QStringLiteral("Сохранить год в PDF"), folder.path(),
                          QStringLiteral("Бригада 1 2027.pdf"),
                          QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf"));
    dialog.show();
    dialog.activateWindow();
    // Only a field in the active window can have the focus that is checked below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The object name that Qt gives the name field in its own, non-native file dialog.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Бригада 1 2027.pdf"));
    // As the user types: the name field has the focus when Enter is pressed.
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    name->setText(QString::fromUtf8(GetParam().typed));

    ReplaceQuestion question;
    // If the dialog asks, the question opens and is answered inside this call.
    QTest::keyClick(name, Qt::Key_Return);
    // When no question came up, the timer is still pending and fires here, finding nothing to
    // press.
    QApplication::processEvents();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString chosen = QString::fromUtf8(GetParam().chosen);
    EXPECT_EQ(dialog.chosenPath(), folder.filePath(chosen));
    // Two checks on purpose: a question must name the file to be written, and where none is due
    // there must be no question at all, not even about another file.
    EXPECT_EQ(question.text.contains(chosen), GetParam().asked) << question.text.toStdString();
    EXPECT_EQ(question.text.isEmpty(), !GetParam().asked) << question.text.toStdString();
}

// The suffix counts in any case, so "год.PDF" stays as it is. ".2027" is not the suffix, so ".pdf"
// is added after it. An existing "год" without a suffix is not the file to be written and raises
// no question.
INSTANTIATE_TEST_SUITE_P(Table, SaveFileDialogSuffix,
                         ::testing::Values(SuffixCase{"год", "год.pdf", "год.pdf", true},
                                           SuffixCase{"год.pdf", "год.pdf", "год.pdf", true},
                                           SuffixCase{"год.PDF", nullptr, "год.PDF", false},
                                           SuffixCase{"год.2027", "год.2027.pdf", "год.2027.pdf",
                                                      true},
                                           SuffixCase{"год", "год", "год.pdf", false},
                                           SuffixCase{"новый", nullptr, "новый.pdf", false}));

// The real seam's dialog: the name typed gives the file with its suffix, a cancel gives nothing.
TEST(SaveFileDialogTest, RealDialogsGiveTheChosenFileWithItsSuffix) {
    QTemporaryDir folder;
    QtDialogs dialogs;
    // Queues the answer to the next dialog and returns at once, so it is called before the call
    // that blocks. The text is captured by copy because the timer runs after this function has
    // ended. An empty text stands for a cancel.
    const auto answerWith = [](const QString& typed) {
        QTimer::singleShot(0, qApp, [typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (typed.isEmpty()) {
                dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
    };
    const QString suggested = QStringLiteral("смена.ics");
    const QString filter = QStringLiteral("Календарь iCalendar (*.ics)");

    answerWith(QStringLiteral("новый"));
    EXPECT_EQ(dialogs.saveFileName(nullptr, QStringLiteral("Экспорт"), folder.path(), suggested,
                                   filter, QStringLiteral("ics")),
              folder.filePath(QStringLiteral("новый.ics")));
    answerWith(QString());
    // A cancel gives an empty path, without the suggested name or the suffix.
    EXPECT_EQ(dialogs.saveFileName(nullptr, QStringLiteral("Экспорт"), folder.path(), suggested,
                                   filter, QStringLiteral("ics")),
              QString());
}

// The programs run in the store's folder; the real dialogs open in the folder they are given,
// never in the working directory nor in the one that Qt last showed.
TEST(FileDialogFolderTest, RealDialogsStartInTheGivenFolder) {
    QTemporaryDir saveFolder;
    QTemporaryDir openFolder;
    QTemporaryDir working;
    // Three different folders, so that a dialog opened in the working directory cannot pass for
    // one opened where it was told.
    const ScopedWorkingDirectory inStore(working.path());
    QtDialogs dialogs;
    QStringList shown;
    // Notes the folder of the next dialog and cancels it. The list is captured by reference, which
    // holds because it outlives the blocking calls.
    const auto cancelOnceShown = [&shown] {
        QTimer::singleShot(0, qApp, [&shown] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown << dialog->directory().absolutePath();
            dialog->reject();
        });
    };
    const QString filter = QStringLiteral("Файл расписания (*.json)");
    const auto save = [&] {
        cancelOnceShown();
        dialogs.saveFileName(nullptr, QStringLiteral("Экспорт"), saveFolder.path(),
                             QStringLiteral("смена.json"), filter, QStringLiteral("json"));
    };

    // The order matters: the second save comes after the open dialog has shown another folder, and
    // would start there if it followed the last one shown.
    save();
    cancelOnceShown();
    dialogs.openFileName(nullptr, QStringLiteral("Импорт"), openFolder.path(), filter);
    save();
    // Exactly three entries also prove that each call opened one dialog.
    EXPECT_EQ(shown, QStringList({saveFolder.path(), openFolder.path(), saveFolder.path()}));
}

} // namespace
