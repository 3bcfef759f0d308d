/*
 * Runs the window that composes a schedule step by step, or changes a stored one, over one working
 * copy, editor. CycleDays[0] in it is the cycle's length and CycleDays[1] onwards hold mode
 * numbers counted from 1, while ModeTable is indexed from 0. Handlers change it, redraw what
 * depends on it and call enableFor, whose buttons keep the steps in order. storedDay is 0 while
 * days are composed and otherwise the stored cycle's day on show; edited, set by editSlot, makes a
 * save write back. Both saves build the record in composedSchedule and end in finishSave.
 */
#include "editor_window.h"

#include "ui_editor_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <platform/dialogs.h>
#include <platform/error_boundary.h>
#include <platform/palette.h>
#include <platform/picture_box.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <platform/shell.h>
#include <platform/up_down.h>
#include <platform/window_look.h>
#include <store/settings.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <utility>

namespace {

const QString kDayCaptionSuffix = QStringLiteral("-й день графика:");
const QString kModeHint = QStringLiteral(
    "Какие бывают дни в расписании? (напр. \"в день\" , \"выходной\", или \"с 8.00 до 17.00\", "
    "и т.п.). Введите режим работы и выберете цвет для его обозначения.");
const QString kModePrompt = QStringLiteral("название режима");
const QString kModeLimitText = QStringLiteral("7 режимов-предел!");
const QString kCycleLimitLine =
    QStringLiteral("Достигнут предел продолжительности цикла (16 дней)");
const QString kSavedMessage = QStringLiteral("Расписание успешно сохранено!");
const QString kViewerMayNotKnow =
    QStringLiteral("Программа просмотра может не узнать о нём сама: если его нет в её списке "
                   "расписаний, закройте её и откройте снова.");

// The form's caption names a new schedule; a stored one is changed.
const QString kEditCaption = QStringLiteral("Изменить расписание");
const QString kNoScheduleInSlot =
    QStringLiteral("Этого расписания больше нет в списке: его нельзя изменить.");
const QString kLostModesQuestion =
    QStringLiteral("Изменённых дней с режимом, которого больше нет: %1. Оставить их «%2»? "
                   "«Отмена» — убрать эти изменения, и дни пойдут по графику.");

const QString kRenameModeItem = QStringLiteral("Переименовать режим…");
const QString kRemoveLastModeItem = QStringLiteral("Убрать последний режим");
const QString kAddCycleDayItem = QStringLiteral("Добавить день в конец цикла");
const QString kDropCycleDayItem = QStringLiteral("Убрать последний день цикла");
const QString kModeInCycleMessage =
    QStringLiteral("Режим «%1» стоит в днях цикла: сначала дайте этим дням другой режим.");

// Stands only until clearForm puts in today's year.
constexpr int kYearInForm = 2008;
constexpr QPoint kScreenPlace(213, 148);

QString dayCaption(int day) {
    return QString::number(day) + kDayCaptionSuffix;
}

// Through the canvas, so that the picture stays at the screen's ratio.
void paintWhole(PictureBox& picture, TColor color) {
    Canvas& canvas = picture.canvas();
    // Pen and brush share the colour, so the rectangle has no visible border.
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.Rectangle(0, 0, picture.width(), picture.height());
    picture.update();
}

} // namespace

EditorWindow::EditorWindow(Dialogs& dialogs, TodayFunction today, SettingsFile settings,
                           QDir storeDirectory, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::EditorWindow>()), dialogs(dialogs),
      today(std::move(today)), settings(std::move(settings)), store(toPath(storeDirectory.path())) {
    // Before the form's controls, which would otherwise lay out their texts in the system's face
    // first.
    setFont(windowFont());
    ui->setupUi(this);
    // All 31 days are listed so that an index can be read and set before RefillDays cuts the list
    // to the month.
    for (int day = 1; day <= 31; ++day)
        ui->ComboBox_day->addItem(QString::number(day));
    ui->ComboBox_month->addItems(toQStringList(kMonthNames));
    ui->UpDown1->setRange(kEarliestYear, kLatestYear);
    ui->UpDown1->setBuddy(ui->Edit_year);
    ui->UpDown1->setPosition(kYearInForm);
    ui->Image_rezh->setBlank(Qt::white);
    ui->Image1->setBlank(Qt::white);
    applyLook();
    // The handlers are connected once the controls are filled, and FormCreate comes last because
    // it works on the finished form.
    connectHandlers();
    FormCreate();
}

// Defined here, where the Ui type is complete, as the unique_ptr needs to delete it.
EditorWindow::~EditorWindow() = default;

void EditorWindow::applyLook() {
    makeFixedWindow(*this, size());
    // The place is that of the whole window, frame included.
    if (isWindow())
        move(kScreenPlace);

    growLabelsToText(*this);

    paintAsWindow(*this);
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui->Edit_rasp_name, ui->ComboBox_day, ui->ComboBox_month, ui->Edit_year,
             ui->Memo_raspisanie, ui->ComboBox_rezh, ui->Edit_rezh})
        paintAsField(*field);
    // Buttons inside the boxes take the box's font, colour included.
    for (QGroupBox* box : {ui->GroupBox1, ui->GroupBox2})
        paintAsGroup(*box);
}

void EditorWindow::connectHandlers() {
    // The activated signal comes from the user's choice only, so setting the month in code does
    // not refill the days; clearForm and showLoaded call RefillDays themselves.
    connect(ui->ComboBox_month, &QComboBox::activated, this, &EditorWindow::ComboBox_monthChange);
    connect(ui->UpDown1, &UpDown::stepped, this, &EditorWindow::UpDown1Click);
    connect(ui->Button_ch_cvet, &QPushButton::clicked, this, &EditorWindow::Button_ch_cvetClick);
    connect(ui->Button_rezh_add, &QPushButton::clicked, this, &EditorWindow::Button_rezh_addClick);
    connect(ui->Button_add_rezh, &QPushButton::clicked, this, &EditorWindow::Button_add_rezhClick);
    connect(ui->Button_rezh_ok, &QPushButton::clicked, this, &EditorWindow::Button_rezh_okClick);
    connect(ui->Button_clear, &QPushButton::clicked, this, &EditorWindow::Button_clearClick);
    connect(ui->Button_exit, &QPushButton::clicked, this, &EditorWindow::Button_exitClick);
    connect(ui->Button_rasp_add, &QPushButton::clicked, this, &EditorWindow::Button_rasp_addClick);
    connect(ui->Button_next_day, &QPushButton::clicked, this, &EditorWindow::Button_next_dayClick);
    connect(ui->Button_glob_ok, &QPushButton::clicked, this, &EditorWindow::Button_glob_okClick);
    // The field's mouse releases reach eventFilter this way, as a line edit has no clicked signal.
    ui->Edit_rezh->installEventFilter(this);
    connect(ui->Memo_raspisanie, &QPlainTextEdit::cursorPositionChanged, this,
            &EditorWindow::cycleLineChosen);
    for (QWidget* source :
         std::initializer_list<QWidget*>{ui->ComboBox_rezh, ui->Memo_raspisanie}) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(source, &QWidget::customContextMenuRequested, this,
                [this, source](QPoint position) { showEditMenu(*source, position); });
    }
}

// One row a step decides every button at once, so a handler names the step and never sets
// leftovers of the last one. Saving is off in ModeEntry and DayChoice, where the count already
// includes a mode or day that is not stored yet. The StoredDay row is the widest case, and
// showStoredDay narrows two of its buttons afterwards.
void EditorWindow::enableFor(Step step) {
    struct Row {
        Step step;
        bool modeField, colour, storeMode, moreModes, modesDone, dayMode, storeDay, nextDay, save;
    };
    static constexpr Row kRows[] = {
        {Step::ModeEntry, true, true, true, false, false, false, false, false, false},
        {Step::ModeStored, false, false, false, true, true, false, false, false, false},
        {Step::ModeLimit, false, false, false, false, true, false, false, false, false},
        {Step::DayChoice, false, false, false, false, false, true, true, false, false},
        {Step::DayStored, false, false, false, false, false, false, false, true, true},
        {Step::CycleFull, false, false, false, false, false, false, false, false, true},
        {Step::StoredDay, false, true, false, true, false, true, true, true, true},
    };
    shownStep = step;
    for (const Row& row : kRows) {
        if (row.step != step)
            continue;
        ui->Edit_rezh->setEnabled(row.modeField);
        ui->Button_ch_cvet->setEnabled(row.colour);
        ui->Button_rezh_add->setEnabled(row.storeMode);
        ui->Button_add_rezh->setEnabled(row.moreModes);
        ui->Button_rezh_ok->setEnabled(row.modesDone);
        ui->ComboBox_rezh->setEnabled(row.dayMode);
        ui->Button_rasp_add->setEnabled(row.storeDay);
        ui->Button_next_day->setEnabled(row.nextDay);
        ui->Button_glob_ok->setEnabled(row.save);
    }
}

ShowMessage EditorWindow::showMessage() {
    return [this](const std::string& text) { dialogs.message(this, toQString(text)); };
}

// A failed index check leaves the wizard usable all the same: the save checks the index again.
void EditorWindow::FormCreate() {
    runGuarded(dialogs, this, [this] { store.CheckIndexFile(showMessage()); });
    runGuarded(dialogs, this, [this] { clearForm(); });
    openedHandshake.writeAfterFirstPaint(*this);
}

void EditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing goes on to FormActivate; hiding and showing the window again does not
    // repeat its check.
    if (std::exchange(activatedOnce, true))
        return;
    // Queued, so that the message box and the closing come after the window is up.
    QTimer::singleShot(0, this, &EditorWindow::FormActivate);
}

void EditorWindow::FormActivate() {
    runGuarded(dialogs, this, [this] {
        // A schedule being edited needs no free slot. Slot 0 is the mark that editSlot leaves when
        // loading failed, and such a window closes itself.
        if (edited) {
            if (edited->entry.slot == 0)
                close();
            return;
        }
        if (store.HasFreeSlot())
            return;
        dialogs.message(this, toQString(kLimitMessage));
        close();
    });
}

// The close is accepted whatever becomes of the handshake in FormClose, so an error there cannot
// keep the window open.
void EditorWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void EditorWindow::FormClose() {
    openedHandshake.writeNow(*this);
    runGuarded(dialogs, this, [this] { settings.raiseHandshake(); });
}

// The form is cleared before the handshake is written, so a failing write still leaves an empty
// form.
void EditorWindow::ResetEditor() {
    clearForm();
    settings.setHandshake(Settings::HandshakeStep::Opened);
}

// Puts the form and the working copy back to the first step. The chosen colour stays, and so does
// edited: a stored schedule that is cleared and composed anew is still written back to its own
// slot.
void EditorWindow::clearForm() {
    ui->Edit_rasp_name->clear();
    const std::chrono::year_month_day date = today();
    ui->ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(date.month())) - 1);
    ui->UpDown1->setPosition(static_cast<int>(date.year()));
    // Month and year must be set by now, as they decide how many days the list gets; only then can
    // today's day be chosen.
    RefillDays();
    ui->ComboBox_day->setCurrentIndex(static_cast<int>(static_cast<unsigned>(date.day())) - 1);

    paintWhole(*ui->Image_rezh, kFieldColor);

    ui->Edit_rezh->setText(kModePrompt);
    ui->Edit_rezh->setReadOnly(false);
    fillSwatch();
    ui->Memo_raspisanie->clear();
    showDayCaption(1);
    ui->ComboBox_rezh->clear();
    enableFor(Step::ModeEntry);

    // The counts include the entry being composed, so an empty form starts at one mode and one
    // day, not at zero.
    editor.ModeCount = 1;
    editor.CycleDays[0] = 1;
    storedDay = 0;
}

// Keeps the chosen day where the new month has it and otherwise takes the month's last: with 31
// chosen, a change to April lists 30 days and selects index 29, the 30th.
void EditorWindow::RefillDays() {
    const auto chosenDay = static_cast<std::uint16_t>(ui->ComboBox_day->currentIndex() + 1);
    const auto month = static_cast<std::uint16_t>(ui->ComboBox_month->currentIndex() + 1);
    const auto year = static_cast<std::uint16_t>(ui->UpDown1->position());
    const std::uint16_t days = MonthDays(month, year);
    ui->ComboBox_day->clear();
    for (int day = 1; day <= days; ++day)
        ui->ComboBox_day->addItem(QString::number(day));
    ui->ComboBox_day->setCurrentIndex((days < chosenDay ? days : chosenDay) - 1);
}

void EditorWindow::ComboBox_monthChange() {
    RefillDays();
}

void EditorWindow::UpDown1Click() {
    RefillDays();
}

void EditorWindow::Button_ch_cvetClick() {
    // Among stored days the button changes an existing mode; elsewhere it picks the colour for the
    // mode about to be stored. A cancelled dialog leaves the colour as it was.
    if (shownStep == Step::StoredDay) {
        recolorChosenMode();
        return;
    }
    if (const auto chosen = dialogs.chooseColor(this, toQColor(currentColor)))
        currentColor = fromQColor(*chosen);
    fillSwatch();
}

void EditorWindow::fillSwatch() {
    paintWhole(*ui->Image1, currentColor);
}

// ModeCount already counts the mode being entered, so the first goes to index 0. The count grows
// in Button_add_rezhClick alone, and the seventh mode leads to ModeLimit, where that button is
// off.
void EditorWindow::Button_rezh_addClick() {
    rezhrec& mode = editor.ModeTable[static_cast<std::size_t>(editor.ModeCount - 1)];
    mode = makeMode(toUtf8(ui->Edit_rezh->text()), currentColor);
    DrawModeLine(mode);
    if (editor.ModeCount >= kMaxModes) {
        ui->Edit_rezh->setText(kModeLimitText);
        ui->Edit_rezh->setReadOnly(true);
        enableFor(Step::ModeLimit);
    } else {
        ui->Edit_rezh->setText(kModePrompt);
        enableFor(Step::ModeStored);
    }
}

// The line's place comes from ModeCount, not from the mode: mode 1 is drawn at y = 30 and mode 7
// at y = 120. The text starts at 15, so the colour box begins 5 pixels after its end.
void EditorWindow::DrawModeLine(const rezhrec& mode) {
    Canvas& canvas = ui->Image_rezh->canvas();
    canvas.setPenColor(kTextColor);
    canvas.setBrushColor(kFieldColor);
    const int y = 15 * editor.ModeCount + 15;
    const QString name = toQString(mode.name.text());
    canvas.TextOut(15, y, name);
    const int width = canvas.TextWidth(name);
    canvas.setBrushColor(mode.color);
    canvas.Rectangle(width + 20, y, width + 33, y + 13);
    ui->Image_rezh->update();
}

void EditorWindow::Button_add_rezhClick() {
    ++editor.ModeCount;
    enableFor(Step::ModeEntry);
    ui->Edit_rezh->setFocus();
}

void EditorWindow::Button_rezh_okClick() {
    ui->Edit_rezh->setReadOnly(true);
    fillModeChoices();
    // A day on show means that modes were added to a stored cycle: its days are kept and shown
    // again from the first, where a new cycle goes on to choosing its first day.
    if (storedDay != 0) {
        showStoredDay(1);
        return;
    }
    enableFor(Step::DayChoice);
    ui->ComboBox_rezh->setCurrentIndex(0);
}

// Item k stands for mode number k + 1, which the handlers rely on when they turn an index into a
// cycle day. Refilling loses the selection, so callers set it afterwards.
void EditorWindow::fillModeChoices() {
    ui->ComboBox_rezh->clear();
    for (int k = 0; k < editor.ModeCount; ++k)
        ui->ComboBox_rezh->addItem(
            toQString(editor.ModeTable[static_cast<std::size_t>(k)].name.text()));
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // After the field's own handling, which would otherwise undo the selection.
    if (watched == ui->Edit_rezh && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &EditorWindow::Edit_rezhClick);
    // The event is passed on, not swallowed, so the field still handles the click itself.
    return QWidget::eventFilter(watched, event);
}

void EditorWindow::Edit_rezhClick() {
    ui->Edit_rezh->selectAll();
}

void EditorWindow::Button_clearClick() {
    runGuarded(dialogs, this, [this] { ResetEditor(); });
}

void EditorWindow::Button_exitClick() {
    close();
}

void EditorWindow::Button_rasp_addClick() {
    // For a stored cycle the day on show gets the new mode in place, and the length stays.
    if (storedDay != 0) {
        editor.CycleDays[static_cast<std::size_t>(storedDay)] =
            static_cast<std::uint16_t>(ui->ComboBox_rezh->currentIndex() + 1);
        refillCycleLines();
        return;
    }
    // The length is also the number of the day being composed, so day 3 is written to
    // CycleDays[3]. Day 16 ends in CycleFull, which offers saving but no further day.
    const std::uint16_t day = editor.CycleDays[0];
    ui->Memo_raspisanie->appendPlainText(ui->Label8->text() + QLatin1Char(' ') +
                                         ui->ComboBox_rezh->currentText());
    editor.CycleDays[day] = static_cast<std::uint16_t>(ui->ComboBox_rezh->currentIndex() + 1);
    if (day >= kMaxCycleLength) {
        ui->Memo_raspisanie->appendPlainText(kCycleLimitLine);
        enableFor(Step::CycleFull);
    } else {
        enableFor(Step::DayStored);
    }
}

// Past the stored cycle's last day the cycle grows as a new one does.
void EditorWindow::Button_next_dayClick() {
    // In a stored cycle of 4 days, day 3 leads to day 4, and day 4 falls through to compose a
    // fifth.
    if (storedDay != 0 && storedDay < editor.CycleDays[0]) {
        showStoredDay(storedDay + 1);
        return;
    }
    // From here the wizard composes as for a new schedule: with storedDay at 0 the edit menu and
    // the choice of lines no longer answer. The disabled button at 16 days keeps the length within
    // its limit.
    storedDay = 0;
    ++editor.CycleDays[0];
    enableFor(Step::DayChoice);
    showDayCaption(editor.CycleDays[0]);
    ui->ComboBox_rezh->setFocus();
}

// A longer caption ("16-й день графика:") widens the label, as labels that size themselves do.
void EditorWindow::showDayCaption(int day) {
    ui->Label8->setText(dayCaption(day));
    growToText(*ui->Label8);
}

void EditorWindow::Button_glob_okClick() {
    runGuarded(dialogs, this, [this] {
        if (edited)
            saveBack();
        else
            saveSchedule();
    });
}

// The date is encoded and the record built before a slot is claimed, so that a refused date
// never leaves a claimed slot without its file.
void EditorWindow::saveSchedule() {
    const rasprec schedule = composedSchedule();
    const std::optional<ScheduleEntry> entry =
        store.AddSchedule(toUtf8(ui->Edit_rasp_name->text()), schedule, showMessage());
    // No entry means that no slot was free; the window stays open with the user's work in it.
    if (!entry) {
        dialogs.message(this, toQString(kLimitMessage));
        return;
    }
    finishSave();
}

// The schedule is on disk, so the save has succeeded: the window closes as after any save, which
// also keeps a second save from storing it twice.
void EditorWindow::finishSave() {
    QString message = kSavedMessage;
    try {
        settings.setHandshake(Settings::HandshakeStep::SavedOrClosed);
    } catch (const StoreError&) {
        message += u'\n' + kViewerMayNotKnow;
    }
    dialogs.message(this, message);
    close();
}

// Shifts the cycle down by one, as the record has its length apart: CycleDays {4, 1, 1, 2, 3}
// gives cyclelen 4 and cycle {1, 1, 2, 3}. Modes and days past the counts are not copied, so
// nothing left over in the working copy gets into the record.
rasprec EditorWindow::composedSchedule() const {
    rasprec schedule{};
    schedule.startdate = EncodeDate(ui->UpDown1->position(), ui->ComboBox_month->currentIndex() + 1,
                                    ui->ComboBox_day->currentIndex() + 1);
    schedule.cyclelen = editor.CycleDays[0];
    for (std::size_t day = 1; day <= schedule.cyclelen; ++day)
        schedule.cycle[day - 1] = editor.CycleDays[day];
    for (std::size_t k = 0; k < static_cast<std::size_t>(editor.ModeCount); ++k)
        schedule.modes[k] = editor.ModeTable[k];
    schedule.modecount = static_cast<std::uint16_t>(editor.ModeCount);
    return schedule;
}

// Nothing is returned without the option, which means a new schedule. An option with no number
// after it gives 0, a slot that loadSchedule refuses, so a mistyped call does not open an empty
// form.
std::optional<int> editedSlotArgument(const QStringList& arguments) {
    const qsizetype option = arguments.indexOf(kEditSlotOption);
    if (option < 0)
        return std::nullopt;
    bool isNumber = false;
    // Past the end of the list, value gives an empty string, which toInt reports as no number.
    const int slot = arguments.value(option + 1).toInt(&isNumber);
    return isNumber ? slot : 0;
}

bool EditorWindow::editSlot(int slot) {
    // A refused slot stays marked, so that the window closes once it is up.
    edited = EditedSchedule{};
    return runGuarded(dialogs, this, [this, slot] { loadSchedule(slot); });
}

void EditorWindow::loadSchedule(int slot) {
    const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    const auto found = std::ranges::find(entries, slot, &ScheduleEntry::slot);
    if (slot < 1 || found == entries.end())
        throw StoreError(toUtf8(kNoScheduleInSlot));
    ScheduleEntry entry = *found;
    const rasprec schedule = store.readShownSchedule(entry);
    // A damaged side file is told now rather than after the user's work; the save reads both
    // again under the store's lock.
    store.readChanges(entry, schedule);
    store.readHours(entry, schedule);
    // Set only after every read has succeeded; a throw before this line leaves slot 0 in edited,
    // and FormActivate then closes the window.
    edited = EditedSchedule{std::move(entry), schedule, schedule.modecount};
    setWindowTitle(kEditCaption);
    showLoaded(schedule);
    // Lines of the cycle are chosen by the keys too, once the cycle is the stored one.
    ui->Memo_raspisanie->setFocusPolicy(Qt::StrongFocus);
    ui->Memo_raspisanie->setTabChangesFocus(true);
    ui->Memo_raspisanie->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                 Qt::TextSelectableByKeyboard);
}

// Needs edited to be set, as the name comes from its entry. The order matters twice: the days are
// refilled before the day is chosen, and the mode choices before the cycle's lines, which take
// their mode names from that list.
void EditorWindow::showLoaded(const rasprec& schedule) {
    ui->Edit_rasp_name->setText(toQString(edited->entry.name));
    const DateParts date = DecodeDate(schedule.startdate);
    ui->ComboBox_month->setCurrentIndex(date.month - 1);
    ui->UpDown1->setPosition(date.year);
    RefillDays();
    ui->ComboBox_day->setCurrentIndex(date.day - 1);

    editor.ModeTable = schedule.modes;
    editor.ModeCount = schedule.modecount;
    drawModeLines();
    const bool modesFull = editor.ModeCount >= kMaxModes;
    ui->Edit_rezh->setText(modesFull ? kModeLimitText : kModePrompt);
    ui->Edit_rezh->setReadOnly(modesFull);
    fillModeChoices();

    editor.CycleDays[0] = schedule.cyclelen;
    std::copy_n(schedule.cycle.begin(), schedule.cyclelen, editor.CycleDays.begin() + 1);
    refillCycleLines();
    showStoredDay(1);
}

void EditorWindow::drawModeLines() {
    paintWhole(*ui->Image_rezh, kFieldColor);
    const int count = editor.ModeCount;
    // DrawModeLine places a line by ModeCount, so the member itself counts the lines here and gets
    // its value back after the loop.
    for (editor.ModeCount = 1; editor.ModeCount <= count; ++editor.ModeCount)
        DrawModeLine(editor.ModeTable[static_cast<std::size_t>(editor.ModeCount - 1)]);
    editor.ModeCount = count;
}

// The lines read as the composing of the same cycle would have left them.
void EditorWindow::refillCycleLines() {
    // Clearing moves the text cursor, and its signal would have cycleLineChosen switch to another
    // day halfway through the refill.
    const QSignalBlocker quiet(ui->Memo_raspisanie);
    ui->Memo_raspisanie->clear();
    for (int day = 1; day <= editor.CycleDays[0]; ++day)
        ui->Memo_raspisanie->appendPlainText(
            dayCaption(day) + QLatin1Char(' ') +
            ui->ComboBox_rezh->itemText(editor.CycleDays[static_cast<std::size_t>(day)] - 1));
    if (editor.CycleDays[0] >= kMaxCycleLength)
        ui->Memo_raspisanie->appendPlainText(kCycleLimitLine);
}

// Needs a day from 1 to the cycle's length, with the lines and mode choices already filled. The
// last two lines must follow enableFor, which would switch both buttons on again.
void EditorWindow::showStoredDay(int day) {
    storedDay = day;
    selectCycleLine(day);
    showDayCaption(day);
    ui->ComboBox_rezh->setCurrentIndex(editor.CycleDays[static_cast<std::size_t>(day)] - 1);
    enableFor(Step::StoredDay);
    ui->Button_add_rezh->setEnabled(editor.ModeCount < kMaxModes);
    // Off only at day 16 of 16: on the last day of a shorter cycle the button adds a day.
    ui->Button_next_day->setEnabled(day < editor.CycleDays[0] ||
                                    editor.CycleDays[0] < kMaxCycleLength);
}

// Among a stored cycle's days the colour is that of the mode chosen for the day.
void EditorWindow::recolorChosenMode() {
    // The list and the table have the same order, so the list's index finds the mode. Its new
    // colour holds for each day of the cycle with that mode, as days keep only mode numbers.
    rezhrec& mode = editor.ModeTable[static_cast<std::size_t>(ui->ComboBox_rezh->currentIndex())];
    const std::optional<QColor> chosen = dialogs.chooseColor(this, toQColor(mode.color));
    if (!chosen)
        return;
    mode.color = fromQColor(*chosen);
    currentColor = mode.color;
    fillSwatch();
    drawModeLines();
}

// The name is the index's, which the write back keeps: a new one is stored after it.
void EditorWindow::saveBack() {
    const rasprec schedule = composedSchedule();
    // The count can also have fallen because the form was cleared and fewer modes were composed,
    // so the smaller number is taken.
    const int keptModes = std::min<int>(edited->keptModes, schedule.modecount);
    store.writeBackSchedule(edited->entry, schedule, keptModes, removedModeDaysFor(keptModes));
    const std::string name = toUtf8(ui->Edit_rasp_name->text());
    // Renamed only when the text differs. If the renaming fails, the cycle and modes are already
    // stored, and the entry keeps its old name for another try.
    if (name != edited->entry.name)
        edited->entry = store.renameSchedule(edited->entry, name);
    finishSave();
}

// Asked of the changes as they are now; the save applies the answer to those it finds under the
// lock, which another program may have changed since.
RemovedModeDays EditorWindow::removedModeDaysFor(int keptModes) {
    // With no stored mode lost there is nothing to ask, and the value returned has no days to act
    // on.
    if (keptModes >= edited->stored.modecount)
        return RemovedModeDays::WithoutMode;
    // With 4 modes stored and 3 kept, this counts the changed days that have mode 4; the question
    // comes only if there are some.
    const std::size_t lostCount =
        countChangesPast(store.readChanges(edited->entry, edited->stored), keptModes);
    if (lostCount == 0)
        return RemovedModeDays::WithoutMode;
    const bool keepWithoutMode =
        dialogs.confirm(this, kLostModesQuestion.arg(lostCount).arg(toQString(kNoModeName)));
    return keepWithoutMode ? RemovedModeDays::WithoutMode : RemovedModeDays::BackToCycle;
}

void EditorWindow::showEditMenu(QWidget& source, QPoint position) {
    if (shownStep != Step::StoredDay)
        return;
    // As a click does: the menu is about the line under the pointer.
    if (&source == ui->Memo_raspisanie)
        ui->Memo_raspisanie->setTextCursor(ui->Memo_raspisanie->cursorForPosition(position));
    const int days = editor.CycleDays[0];
    // The enabled flags hold the limits that the actions themselves do not check: one mode and one
    // day always remain, and the cycle stops at 16 days.
    const std::vector<MenuItem> items = {
        {.text = kRenameModeItem},
        {.text = kRemoveLastModeItem, .enabled = editor.ModeCount > 1},
        {.kind = MenuItem::Kind::Separator},
        {.text = kAddCycleDayItem, .enabled = days < kMaxCycleLength},
        {.text = kDropCycleDayItem, .enabled = days > 1},
    };
    const std::optional<std::size_t> chosen =
        dialogs.chooseMenuItem(this, source.mapToGlobal(position), items);
    if (!chosen)
        return;
    runGuarded(dialogs, this, [this, &items, chosen] {
        // The choice is told by its text, so items can be added or moved without renumbering the
        // branches.
        const QString& text = items[*chosen].text;
        if (text == kRenameModeItem)
            renameChosenMode();
        else if (text == kRemoveLastModeItem)
            removeLastMode();
        else if (text == kAddCycleDayItem)
            addCycleDay();
        else if (text == kDropCycleDayItem)
            dropLastCycleDay();
    });
}

void EditorWindow::cycleLineChosen() {
    const int day = ui->Memo_raspisanie->textCursor().blockNumber() + 1;
    // A full cycle has a 17th line with the limit's text, which is no day and is passed over. The
    // day already on show is skipped too.
    if (shownStep == Step::StoredDay && day != storedDay && day <= editor.CycleDays[0])
        showStoredDay(day);
}

// The day shown is marked among the lines in the colours of the text and the field swapped.
void EditorWindow::selectCycleLine(int day) {
    // showStoredDay calls this, so the cursor's signal is held back to keep the call from coming
    // round again.
    const QSignalBlocker quiet(ui->Memo_raspisanie);
    QTextCursor cursor(ui->Memo_raspisanie->document()->findBlockByNumber(day - 1));
    ui->Memo_raspisanie->setTextCursor(cursor);
    QTextEdit::ExtraSelection line;
    line.cursor = cursor;
    // The cursor selects no text; this property stretches the mark over the whole width of its
    // line.
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.format.setBackground(toQColor(kTextColor));
    line.format.setForeground(toQColor(kFieldColor));
    ui->Memo_raspisanie->setExtraSelections({line});
}

void EditorWindow::renameChosenMode() {
    rezhrec& mode = editor.ModeTable[static_cast<std::size_t>(ui->ComboBox_rezh->currentIndex())];
    const std::optional<QString> name =
        dialogs.askText(this, toQString(kRenameModeTitle), toQString(kRenameModeLabel),
                        toQString(mode.name.text()));
    if (!name)
        return;
    mode.name.assign(encodedModeName(toUtf8(*name)));
    showChangedModes();
}

// A mode that days of the cycle still have stays, so that no day is left without one.
void EditorWindow::removeLastMode() {
    const auto last = static_cast<std::uint16_t>(editor.ModeCount);
    const auto cycleEnd = editor.CycleDays.begin() + 1 + editor.CycleDays[0];
    if (std::find(editor.CycleDays.begin() + 1, cycleEnd, last) != cycleEnd) {
        dialogs.message(
            this, kModeInCycleMessage.arg(toQString(editor.ModeTable[last - 1u].name.text())));
        return;
    }
    editor.ModeTable[last - 1u] = rezhrec{};
    --editor.ModeCount;
    // A mode added later may take the same number: with 4 stored modes, removing one and adding
    // another gives 4 again, but keptModes stays 3, so changed days of the old mode 4 do not pass
    // to the new one.
    edited->keptModes = std::min(edited->keptModes, editor.ModeCount);
    ui->Edit_rezh->setText(kModePrompt);
    ui->Edit_rezh->setReadOnly(false);
    showChangedModes();
}

// The new day starts with the mode chosen for the day on show and becomes the day on show itself.
void EditorWindow::addCycleDay() {
    const int day = ++editor.CycleDays[0];
    editor.CycleDays[static_cast<std::size_t>(day)] =
        static_cast<std::uint16_t>(ui->ComboBox_rezh->currentIndex() + 1);
    refillCycleLines();
    showStoredDay(day);
}

void EditorWindow::dropLastCycleDay() {
    const int day = editor.CycleDays[0]--;
    editor.CycleDays[static_cast<std::size_t>(day)] = 0;
    refillCycleLines();
    // If the dropped day was on show, the new last one takes its place: day 4 of 4 becomes day 3,
    // while day 2 stays.
    showStoredDay(std::min(storedDay, static_cast<int>(editor.CycleDays[0])));
}

// The choices come before the lines, which read their names, and showStoredDay comes last to
// restore the selection that refilling the choices lost.
void EditorWindow::showChangedModes() {
    drawModeLines();
    fillModeChoices();
    refillCycleLines();
    showStoredDay(storedDay);
}
