#include "main_window.h"

#include "year_window.h"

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
#include <store/changes_file.h>
#include <store/selection.h>
#include <store/settings.h>
#include <store/texts.h>
#include <utility>
#include <viewer/calendar/build_view.h>
#include <viewer/calendar/calendar_drawing.h>

namespace {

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

} // namespace

MainWindow::MainWindow(Dialogs& dialogsToUse, Shell& shellToUse, TodayFunction todayFunction,
                       QDir storeDirectory, QString companions, QWidget* parent)
    : QWidget(parent), dialogs(dialogsToUse), shell(shellToUse), today(std::move(todayFunction)),
      store(toPath(storeDirectory.path())), companionDirectory(std::move(companions)) {
    setupUi(this);
    setWindowTitle(toQString(kProgramName));
    MakeFixedWindow(*this, size());
    paintAsWindow(*this);
    for (QGroupBox* group : {raspisaniya, time, kalendar})
        paintAsGroup(*group);
    for (QWidget* field : std::initializer_list<QWidget*>{ComboBox_rasp, ComboBox_month, Edit_year})
        paintAsField(*field);
    ComboBox_month->addItems(toQStringList(kMonthNames));
    UpDown_year->setRange(kFirstYear, kLastYear);
    UpDown_year->setBuddy(Edit_year);
    Img->setBlank(ToQColor(kBackgroundColor));
    Label3->setText(siteHostName());
    GrowLabelsToText(*this);
    connectHandlers();
    Button_exit->setFocus();
}

void MainWindow::connectHandlers() {
    connect(ComboBox_rasp, &DropDownList::droppingDown, this, &MainWindow::ComboBox_raspDropDown);
    connect(Button_rasp_vibor, &QPushButton::clicked, this, &MainWindow::Button_rasp_viborClick);
    connect(Button_del_rasp, &QPushButton::clicked, this, &MainWindow::Button_del_raspClick);
    connect(Button_save_load, &QPushButton::clicked, this, &MainWindow::Button_save_loadClick);
    connect(Button_Add, &QPushButton::clicked, this, &MainWindow::Button_AddClick);
    connect(Button1smotr, &QPushButton::clicked, this, &MainWindow::Button1smotrClick);
    connect(Button_rasp_left, &QPushButton::clicked, this, &MainWindow::Button_rasp_leftClick);
    connect(Button_rasp_right, &QPushButton::clicked, this, &MainWindow::Button_rasp_rightClick);
    connect(Label3, &LinkLabel::clicked, this, &MainWindow::Label3Click);
    connect(Button_exit, &QPushButton::clicked, this, &MainWindow::Button_exitClick);
    connect(Button_glob_god, &QPushButton::clicked, this, &MainWindow::Button_glob_godClick);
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

// Everything is read before the list changes, so a failed read of the index leaves the list and
// the table as they were. A saved selection that cannot be read is shown and the first item
// selected: the list matters more.
void MainWindow::LoadScheduleList() {
    const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    int saved = 0;
    if (!entries.empty())
        guarded([&saved] { saved = Settings::readSelectedIndex(); });
    const int selected =
        entries.empty() ? -1 : static_cast<int>(restoredPosition(saved, entries.size()));
    ComboBox_rasp->clear();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        ComboBox_rasp->addItem(toQString(entries[k].name));
        ScheduleTable[k] = entries[k];
    }
    NoSchedules = entries.empty();
    Button_del_rasp->setEnabled(!NoSchedules);
    Button_glob_god->setEnabled(!NoSchedules);
    ComboBox_rasp->setCurrentIndex(selected);
}

// A view that cannot be drawn leaves a blank picture, never one of another schedule or month.
void MainWindow::showSelectedView() {
    if (NoSchedules)
        return;
    try {
        BuildView(store, ScheduleTable[static_cast<std::size_t>(ComboBox_rasp->currentIndex())],
                  ComboBox_month->currentIndex(), UpDown_year->position(), Img->canvas());
    } catch (const std::exception&) {
        Img->setBlank(ToQColor(kBackgroundColor));
        throw;
    }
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
        // The picture follows the selection, so that the deleted schedule is not shown under
        // another name.
        if (NoSchedules)
            Img->setBlank(ToQColor(kBackgroundColor));
        else
            showSelectedView();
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

// The year of the selected schedule that the year spinner shows, in a window of its own.
void MainWindow::Button_glob_godClick() {
    const int position = ComboBox_rasp->currentIndex();
    if (position < 0)
        return;
    guarded([this, position] {
        const ScheduleEntry& entry = ScheduleTable[static_cast<std::size_t>(position)];
        const rasprec schedule = store.readSchedule(entry);
        auto* year = new YearWindow(dialogs, toQString(entry.name), schedule,
                                    dayChangesOf(entry, schedule), UpDown_year->position(), this);
        year->setAttribute(Qt::WA_DeleteOnClose);
        centreOnScreen(*year);
        year->show();
        year->activateWindow();
    });
}

// A damaged changes file is told, and the schedule shown as its cycle gives it.
DayChanges MainWindow::dayChangesOf(const ScheduleEntry& entry, const rasprec& schedule) {
    try {
        return store.readChanges(entry, schedule);
    } catch (const DamagedChangesError& error) {
        dialogs.message(this, toQString(error.what()));
        return {};
    }
}
