#include "editor_window.h"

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
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr QPoint kScreenPlace(213, 148);

QString dayCaption(int day) {
    return QString::number(day) + kDayCaptionSuffix;
}

} // namespace

EditorWindow::EditorWindow(Dialogs& dialogs, TodayFunction today, QDir storeDirectory,
                           QWidget* parent)
    : QWidget(parent), dialogs(dialogs), today(std::move(today)),
      store(toPath(storeDirectory.path())) {
    // Before the form's controls, which would otherwise lay out their texts in the system's face
    // first.
    setFont(windowFont());
    setupUi(this);
    for (int day = 1; day <= 31; ++day)
        ComboBox_day->addItem(QString::number(day));
    ComboBox_month->addItems(toQStringList(kMonthNames));
    UpDown1->setRange(kFirstYear, kLastYear);
    UpDown1->setBuddy(Edit_year);
    UpDown1->setPosition(kYearInForm);
    Image_rezh->setBlank(Qt::white);
    Image1->setBlank(Qt::white);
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
    for (QWidget* field :
         std::initializer_list<QWidget*>{Edit_rasp_name, ComboBox_day, ComboBox_month, Edit_year,
                                         Memo_raspisanie, ComboBox_rezh, Edit_rezh})
        paintAsField(*field);
    // Buttons inside the boxes take the box's font, colour included.
    for (QGroupBox* box : {GroupBox1, GroupBox2})
        paintAsGroup(*box);
}

void EditorWindow::connectHandlers() {
    connect(ComboBox_month, &QComboBox::activated, this, &EditorWindow::ComboBox_monthChange);
    connect(UpDown1, &UpDown::stepped, this, &EditorWindow::UpDown1Click);
    connect(Button_ch_cvet, &QPushButton::clicked, this, &EditorWindow::Button_ch_cvetClick);
    connect(Button_rezh_add, &QPushButton::clicked, this, &EditorWindow::Button_rezh_addClick);
    connect(Button_add_rezh, &QPushButton::clicked, this, &EditorWindow::Button_add_rezhClick);
    connect(Button_rezh_ok, &QPushButton::clicked, this, &EditorWindow::Button_rezh_okClick);
    connect(Button_clear, &QPushButton::clicked, this, &EditorWindow::Button_clearClick);
    connect(Button_exit, &QPushButton::clicked, this, &EditorWindow::Button_exitClick);
    connect(Button_rasp_add, &QPushButton::clicked, this, &EditorWindow::Button_rasp_addClick);
    connect(Button_next_day, &QPushButton::clicked, this, &EditorWindow::Button_next_dayClick);
    connect(Button_glob_ok, &QPushButton::clicked, this, &EditorWindow::Button_glob_okClick);
    Edit_rezh->installEventFilter(this);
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
        Edit_rezh->setEnabled(row.modeField);
        Button_ch_cvet->setEnabled(row.colour);
        Button_rezh_add->setEnabled(row.storeMode);
        Button_add_rezh->setEnabled(row.moreModes);
        Button_rezh_ok->setEnabled(row.modesDone);
        ComboBox_rezh->setEnabled(row.dayMode);
        Button_rasp_add->setEnabled(row.storeDay);
        Button_next_day->setEnabled(row.nextDay);
        Button_glob_ok->setEnabled(row.save);
    }
}

ShowMessage EditorWindow::showMessage() {
    return [this](const std::string& text) { dialogs.message(this, toQString(text)); };
}

// A failed index check leaves the wizard usable all the same: the save checks the index again.
void EditorWindow::FormCreate() {
    runGuarded(dialogs, this, [this] { store.CheckIndexFile(showMessage()); });
    runGuarded(dialogs, this, [this] { ResetEditor(); });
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
    runGuarded(dialogs, this, [] { Settings::raiseHandshake(); });
}

void EditorWindow::ResetEditor() {
    Edit_rasp_name->clear();
    const std::chrono::year_month_day date = today();
    ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(date.month())) - 1);
    UpDown1->setPosition(static_cast<int>(date.year()));
    RefillDays();
    ComboBox_day->setCurrentIndex(static_cast<int>(static_cast<unsigned>(date.day())) - 1);

    Canvas& modeCanvas = Image_rezh->canvas();
    modeCanvas.setPenColor(kFieldColor);
    modeCanvas.setBrushColor(kFieldColor);
    modeCanvas.Rectangle(0, 0, Image_rezh->width(), Image_rezh->height());
    Image_rezh->update();

    Edit_rezh->setText(kModePrompt);
    Edit_rezh->setReadOnly(false);
    fillSwatch();
    Memo_raspisanie->clear();
    showDayCaption(1);
    ComboBox_rezh->clear();
    enableFor(Step::ModeEntry);

    editor.ModeCount = 1;
    editor.CycleDays[0] = 1;
    Settings::writeHandshake(0);
}

void EditorWindow::RefillDays() {
    const auto chosenDay = static_cast<std::uint16_t>(ComboBox_day->currentIndex() + 1);
    const auto month = static_cast<std::uint16_t>(ComboBox_month->currentIndex() + 1);
    const auto year = static_cast<std::uint16_t>(UpDown1->position());
    const std::uint16_t days = MonthDays(month, year);
    ComboBox_day->clear();
    for (int day = 1; day <= days; ++day)
        ComboBox_day->addItem(QString::number(day));
    ComboBox_day->setCurrentIndex((days < chosenDay ? days : chosenDay) - 1);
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
    Canvas& swatchCanvas = Image1->canvas();
    swatchCanvas.setBrushColor(currentColor);
    swatchCanvas.FloodFill(1, 1, currentColor);
    Image1->update();
}

void EditorWindow::Button_rezh_addClick() {
    rezhrec& mode = editor.ModeTable[static_cast<std::size_t>(editor.ModeCount - 1)];
    mode = makeMode(toUtf8(Edit_rezh->text()), currentColor);
    DrawModeLine(mode);
    if (editor.ModeCount >= kMaxModes) {
        Edit_rezh->setText(kModeLimitText);
        Edit_rezh->setReadOnly(true);
        enableFor(Step::ModeLimit);
    } else {
        Edit_rezh->setText(kModePrompt);
        enableFor(Step::ModeStored);
    }
}

void EditorWindow::DrawModeLine(const rezhrec& mode) {
    Canvas& canvas = Image_rezh->canvas();
    canvas.setPenColor(kTextColor);
    canvas.setBrushColor(kFieldColor);
    const int y = 15 * editor.ModeCount + 15;
    const QString name = toQString(mode.name.text());
    canvas.TextOut(15, y, name);
    const int width = canvas.TextWidth(name);
    canvas.setBrushColor(mode.color);
    canvas.Rectangle(width + 20, y, width + 33, y + 13);
    Image_rezh->update();
}

void EditorWindow::Button_add_rezhClick() {
    ++editor.ModeCount;
    enableFor(Step::ModeEntry);
    Edit_rezh->setFocus();
}

void EditorWindow::Button_rezh_okClick() {
    Edit_rezh->setReadOnly(true);
    enableFor(Step::DayChoice);
    for (int k = 0; k < editor.ModeCount; ++k)
        ComboBox_rezh->addItem(
            toQString(editor.ModeTable[static_cast<std::size_t>(k)].name.text()));
    ComboBox_rezh->setCurrentIndex(0);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // After the field's own handling, which would otherwise undo the selection.
    if (watched == Edit_rezh && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &EditorWindow::Edit_rezhClick);
    return QWidget::eventFilter(watched, event);
}

void EditorWindow::Edit_rezhClick() {
    Edit_rezh->selectAll();
}

void EditorWindow::Button_clearClick() {
    runGuarded(dialogs, this, [this] { ResetEditor(); });
}

void EditorWindow::Button_exitClick() {
    close();
}

void EditorWindow::Button_rasp_addClick() {
    const std::uint16_t day = editor.CycleDays[0];
    Memo_raspisanie->appendPlainText(Label8->text() + QLatin1Char(' ') +
                                     ComboBox_rezh->currentText());
    editor.CycleDays[day] = static_cast<std::uint16_t>(ComboBox_rezh->currentIndex() + 1);
    if (day >= kMaxCycleLength) {
        Memo_raspisanie->appendPlainText(kCycleLimitLine);
        enableFor(Step::CycleFull);
    } else {
        enableFor(Step::DayStored);
    }
}

void EditorWindow::Button_next_dayClick() {
    ++editor.CycleDays[0];
    enableFor(Step::DayChoice);
    showDayCaption(editor.CycleDays[0]);
    ComboBox_rezh->setFocus();
}

// A longer caption ("16-й день графика:") widens the label, as labels that size themselves do.
void EditorWindow::showDayCaption(int day) {
    Label8->setText(dayCaption(day));
    growToText(*Label8);
}

void EditorWindow::Button_glob_okClick() {
    runGuarded(dialogs, this, [this] { saveSchedule(); });
}

// The date is encoded and the record built before a slot is claimed, so that a refused date
// never leaves a claimed slot without its file.
void EditorWindow::saveSchedule() {
    const rasprec schedule = composedSchedule();
    const std::optional<ScheduleEntry> entry =
        store.AddSchedule(toUtf8(Edit_rasp_name->text()), schedule, showMessage());
    if (!entry) {
        dialogs.message(this, toQString(kLimitMessage));
        return;
    }
    // The schedule is on disk, so the save has succeeded: the window closes as after any save,
    // which also keeps a second save from storing it twice.
    QString message = kSavedMessage;
    try {
        Settings::writeHandshake(1);
    } catch (const StoreError&) {
        message += u'\n' + kViewerMayNotKnow;
    }
    dialogs.message(this, message);
    close();
}

rasprec EditorWindow::composedSchedule() const {
    rasprec schedule{};
    schedule.startdate = EncodeDate(UpDown1->position(), ComboBox_month->currentIndex() + 1,
                                    ComboBox_day->currentIndex() + 1);
    schedule.cyclelen = editor.CycleDays[0];
    for (std::size_t day = 1; day <= schedule.cyclelen; ++day)
        schedule.cycle[day - 1] = editor.CycleDays[day];
    for (std::size_t k = 0; k < static_cast<std::size_t>(editor.ModeCount); ++k)
        schedule.modes[k] = editor.ModeTable[k];
    schedule.modecount = static_cast<std::uint16_t>(editor.ModeCount);
    return schedule;
}
