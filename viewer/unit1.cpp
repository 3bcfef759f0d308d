/*
 * Runs a fixed-size window that lists the stored schedules and draws one month of the chosen one.
 * The constructor only creates, places and connects the controls; FormActivate then sets today's
 * month and year, checks the index file, loads the list and draws. Rows of the combo box and
 * elements of ScheduleTable share their index, and LoadScheduleList refills both together.
 * NeedsRefresh is set when a companion program is started and lets a later drop-down reload the
 * list. Work on the store and the settings runs through guarded.
 */
#include "unit1.h"

#include "controls.h"
#include "site_address.h"
#include "year_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <platform/error_boundary.h>
#include <platform/palette.h>
#include <platform/qt_text.h>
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
const QString kWholeYearText = QStringLiteral("весь год");
const QString kDeleteQuestion = QStringLiteral("Вы действительно хотите удалить расписание: ");

const QString kEditorProgram = QStringLiteral("novoplan");
const QString kImportProgram = QStringLiteral("import");

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
// Counted from 0, like the index of the month combo box.
constexpr int kDecember = 11;

QString MissingModuleMessage(const QString& fileName) {
    return QStringLiteral("Необходимый модуль (%1) не найден! Попробуйте переустановить "
                          "приложение.")
        .arg(fileName);
}

// The saved position narrowed to 16 bits; a position past the last item selects the first.
int RestoredPosition(int saved, std::size_t count) {
    // With 3 items, a saved 2 gives 2, a saved 3 gives 0, and a saved -1 becomes 65535 and so
    // gives 0 too.
    const auto narrowed = static_cast<std::uint16_t>(saved);
    return narrowed < count ? narrowed : 0;
}

void ColourGroup(QGroupBox& group) {
    SetTextColour(group, {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, kTextColor);
}

void ColourField(QWidget& field) {
    SetColour(field, {QPalette::Base, QPalette::Button}, kFieldColor);
}

// The day changes that the year window shows. Until the store reads a schedule's changes file,
// every schedule is shown as its cycle gives it.
DayChanges DayChangesOf(const ScheduleStore&, const ofcombobox&) {
    return {};
}

QImage BlankPicture() {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(ToQColor(kBackgroundColor));
    return image;
}

} // namespace

// The dialogs and the shell are kept as references and have to outlive the window. The schedule
// list stays empty until FormActivate runs.
TForm1::TForm1(Dialogs& dialogsToUse, Shell& shellToUse, TodayFunction todayFunction,
               QDir storeDirectory, QString companions, QWidget* parent)
    : QWidget(parent), dialogs(dialogsToUse), shell(shellToUse), today(std::move(todayFunction)),
      store(toPath(storeDirectory.path())), companionDirectory(std::move(companions)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(kProgramName));
    MakeFixedDialogWindow(*this, {697, 401});
    SetColour(*this, {QPalette::Window}, kBackgroundColor);
    setAutoFillBackground(true);

    createScheduleGroup();
    createTimeGroup();
    createCalendarGroup();
    createWindowControls();
    // Uses the controls of all four create methods, whose pointers are null until those have run.
    arrangeTabOrder();
    GrowLabelsToText(*this);
    Button_exit->setFocus();
}

// The group box is a child of the window, and Qt deletes children with their parent, so nothing
// here is deleted by hand. Choosing a row has no handler of its own: the calendar keeps its
// picture until a button redraws it.
void TForm1::createScheduleGroup() {
    raspisaniya = Placed(new QGroupBox(kScheduleGroupTitle, this), "raspisaniya", {8, 8, 681, 49});
    ColourGroup(*raspisaniya);
    ComboBox_rasp = Place<DropDownList>(raspisaniya, "ComboBox_rasp", {8, 17, 201, 21});
    ColourField(*ComboBox_rasp);
    Button_rasp_vibor =
        Place<QPushButton>(raspisaniya, "Button_rasp_vibor", {216, 15, 75, 25}, kChooseText);
    Button_del_rasp =
        Place<QPushButton>(raspisaniya, "Button_del_rasp", {322, 15, 75, 25}, kDeleteText);
    Button_save_load =
        Place<QPushButton>(raspisaniya, "Button_save_load", {424, 15, 113, 25}, kImportExportText);
    Button_Add = Place<QPushButton>(raspisaniya, "Button_Add", {597, 15, 75, 25}, kAddText);

    connect(ComboBox_rasp, &DropDownList::droppingDown, this, &TForm1::ComboBox_raspDropDown);
    connect(Button_rasp_vibor, &QPushButton::clicked, this, &TForm1::Button_rasp_viborClick);
    connect(Button_del_rasp, &QPushButton::clicked, this, &TForm1::Button_del_raspClick);
    connect(Button_save_load, &QPushButton::clicked, this, &TForm1::Button_save_loadClick);
    connect(Button_Add, &QPushButton::clicked, this, &TForm1::Button_AddClick);
}

void TForm1::createTimeGroup() {
    time = Placed(new QGroupBox(kTimeGroupTitle, this), "time", {8, 64, 681, 65});
    ColourGroup(*time);
    Button_rasp_left = Place<QPushButton>(time, "Button_rasp_left", {16, 32, 75, 25}, kBackText);
    Label1 = Place<QLabel>(time, "Label1", {161, 25, 75, 13}, kScheduleForText);
    ComboBox_month = Place<QComboBox>(time, "ComboBox_month", {242, 22, 80, 21});
    ComboBox_month->addItems(toQStringList(kMonthNames));
    ColourField(*ComboBox_month);
    Label2 = Place<QLabel>(time, "Label2", {324, 25, 26, 13}, kYearText);
    Edit_year = Place<QLineEdit>(time, "Edit_year", {354, 22, 41, 21});
    // The year cannot be typed; it changes through UpDown_year, which gets this field and the
    // limits 1 and 9999.
    Edit_year->setReadOnly(true);
    ColourField(*Edit_year);
    UpDown_year = Placed(new UpDown(*Edit_year, kFirstYear, kLastYear, time), "UpDown_year",
                         {395, 22, 17, 21});
    Button1smotr = Place<QPushButton>(time, "Button1smotr", {425, 20, 97, 25}, kShowText);
    Button_rasp_right =
        Place<QPushButton>(time, "Button_rasp_right", {592, 32, 75, 25}, kForwardText);

    // Neither the month list nor the spinner is connected here, so a change there shows only once
    // a button redraws the calendar.
    connect(Button1smotr, &QPushButton::clicked, this, &TForm1::Button1smotrClick);
    connect(Button_rasp_left, &QPushButton::clicked, this, &TForm1::Button_rasp_leftClick);
    connect(Button_rasp_right, &QPushButton::clicked, this, &TForm1::Button_rasp_rightClick);
}

void TForm1::createCalendarGroup() {
    kalendar = Placed(new QGroupBox(kCalendarGroupTitle, this), "kalendar", {8, 136, 681, 225});
    ColourGroup(*kalendar);
    Img = Placed(new PictureBox(BlankPicture(), kalendar), "Img",
                 {16, 16, kPictureWidth, kPictureHeight});
}

void TForm1::createWindowControls() {
    Label3 = Placed(new LinkLabel(SiteHostName(), this), "Label3", {304, 376, 82, 13});
    Button_exit = Place<QPushButton>(this, "Button_exit", {616, 368, 75, 25}, kExitText);
    Button_glob_god = Place<QPushButton>(this, "Button_glob_god", {8, 368, 75, 25}, kWholeYearText);

    connect(Label3, &LinkLabel::clicked, this, &TForm1::Label3Click);
    connect(Label3, &LinkLabel::mouseMoved, this, &TForm1::Label3MouseMove);
    connect(Label3, &LinkLabel::mouseLeft, this, &TForm1::Label3MouseLeave);
    connect(Button_exit, &QPushButton::clicked, this, &TForm1::Button_exitClick);
    connect(Button_glob_god, &QPushButton::clicked, this, &TForm1::Button_glob_godClick);
}

void TForm1::arrangeTabOrder() {
    QWidget* const order[] = {Button_exit,    ComboBox_rasp,     Button_del_rasp,
                              Button_Add,     Button_rasp_vibor, Button_save_load,
                              ComboBox_month, Edit_year,         UpDown_year,
                              Button1smotr,   Button_rasp_left,  Button_rasp_right};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Comes after the loop, because it puts Button_glob_god between two controls already chained:
    // Button_exit, Button_glob_god, ComboBox_rasp and so on.
    QWidget::setTabOrder(Button_exit, Button_glob_god);
}

// Qt does not support exceptions that leave a slot, so a handler that may throw has to run in
// here. A return inside the handler ends only the handler, not the method that called guarded.
template <typename Handler> void TForm1::guarded(Handler&& handler) {
    RunGuarded(dialogs, this, std::forward<Handler>(handler));
}

void TForm1::FormActivate() {
    NeedsRefresh = false;
    NoSchedules = false;
    guarded([this] {
        const std::chrono::year_month_day now = today();
        // chrono counts months from 1 and the combo box from 0, so March, 3, becomes index 2. The
        // inner cast is needed because a chrono month converts only to unsigned.
        ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(now.month())) - 1);
        UpDown_year->setPosition(static_cast<int>(now.year()));
        store.CheckIndexFile(
            [this](const std::string& text) { dialogs.message(this, toQString(text)); });
        LoadScheduleList();
        buildViewUnlessEmpty();
    });
}

// Everything is read before the list changes, so a failed read leaves the list and the table
// as they were.
void TForm1::LoadScheduleList() {
    const std::vector<ofcombobox> entries = store.loadUsedSlots();
    // The selection comes from the settings, not from the row chosen before the reload; this class
    // writes it only in FormClose. An empty list gets -1, no selection.
    const int selected =
        entries.empty() ? -1 : RestoredPosition(Settings::readSelectedIndex(), entries.size());
    ComboBox_rasp->clear();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        ComboBox_rasp->addItem(toQString(entries[k].name));
        // Keeps row k and ScheduleTable[k] the same schedule, since the handlers index the table
        // with the current row. When 5 schedules become 4, element 4 still holds its old entry,
        // but no row leads to it.
        ScheduleTable[k] = entries[k];
    }
    NoSchedules = entries.empty();
    Button_del_rasp->setEnabled(!NoSchedules);
    Button_glob_god->setEnabled(!NoSchedules);
    // Set after the filling, because a QComboBox selects an item by itself when it is added to an
    // empty list.
    ComboBox_rasp->setCurrentIndex(selected);
}

// Needs a selected row: in an empty list currentIndex is -1, which the cast would turn into a huge
// index. The leading :: picks the free function; without it the name would mean this method.
void TForm1::BuildView() {
    ::BuildView(store, ScheduleTable[static_cast<std::size_t>(ComboBox_rasp->currentIndex())],
                ComboBox_month->currentIndex(), UpDown_year->position(), Img->canvas());
    Img->update();
}

// With no schedules nothing is drawn, and the calendar keeps the picture it had.
void TForm1::buildViewUnlessEmpty() {
    if (!NoSchedules)
        BuildView();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// A failed write of the selection is shown, but the program still ends: the user asked to
// close it.
void TForm1::FormClose() {
    guarded([this] { Settings::writeSelectedIndex(ComboBox_rasp->currentIndex()); });
    // Stands outside guarded, so that a failed write does not skip it.
    Q_EMIT closed();
}

// Looks at the handshake only after a launch. The flag is cleared once the list has been
// reloaded, so that a failed reload is tried again at the next drop-down.
void TForm1::ComboBox_raspDropDown() {
    if (!NeedsRefresh)
        return;
    guarded([this] {
        const auto handshake = static_cast<std::uint16_t>(Settings::readHandshake());
        // Any other value leaves NeedsRefresh set, so the next drop-down asks again. Only the low
        // 16 bits count: 65537 would pass as 1.
        if (handshake != 1 && handshake != 2)
            return;
        // Only the list is renewed; the calendar is not redrawn here.
        LoadScheduleList();
        NeedsRefresh = false;
    });
}

void TForm1::Button_rasp_viborClick() {
    guarded([this] { buildViewUnlessEmpty(); });
}

void TForm1::Button1smotrClick() {
    guarded([this] { buildViewUnlessEmpty(); });
}

void TForm1::Button_del_raspClick() {
    const int position = ComboBox_rasp->currentIndex();
    if (position < 0)
        return;
    // Refers into ScheduleTable, which LoadScheduleList overwrites, so the entry must not be used
    // after the reload.
    const ofcombobox& entry = ScheduleTable[static_cast<std::size_t>(position)];
    if (!dialogs.confirm(this, kDeleteQuestion + u'"' + toQString(entry.name) + u'"'))
        return;
    guarded([this, &entry] {
        // An exception here skips the reload and leaves the list as shown.
        store.freeSlot(entry);
        LoadScheduleList();
    });
}

QString TForm1::companionPath(const QString& baseName) const {
    return CompanionPath(companionDirectory, baseName);
}

// Also tells the user about a missing program, so callers just return on false.
bool TForm1::companionExists(const QString& baseName) {
    if (QFileInfo::exists(companionPath(baseName)))
        return true;
    dialogs.error(this, MissingModuleMessage(CompanionFileName(baseName)));
    return false;
}

void TForm1::Button_AddClick() {
    if (!companionExists(kEditorProgram))
        return;
    guarded([this] {
        if (!store.HasFreeSlot()) {
            dialogs.message(this, toQString(kLimitMessage));
            return;
        }
        shell.startDetached(companionPath(kEditorProgram));
        // Set only once the start has returned without an exception. The editor runs on its own,
        // so its result can be picked up only at a later drop-down.
        NeedsRefresh = true;
    });
}

void TForm1::Button_save_loadClick() {
    if (!companionExists(kImportProgram))
        return;
    NeedsRefresh = true;
    shell.startDetached(companionPath(kImportProgram));
}

// Steps back one month: January 2024 leads to December 2023, and March to February of the same
// year.
void TForm1::Button_rasp_leftClick() {
    const int month = ComboBox_month->currentIndex();
    if (month != 0) {
        ComboBox_month->setCurrentIndex(month - 1);
    } else {
        ComboBox_month->setCurrentIndex(kDecember);
        UpDown_year->setPosition(UpDown_year->position() - 1);
    }
    guarded([this] { buildViewUnlessEmpty(); });
}

// The mirror of the step back: December 2023 leads to January 2024.
void TForm1::Button_rasp_rightClick() {
    const int month = ComboBox_month->currentIndex();
    if (month == kDecember) {
        ComboBox_month->setCurrentIndex(0);
        UpDown_year->setPosition(UpDown_year->position() + 1);
    } else {
        ComboBox_month->setCurrentIndex(month + 1);
    }
    guarded([this] { buildViewUnlessEmpty(); });
}

void TForm1::Label3Click() {
    shell.openUrl(SiteAddress());
}

// The underline goes while the pointer moves over the link and comes back when it leaves.
void TForm1::Label3MouseMove() {
    SetUnderlined(*Label3, false);
}

void TForm1::Label3MouseLeave() {
    SetUnderlined(*Label3, true);
}

void TForm1::Button_exitClick() {
    // close sends a close event, so leaving by the button also stores the selection and emits
    // closed.
    close();
}

// The year of the selected schedule that the year spinner shows, in a window of its own.
void TForm1::Button_glob_godClick() {
    const int position = ComboBox_rasp->currentIndex();
    if (position < 0)
        return;
    guarded([this, position] {
        const ofcombobox& entry = ScheduleTable[static_cast<std::size_t>(position)];
        // The schedule is read while the arguments are built, so a failed read shows no window.
        // Each click creates another window, even for the same schedule and year.
        auto* year = new YearWindow(dialogs, toQString(entry.name), store.readSchedule(entry),
                                    DayChangesOf(store, entry), UpDown_year->position(), this);
        // No pointer to the window is kept, so it has to delete itself when the user closes it.
        year->setAttribute(Qt::WA_DeleteOnClose);
        ShowCentred(*year);
        year->activateWindow();
    });
}
