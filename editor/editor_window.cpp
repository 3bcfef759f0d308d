#include "editor_window.h"

#include "ui_editor_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <platform/dialogs.h>
#include <platform/error_boundary.h>
#include <platform/palette.h>
#include <platform/picture_box.h>
#include <platform/qt_text.h>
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

constexpr int kYearInForm = 2008;
constexpr QPoint kScreenPlace(213, 148);

QString dayCaption(int day) {
    return QString::number(day) + kDayCaptionSuffix;
}

// Through the canvas, so that the picture stays at the screen's ratio.
void paintWhole(PictureBox& picture, TColor color) {
    Canvas& canvas = picture.canvas();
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
    for (int day = 1; day <= 31; ++day)
        ui->ComboBox_day->addItem(QString::number(day));
    ui->ComboBox_month->addItems(toQStringList(kMonthNames));
    ui->UpDown1->setRange(kEarliestYear, kLatestYear);
    ui->UpDown1->setBuddy(ui->Edit_year);
    ui->UpDown1->setPosition(kYearInForm);
    ui->Image_rezh->setBlank(Qt::white);
    ui->Image1->setBlank(Qt::white);
    applyLook();
    connectHandlers();
    FormCreate();
}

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
    ui->Edit_rezh->installEventFilter(this);
}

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
    };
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
    if (std::exchange(activatedOnce, true))
        return;
    // Queued, so that the message box and the closing come after the window is up.
    QTimer::singleShot(0, this, &EditorWindow::FormActivate);
}

void EditorWindow::FormActivate() {
    runGuarded(dialogs, this, [this] {
        if (store.HasFreeSlot())
            return;
        dialogs.message(this, toQString(kLimitMessage));
        close();
    });
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void EditorWindow::FormClose() {
    openedHandshake.writeNow(*this);
    runGuarded(dialogs, this, [this] { settings.raiseHandshake(); });
}

void EditorWindow::ResetEditor() {
    clearForm();
    settings.setHandshake(Settings::HandshakeStep::Opened);
}

void EditorWindow::clearForm() {
    ui->Edit_rasp_name->clear();
    const std::chrono::year_month_day date = today();
    ui->ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(date.month())) - 1);
    ui->UpDown1->setPosition(static_cast<int>(date.year()));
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

    editor.ModeCount = 1;
    editor.CycleDays[0] = 1;
}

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
    if (const auto chosen = dialogs.chooseColor(this, toQColor(currentColor)))
        currentColor = fromQColor(*chosen);
    fillSwatch();
}

void EditorWindow::fillSwatch() {
    paintWhole(*ui->Image1, currentColor);
}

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
    enableFor(Step::DayChoice);
    for (int k = 0; k < editor.ModeCount; ++k)
        ui->ComboBox_rezh->addItem(
            toQString(editor.ModeTable[static_cast<std::size_t>(k)].name.text()));
    ui->ComboBox_rezh->setCurrentIndex(0);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // After the field's own handling, which would otherwise undo the selection.
    if (watched == ui->Edit_rezh && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &EditorWindow::Edit_rezhClick);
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

void EditorWindow::Button_next_dayClick() {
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
    runGuarded(dialogs, this, [this] { saveSchedule(); });
}

// The date is encoded and the record built before a slot is claimed, so that a refused date
// never leaves a claimed slot without its file.
void EditorWindow::saveSchedule() {
    const rasprec schedule = composedSchedule();
    const std::optional<ScheduleEntry> entry =
        store.AddSchedule(toUtf8(ui->Edit_rasp_name->text()), schedule, showMessage());
    if (!entry) {
        dialogs.message(this, toQString(kLimitMessage));
        return;
    }
    // The schedule is on disk, so the save has succeeded: the window closes as after any save,
    // which also keeps a second save from storing it twice.
    QString message = kSavedMessage;
    try {
        settings.setHandshake(Settings::HandshakeStep::SavedOrClosed);
    } catch (const StoreError&) {
        message += u'\n' + kViewerMayNotKnow;
    }
    dialogs.message(this, message);
    close();
}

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
