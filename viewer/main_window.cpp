#include "main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <platform/drop_down_list.h>
#include <platform/error_boundary.h>
#include <platform/link_label.h>
#include <platform/palette.h>
#include <platform/picture_box.h>
#include <platform/qt_text.h>
#include <platform/site_address.h>
#include <platform/up_down.h>
#include <platform/window_look.h>
#include <store/settings.h>
#include <store/texts.h>
#include <utility>
#include <viewer/calendar/build_view.h>
#include <viewer/calendar/calendar_drawing.h>

namespace {

const QString kScheduleGroupTitle = QStringLiteral("Выбор расписания");
const QString kChooseText = QStringLiteral("выбрать");
const QString kDeleteText = QStringLiteral("удалить");
const QString kImportExportText = QStringLiteral("Импорт/Экспорт");
const QString kAddText = QStringLiteral("добавить");
const QString kTimeGroupTitle = QStringLiteral("Время обзора");
const QString kBackText = QStringLiteral("<--");
const QString kScheduleForText = QStringLiteral("расписание на");
const QString kYearText = QStringLiteral(", год:");
const QString kShowText = QStringLiteral("просмотреть");
const QString kForwardText = QStringLiteral("-->");
const QString kCalendarGroupTitle = QStringLiteral("календарь");
const QString kExitText = QStringLiteral("выход");
const QString kDeleteQuestion = QStringLiteral("Вы действительно хотите удалить расписание: ");

const QString kEditorProgram = QStringLiteral("novoplan");
const QString kImportProgram = QStringLiteral("import");

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

QString MissingModuleMessage(const QString& fileName) {
    return QStringLiteral("Необходимый модуль (%1) не найден! Попробуйте переустановить "
                          "приложение.")
        .arg(fileName);
}

// The saved position narrowed to 16 bits; a position past the last item selects the first.
int RestoredPosition(int saved, std::size_t count) {
    const auto narrowed = static_cast<std::uint16_t>(saved);
    return narrowed < count ? narrowed : 0;
}

} // namespace

MainWindow::MainWindow(Dialogs& dialogsToUse, Shell& shellToUse, TodayFunction todayFunction,
                       QDir storeDirectory, QString companions, QWidget* parent)
    : QWidget(parent), dialogs(dialogsToUse), shell(shellToUse), today(std::move(todayFunction)),
      store(toPath(storeDirectory.path())), companionDirectory(std::move(companions)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(kProgramName));
    MakeFixedWindow(*this, {697, 401});
    paintAsWindow(*this);

    createScheduleGroup();
    createTimeGroup();
    createCalendarGroup();
    createWindowControls();
    arrangeTabOrder();
    GrowLabelsToText(*this);
    Button_exit->setFocus();
}

void MainWindow::createScheduleGroup() {
    raspisaniya = Placed(new QGroupBox(kScheduleGroupTitle, this), "raspisaniya", {8, 8, 681, 49});
    paintAsGroup(*raspisaniya);
    ComboBox_rasp = Place<DropDownList>(raspisaniya, "ComboBox_rasp", {8, 17, 201, 21});
    paintAsField(*ComboBox_rasp);
    Button_rasp_vibor =
        Place<QPushButton>(raspisaniya, "Button_rasp_vibor", {216, 15, 75, 25}, kChooseText);
    Button_del_rasp =
        Place<QPushButton>(raspisaniya, "Button_del_rasp", {322, 15, 75, 25}, kDeleteText);
    Button_save_load =
        Place<QPushButton>(raspisaniya, "Button_save_load", {424, 15, 113, 25}, kImportExportText);
    Button_Add = Place<QPushButton>(raspisaniya, "Button_Add", {597, 15, 75, 25}, kAddText);

    connect(ComboBox_rasp, &DropDownList::droppingDown, this, &MainWindow::ComboBox_raspDropDown);
    connect(Button_rasp_vibor, &QPushButton::clicked, this, &MainWindow::Button_rasp_viborClick);
    connect(Button_del_rasp, &QPushButton::clicked, this, &MainWindow::Button_del_raspClick);
    connect(Button_save_load, &QPushButton::clicked, this, &MainWindow::Button_save_loadClick);
    connect(Button_Add, &QPushButton::clicked, this, &MainWindow::Button_AddClick);
}

void MainWindow::createTimeGroup() {
    time = Placed(new QGroupBox(kTimeGroupTitle, this), "time", {8, 64, 681, 65});
    paintAsGroup(*time);
    Button_rasp_left = Place<QPushButton>(time, "Button_rasp_left", {16, 32, 75, 25}, kBackText);
    Label1 = Place<QLabel>(time, "Label1", {161, 25, 75, 13}, kScheduleForText);
    ComboBox_month = Place<QComboBox>(time, "ComboBox_month", {242, 22, 80, 21});
    ComboBox_month->addItems(toQStringList(kMonthNames));
    paintAsField(*ComboBox_month);
    Label2 = Place<QLabel>(time, "Label2", {324, 25, 26, 13}, kYearText);
    Edit_year = Place<QLineEdit>(time, "Edit_year", {354, 22, 41, 21});
    Edit_year->setReadOnly(true);
    paintAsField(*Edit_year);
    UpDown_year = Place<UpDown>(time, "UpDown_year", {395, 22, 17, 21});
    UpDown_year->setRange(kFirstYear, kLastYear);
    UpDown_year->setBuddy(Edit_year);
    Button1smotr = Place<QPushButton>(time, "Button1smotr", {425, 20, 97, 25}, kShowText);
    Button_rasp_right =
        Place<QPushButton>(time, "Button_rasp_right", {592, 32, 75, 25}, kForwardText);

    connect(Button1smotr, &QPushButton::clicked, this, &MainWindow::Button1smotrClick);
    connect(Button_rasp_left, &QPushButton::clicked, this, &MainWindow::Button_rasp_leftClick);
    connect(Button_rasp_right, &QPushButton::clicked, this, &MainWindow::Button_rasp_rightClick);
}

void MainWindow::createCalendarGroup() {
    kalendar = Placed(new QGroupBox(kCalendarGroupTitle, this), "kalendar", {8, 136, 681, 225});
    paintAsGroup(*kalendar);
    Img = Place<PictureBox>(kalendar, "Img", {16, 16, kPictureWidth, kPictureHeight});
    Img->setBlank(ToQColor(kBackgroundColor));
}

void MainWindow::createWindowControls() {
    Label3 = Place<LinkLabel>(this, "Label3", {304, 376, 82, 13}, siteHostName());
    Button_exit = Place<QPushButton>(this, "Button_exit", {616, 368, 75, 25}, kExitText);

    connect(Label3, &LinkLabel::clicked, this, &MainWindow::Label3Click);
    connect(Button_exit, &QPushButton::clicked, this, &MainWindow::Button_exitClick);
}

void MainWindow::arrangeTabOrder() {
    QWidget* const order[] = {Button_exit,    ComboBox_rasp,     Button_del_rasp,
                              Button_Add,     Button_rasp_vibor, Button_save_load,
                              ComboBox_month, Edit_year,         UpDown_year,
                              Button1smotr,   Button_rasp_left,  Button_rasp_right};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

template <typename Handler> void MainWindow::guarded(Handler&& handler) {
    RunGuarded(dialogs, this, std::forward<Handler>(handler));
}

void MainWindow::FormActivate() {
    NeedsRefresh = false;
    NoSchedules = false;
    guarded([this] {
        const std::chrono::year_month_day now = today();
        ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(now.month())) - 1);
        UpDown_year->setPosition(static_cast<int>(now.year()));
        store.CheckIndexFile(
            [this](const std::string& text) { dialogs.message(this, toQString(text)); });
        LoadScheduleList();
        showSelectedView();
    });
}

// Everything is read before the list changes, so a failed read leaves the list and the table
// as they were.
void MainWindow::LoadScheduleList() {
    const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    const int selected =
        entries.empty() ? -1 : RestoredPosition(Settings::readSelectedIndex(), entries.size());
    ComboBox_rasp->clear();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        ComboBox_rasp->addItem(toQString(entries[k].name));
        ScheduleTable[k] = entries[k];
    }
    NoSchedules = entries.empty();
    Button_del_rasp->setEnabled(!NoSchedules);
    ComboBox_rasp->setCurrentIndex(selected);
}

void MainWindow::showSelectedView() {
    if (NoSchedules)
        return;
    BuildView(store, ScheduleTable[static_cast<std::size_t>(ComboBox_rasp->currentIndex())],
              ComboBox_month->currentIndex(), UpDown_year->position(), Img->canvas());
    Img->update();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// A failed write of the selection is shown, but the program still ends: the user asked to
// close it.
void MainWindow::FormClose() {
    guarded([this] { Settings::writeSelectedIndex(ComboBox_rasp->currentIndex()); });
    Q_EMIT closed();
}

// Looks at the handshake only after a launch. The flag is cleared once the list has been
// reloaded, so that a failed reload is tried again at the next drop-down.
void MainWindow::ComboBox_raspDropDown() {
    if (!NeedsRefresh)
        return;
    guarded([this] {
        const auto handshake = static_cast<std::uint16_t>(Settings::readHandshake());
        if (handshake != 1 && handshake != 2)
            return;
        LoadScheduleList();
        NeedsRefresh = false;
    });
}

void MainWindow::Button_rasp_viborClick() {
    guarded([this] { showSelectedView(); });
}

void MainWindow::Button1smotrClick() {
    guarded([this] { showSelectedView(); });
}

void MainWindow::Button_del_raspClick() {
    const int position = ComboBox_rasp->currentIndex();
    if (position < 0)
        return;
    const ScheduleEntry& entry = ScheduleTable[static_cast<std::size_t>(position)];
    if (!dialogs.confirm(this, kDeleteQuestion + u'"' + toQString(entry.name) + u'"'))
        return;
    guarded([this, &entry] {
        store.freeSlot(entry);
        LoadScheduleList();
    });
}

QString MainWindow::companionPath(const QString& baseName) const {
    return CompanionPath(companionDirectory, baseName);
}

bool MainWindow::companionExists(const QString& baseName) {
    if (QFileInfo::exists(companionPath(baseName)))
        return true;
    dialogs.error(this, MissingModuleMessage(CompanionFileName(baseName)));
    return false;
}

void MainWindow::Button_AddClick() {
    if (!companionExists(kEditorProgram))
        return;
    guarded([this] {
        if (!store.HasFreeSlot()) {
            dialogs.message(this, toQString(kLimitMessage));
            return;
        }
        shell.startDetached(companionPath(kEditorProgram));
        NeedsRefresh = true;
    });
}

void MainWindow::Button_save_loadClick() {
    if (!companionExists(kImportProgram))
        return;
    NeedsRefresh = true;
    shell.startDetached(companionPath(kImportProgram));
}

void MainWindow::Button_rasp_leftClick() {
    stepShownMonth(-1);
    guarded([this] { showSelectedView(); });
}

void MainWindow::Button_rasp_rightClick() {
    stepShownMonth(1);
    guarded([this] { showSelectedView(); });
}

// The spinner keeps the year within its range: past either end only the month moves.
void MainWindow::stepShownMonth(int months) {
    const std::chrono::year_month shown{
        std::chrono::year{UpDown_year->position()},
        std::chrono::month{static_cast<unsigned>(ComboBox_month->currentIndex() + 1)}};
    const std::chrono::year_month next = stepMonth(shown, months);
    ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(next.month())) - 1);
    UpDown_year->setPosition(static_cast<int>(next.year()));
}

void MainWindow::Label3Click() {
    shell.openUrl(SiteAddress());
}

void MainWindow::Button_exitClick() {
    close();
}
