/*
 * Lists the stored schedules, draws a month of the selected one, and turns clicks on that picture
 * into menus and stored changes. ScheduleTable holds the entries in the order of the list, while
 * pictureView holds what was last drawn, and the picture's menus act on pictureView even when
 * another item is selected meanwhile. Edits from those menus run through guardedWrite, and those
 * that can be taken back are recorded in undoHistory. The list is first filled by FormActivate,
 * not by the constructor. Starting a companion program sets NeedsRefresh, and the next drop-down
 * of the list then checks whether to read it again.
 */
#include "main_window.h"

#include "chart_window.h"
#include "day_changes_write.h"
#include "hours_norm_window.h"
#include "page_steps.h"
#include "ui_main_window.h"
#include "year_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <platform/drop_down_list.h>
#include <platform/error_boundary.h>
#include <platform/link_label.h>
#include <platform/palette.h>
#include <platform/picture_box.h>
#include <platform/production_calendar_loader.h>
#include <platform/qt_color.h>
#include <platform/qt_text.h>
#include <platform/site_address.h>
#include <platform/up_down.h>
#include <platform/window_look.h>
#include <span>
#include <store/absence_colors.h>
#include <store/changes_file.h>
#include <store/reminders.h>
#include <store/selection.h>
#include <store/settings.h>
#include <store/texts.h>
#include <utility>
#include <viewer/calendar/build_view.h>
#include <viewer/calendar/calendar_drawing.h>
#include <viewer/calendar/legend_name.h>
#include <viewer/calendar/picture_hit.h>
#include <viewer/undo_keys.h>

namespace {

const QString kDeleteQuestion = QStringLiteral("Вы действительно хотите удалить расписание: ");

const QString kListChangedMessage =
    QStringLiteral("Список расписаний изменился: его изменила другая программа. Список загружен "
                   "заново, ничего не записано.");

const QString kReplaceDamagedHoursQuestion =
    QStringLiteral("%1\n\nЗаменить повреждённый файл? Время работы режимов и настройки часов, "
                   "которые в нём были, пропадут.");

const QString kUndoRefusedMessage =
    QStringLiteral("Нельзя отменить %1: с тех пор другая программа изменила то же самое. Ничего "
                   "не изменено.");
const QString kRedoRefusedMessage =
    QStringLiteral("Нельзя повторить %1: с тех пор другая программа изменила то же самое. Ничего "
                   "не изменено.");

const QString kEditorProgram = QStringLiteral("novoplan");
const QString kImportProgram = QStringLiteral("import");

QString missingModuleMessage(const QString& fileName) {
    return QStringLiteral("Необходимый модуль (%1) не найден! Попробуйте переустановить "
                          "приложение.")
        .arg(fileName);
}

} // namespace

// calendarFolder and undoHistory are built from the members settings, companionDirectory, today
// and store, not from the parameters, some of which are already moved away. Those members
// therefore have to be declared before the two.
MainWindow::MainWindow(Dialogs& dialogsToUse, Shell& shellToUse, TodayFunction todayFunction,
                       SettingsFile settingsToUse, QDir storeDirectory, QString companions,
                       QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()), dialogs(dialogsToUse),
      shell(shellToUse), today(std::move(todayFunction)), settings(std::move(settingsToUse)),
      store(toPath(storeDirectory.path())), companionDirectory(std::move(companions)),
      calendarFolder(settings, companionDirectory, today), undoHistory(store, settings) {
    ui->setupUi(this);
    setWindowTitle(toQString(kProgramName));
    // The size is the one the form gave, so this has to follow setupUi.
    makeFixedWindow(*this, size());
    paintAsWindow(*this);
    for (QGroupBox* group : {ui->raspisaniya, ui->time, ui->kalendar})
        paintAsGroup(*group);
    for (QWidget* field :
         std::initializer_list<QWidget*>{ui->ComboBox_rasp, ui->ComboBox_month, ui->Edit_year})
        paintAsField(*field);
    ui->ComboBox_month->addItems(toQStringList(kMonthNames));
    ui->UpDown_year->setRange(kEarliestYear, kLatestYear);
    ui->UpDown_year->setBuddy(ui->Edit_year);
    ui->Img->setBlank(toQColor(kBackgroundColor));
    // Without tracking, Qt sends mouse moves only while a button is held, and the cursor would not
    // change over the parts that can be clicked.
    ui->Img->setMouseTracking(true);
    ui->Img->installEventFilter(this);
    ui->Label3->setText(siteHostName());
    // Comes after the texts are set, since the labels are measured by them.
    growLabelsToText(*this);
    connectHandlers();
    createShortcuts();
    new PageSteps(*this, *ui->Img,
                  {.back = [this] { Button_rasp_leftClick(); },
                   .forward = [this] { Button_rasp_rightClick(); },
                   .home = [this] { showTodaysMonth(); }});
    ui->Button_exit->setFocus();
}

void MainWindow::connectHandlers() {
    connect(ui->ComboBox_rasp, &DropDownList::droppingDown, this,
            &MainWindow::ComboBox_raspDropDown);
    connect(ui->Button_rasp_vibor, &QPushButton::clicked, this,
            &MainWindow::Button_rasp_viborClick);
    connect(ui->Button_del_rasp, &QPushButton::clicked, this, &MainWindow::Button_del_raspClick);
    connect(ui->Button_save_load, &QPushButton::clicked, this, &MainWindow::Button_save_loadClick);
    connect(ui->Button_Add, &QPushButton::clicked, this, &MainWindow::Button_AddClick);
    connect(ui->Button1smotr, &QPushButton::clicked, this, &MainWindow::Button1smotrClick);
    connect(ui->Button_rasp_left, &QPushButton::clicked, this, &MainWindow::Button_rasp_leftClick);
    connect(ui->Button_rasp_right, &QPushButton::clicked, this,
            &MainWindow::Button_rasp_rightClick);
    connect(ui->Label3, &LinkLabel::clicked, this, &MainWindow::Label3Click);
    connect(ui->Button_exit, &QPushButton::clicked, this, &MainWindow::Button_exitClick);
    connect(ui->Button_glob_god, &QPushButton::clicked, this, &MainWindow::Button_glob_godClick);
    connect(ui->Button_hours, &QPushButton::clicked, this, &MainWindow::Button_hoursClick);
    connect(ui->Button_chart, &QPushButton::clicked, this, &MainWindow::Button_chartClick);
}

void MainWindow::createShortcuts() {
    addUndoKeys(*this, this, &MainWindow::undoLastChange, &MainWindow::redoLastChange);
}

template <typename Handler> void MainWindow::guarded(Handler&& handler) {
    runGuarded(dialogs, this, std::forward<Handler>(handler));
}

// A write through a schedule that another program has deleted, replaced or rewritten since it was
// read writes nothing: the list and the picture show the store as it now is.
template <typename Write> void MainWindow::guardedWrite(Write&& write) {
    // The reload runs inside guarded as well, so a failure to read the list again is handled like
    // a failure of the write.
    guarded([&] {
        try {
            std::forward<Write>(write)();
        } catch (const StaleEntryError&) {
            reloadChangedList();
        }
    });
    // Runs after a failed write too: the reload may have brought in another program's changes.
    keepCalendarFilesCurrent();
}

// The store's change stands whatever becomes of the files: a failure is told, once.
void MainWindow::keepCalendarFilesCurrent() {
    // LoadScheduleList does not clear the table's tail. When the list goes from 5 schedules to 3,
    // entries 3 and 4 are old ones, so the range ends at the list's count.
    const auto listedEnd = ScheduleTable.begin() + (NoSchedules ? 0 : ui->ComboBox_rasp->count());
    if (const std::optional<QString> failure =
            calendarFolder.update(store, {ScheduleTable.begin(), listedEnd}))
        dialogs.error(this, *failure);
}

void MainWindow::reloadChangedList() {
    dialogs.message(this, kListChangedMessage);
    showListAnew();
}

void MainWindow::showListAnew() {
    reloadListKeepingPosition();
    // showSelectedView does nothing without schedules, so the old picture has to be cleared here.
    if (NoSchedules) {
        showBlank();
        return;
    }
    showSelectedView();
}

// Another program may have shortened the list meanwhile.
void MainWindow::reloadListKeepingPosition() {
    // Read first, because LoadScheduleList selects the saved position. When the old position no
    // longer exists, say 4 in a list of 3, the selection made by LoadScheduleList stands.
    const int position = ui->ComboBox_rasp->currentIndex();
    LoadScheduleList();
    if (position >= 0 && position < ui->ComboBox_rasp->count())
        ui->ComboBox_rasp->setCurrentIndex(position);
}

// Defined here, where Ui::MainWindow is a complete type, as the unique_ptr needs to delete it.
MainWindow::~MainWindow() = default;

// The month and year are chosen first because showSelectedView reads them from the controls, and
// the index file is checked before the list is read from it.
void MainWindow::FormActivate() {
    NeedsRefresh = false;
    NoSchedules = false;
    guarded([this] {
        chooseTodaysMonth();
        store.CheckIndexFile(
            [this](const std::string& text) { dialogs.message(this, toQString(text)); });
        LoadScheduleList();
        showSelectedView();
    });
    keepCalendarFilesCurrent();
}

// Everything is read before the list changes, so a failed read of the index leaves the list and
// the table as they were. A saved selection that cannot be read is shown and the first item
// selected: the list matters more.
void MainWindow::LoadScheduleList() {
    const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    // Stays 0, the first item, when the saved selection cannot be read. An empty list gets -1, no
    // selection, without asking restoredPosition.
    int saved = 0;
    if (!entries.empty())
        guarded([this, &saved] { saved = settings.savedSelection(); });
    const int selected =
        entries.empty() ? -1 : static_cast<int>(restoredPosition(saved, entries.size()));
    ui->ComboBox_rasp->clear();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        ui->ComboBox_rasp->addItem(toQString(entries[k].name));
        // Item k of the list and entry k of the table are the same schedule. The rest of the class
        // turns a list position into an entry on this ground, so the two may only be changed
        // together.
        ScheduleTable[k] = entries[k];
    }
    // The import program may have added a year to a calendar meanwhile.
    keptCalendar = KeptCalendar();
    absenceColors = readAbsenceColors(settings);
    NoSchedules = entries.empty();
    ui->Button_del_rasp->setEnabled(!NoSchedules);
    ui->Button_glob_god->setEnabled(!NoSchedules);
    ui->Button_hours->setEnabled(!NoSchedules);
    // Only the selection is set here; drawing it is left to the callers, some of which first
    // select another item.
    ui->ComboBox_rasp->setCurrentIndex(selected);
    reloadChart();
}

// Draws what the controls say: the selected item, month and year. redrawShown instead repeats what
// the picture already shows.
void MainWindow::showSelectedView() {
    if (NoSchedules)
        return;
    drawView(ScheduleTable[static_cast<std::size_t>(ui->ComboBox_rasp->currentIndex())],
             ui->ComboBox_month->currentIndex(), ui->UpDown_year->position());
}

// Needs a picture to be shown. After a stored change pictureView->entry has to be the new entry
// already, because the schedule is read through it.
void MainWindow::redrawShown() {
    drawView(pictureView->entry, pictureView->monthIndex, pictureView->year);
}

// The entry may refer into pictureView itself, as it does from redrawShown, so it must not be read
// after showView or showBlank has changed pictureView. On a failure the picture is blanked, so
// that an old month does not stand under new controls, and the error goes on to the caller.
void MainWindow::drawView(const ScheduleEntry& entry, int monthIndex, int year) {
    try {
        showView(BuildView(store, keptChanges, keptCalendar, entry, monthIndex, year,
                           fromSysDays(std::chrono::sys_days{today()}), ui->Img->canvas(),
                           absenceColors));
    } catch (const std::exception&) {
        showBlank();
        throw;
    }
}

void MainWindow::showBlank() {
    ui->Img->setBlank(toQColor(kBackgroundColor));
    // Without a view the clicks and tooltips of the picture have nothing to act on, and their
    // handlers check for this.
    pictureView.reset();
    ui->Img->unsetCursor();
}

// A damaged changes, hours or calendar file is told once, not at every month step; another
// schedule or a sound file in between tells it again.
void MainWindow::showView(const ShownView& view) {
    pictureView = view;
    ui->Img->update();
    tellOnce(view.changesFault, lastChangesFault);
    tellOnce(view.calendarFault, lastCalendarFault);
}

// An absent fault is remembered as empty text. For the faults A, A, none, A the first and the last
// A are told; the second equals the one remembered.
void MainWindow::tellOnce(const std::optional<std::string>& fault, std::string& lastShown) {
    const std::string shown = fault.value_or(std::string());
    if (!shown.empty() && shown != lastShown)
        dialogs.message(this, toQString(shown));
    lastShown = shown;
}

// Left and right presses open the same menus and are kept from the picture, as is the tooltip
// event. Moves only set the cursor and go on to the base class. Hits are tested in the picture's
// coordinates, while menus are placed by the global ones.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui->Img)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        updatePictureCursor(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton) {
            pictureClicked(press->position().toPoint(), press->globalPosition().toPoint());
            return true;
        }
    } else if (event->type() == QEvent::ToolTip) {
        showPictureToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The hand appears exactly where pictureClicked would do something, since both ask hitTest.
void MainWindow::updatePictureCursor(QPoint point) {
    if (pictureView && hitTest(pictureView->layout, point).kind != PictureHit::Kind::Nothing)
        ui->Img->setCursor(Qt::PointingHandCursor);
    else
        ui->Img->unsetCursor();
}

void MainWindow::showPictureToolTip(const QHelpEvent& event) {
    const PictureToolTip tip =
        pictureView ? pictureToolTipAt(pictureView->layout, event.pos()) : PictureToolTip{};
    showLegendToolTip(event, *ui->Img, tip.text, tip.area);
}

void MainWindow::pictureClicked(QPoint point, QPoint globalPoint) {
    if (!pictureView)
        return;
    const PictureHit hit = hitTest(pictureView->layout, point);
    switch (hit.kind) {
    case PictureHit::Kind::Day:
        dayClicked(hit.date, globalPoint);
        break;
    case PictureHit::Kind::Title:
        titleClicked(globalPoint);
        break;
    case PictureHit::Kind::LegendLine:
        legendLineClicked(hit.mode, globalPoint);
        break;
    // The hit's absence is read only for this kind, where it has to be set.
    case PictureHit::Kind::AbsenceLine:
        absenceLineClicked(*hit.absence, globalPoint);
        break;
    case PictureHit::Kind::Nothing:
        break;
    }
}

void MainWindow::dayClicked(TDateTime date, QPoint globalPoint) {
    // The menu's items and choices run in parallel. An item without a choice does nothing when
    // picked, just as closing the menu does.
    const DayMenu menu = makeDayMenu(pictureView->schedule, *pictureView->changes, date,
                                     holidayOn(date), absenceColors);
    const std::optional<std::size_t> chosen = dialogs.chooseMenuItem(this, globalPoint, menu.items);
    if (!chosen || !menu.choices[*chosen])
        return;
    const DayMenuChoice& choice = *menu.choices[*chosen];
    if (choice.kind == DayMenuChoice::Kind::SeveralDays) {
        severalDaysClicked(date);
        return;
    }
    // What the day already shows needs no change.
    if (showsMark(effectiveModeOf(pictureView->schedule, *pictureView->changes, date), choice.mark))
        return;
    changeDays(date, date, choice.mark);
}

// The name comes from the cells drawn, not from the calendar, so the menu agrees with the picture.
// A date without a cell gives an empty text.
QString MainWindow::holidayOn(TDateTime date) const {
    const auto cell = std::ranges::find_if(pictureView->layout.days,
                                           [date](const DayCell& day) { return day.date == date; });
    return cell == pictureView->layout.days.end() ? QString() : cell->holiday;
}

void MainWindow::severalDaysClicked(TDateTime date) {
    const std::optional<DateRangeChoice> range =
        dialogs.chooseDateRange(this, makeRangeRequest(pictureView->schedule, date, absenceColors));
    if (!range)
        return;
    changeDays(fromQDate(range->first), fromQDate(range->last),
               markOfRangeChoice(pictureView->schedule, range->choice));
}

// Both ends belong to the range: dayClicked gives the same date twice for a single day.
void MainWindow::changeDays(TDateTime first, TDateTime last, const DayMark& mark) {
    guardedWrite([&] {
        const std::optional<MarkedDays> marked =
            storeDayChanges(dialogs, this, store, pictureView->entry, first, last, mark);
        // Nothing was stored, so there is nothing to record or to draw.
        if (!marked)
            return;
        // Recorded before the redraw: should drawing throw, the change is in the store already and
        // can still be taken back.
        if (std::optional<DaysChange> change = daysChangeOf(first, last, *marked))
            recordChange(pictureView->entry, std::move(*change));
        redrawShown();
        reloadChart();
    });
}

void MainWindow::titleClicked(QPoint globalPoint) {
    // Stays empty when the folder cannot be read from the settings, and then no menu is opened;
    // false means only that no folder is kept.
    std::optional<bool> keeping;
    guarded([this, &keeping] { keeping = !calendarFolder.folder().isEmpty(); });
    if (!keeping)
        return;
    const auto shownName = [](const std::optional<std::string>& name) {
        return name ? std::optional<QString>(toQString(*name)) : std::nullopt;
    };
    const TitleMenu menu = makeTitleMenu(*keeping, shownName(undoHistory.undoName()),
                                         shownName(undoHistory.redoName()));
    const std::optional<std::size_t> chosen = dialogs.chooseMenuItem(this, globalPoint, menu.items);
    if (!chosen || !menu.choices[*chosen])
        return;
    switch (*menu.choices[*chosen]) {
    case TitleChoice::Rename:
        renameSchedule();
        break;
    case TitleChoice::Edit:
        editSchedule();
        break;
    case TitleChoice::ShiftCycle:
        shiftCycle();
        break;
    case TitleChoice::Copy:
        copySchedule();
        break;
    case TitleChoice::Brigades:
        makeBrigades();
        break;
    case TitleChoice::CalendarFolder:
        chooseCalendarFolder();
        break;
    case TitleChoice::StopCalendarFolder:
        stopCalendarFolder();
        break;
    case TitleChoice::Reminders:
        setReminders();
        break;
    case TitleChoice::Undo:
        undoLastChange();
        break;
    case TitleChoice::Redo:
        redoLastChange();
        break;
    }
}

void MainWindow::chooseCalendarFolder() {
    guarded([this] {
        const QString shown = calendarFolder.folder();
        const QString chosen = dialogs.folderName(this, kCalendarFolderTitle,
                                                  shown.isEmpty() ? QDir::homePath() : shown);
        if (chosen.isEmpty())
            return;
        calendarFolder.keepIn(chosen);
        // Writes the files to the new folder at once instead of waiting for the next change.
        keepCalendarFilesCurrent();
    });
}

void MainWindow::stopCalendarFolder() {
    guarded([this] { calendarFolder.stopKeeping(); });
}

// The list is read again with the new name; the same item stays selected.
void MainWindow::renameSchedule() {
    const std::optional<QString> name = dialogs.askText(
        this, kRenameScheduleTitle, kRenameScheduleLabel, toQString(pictureView->entry.name));
    if (!name)
        return;
    guardedWrite([this, &name] {
        // Copied before the next line replaces the picture's entry, because the undo record needs
        // the entry from before and after the write. The new entry has to be in pictureView before
        // redrawShown reads through it.
        const ScheduleEntry written = pictureView->entry;
        pictureView->entry = store.renameSchedule(written, toUtf8(*name));
        // The name is compared as it was stored, not as it was typed; an unchanged one makes no
        // undo step.
        if (pictureView->entry.name != written.name)
            recordChange(written, ScheduleRename{written.name, pictureView->entry.name});
        // LoadScheduleList goes back to the saved selection, so the position from before is set
        // again.
        const int position = ui->ComboBox_rasp->currentIndex();
        LoadScheduleList();
        ui->ComboBox_rasp->setCurrentIndex(position);
        redrawShown();
    });
}

void MainWindow::shiftCycle() {
    const std::optional<int> days = dialogs.askNumber(this, kShiftCycleTitle, kShiftCycleLabel, 0,
                                                      -kMaxCycleShiftDays, kMaxCycleShiftDays);
    // A shift of 0 is treated like a cancelled dialog: nothing is written and no undo step made.
    if (!days || *days == 0)
        return;
    guardedWrite([this, &days] {
        const ScheduleEntry written = pictureView->entry;
        store.shiftCycle(pictureView->entry, *days);
        recordChange(written, CycleShift{*days});
        redrawShown();
    });
}

// No copy means that no slot is free. Otherwise the list is read again before selectSlot, which
// can find the copy's slot only in the new table.
void MainWindow::copySchedule() {
    guardedWrite([this] {
        const std::optional<ScheduleEntry> copy = store.copySchedule(
            pictureView->entry, toUtf8(copyName(pictureView->entry.name)),
            [this](const std::string& text) { dialogs.message(this, toQString(text)); });
        if (!copy) {
            dialogs.message(this, toQString(kLimitMessage));
            return;
        }
        LoadScheduleList();
        selectSlot(copy->slot);
    });
}

// Kept in the settings, where the timer's program reads them at its next run.
void MainWindow::setReminders() {
    guarded([this] {
        RemindersRequest request{readReminderSettings(settings), {}};
        // Names come from the list and slots from the table at the same position; the reminders
        // are kept by slot.
        for (int k = 0; k < ui->ComboBox_rasp->count(); ++k)
            request.schedules.push_back(
                {ScheduleTable[static_cast<std::size_t>(k)].slot, ui->ComboBox_rasp->itemText(k)});
        if (const std::optional<ReminderSettings> chosen = dialogs.chooseReminders(this, request))
            writeReminderSettings(settings, *chosen);
    });
}

// Each brigade a schedule of its own, the first of them shown.
void MainWindow::makeBrigades() {
    // As the list shows it: the store checks again when it makes them.
    const int freeSlots = static_cast<int>(kSlotCount) - ui->ComboBox_rasp->count();
    // At least two brigades are needed to split a schedule, so with 0 or 1 free slots the limit is
    // told before the dialog opens.
    if (freeSlots < 2) {
        dialogs.message(this, toQString(kLimitMessage));
        return;
    }
    const std::optional<std::vector<BrigadeChoice>> brigades = dialogs.chooseBrigades(
        this, makeBrigadesRequest(pictureView->entry.name, pictureView->schedule, freeSlots));
    if (!brigades)
        return;
    guardedWrite([this, &brigades] {
        const std::optional<std::vector<ScheduleEntry>> made = store.addBrigades(
            pictureView->entry, storedBrigades(*brigades),
            [this](const std::string& text) { dialogs.message(this, toQString(text)); });
        if (!made) {
            dialogs.message(this, toQString(kLimitMessage));
            return;
        }
        LoadScheduleList();
        selectSlot(made->front().slot);
    });
}

// Looks for the slot among the listed entries, so the list has to be loaded first. A slot not
// found leaves the selection as it is. The picture is drawn in either case.
void MainWindow::selectSlot(int slot) {
    for (int position = 0; position < ui->ComboBox_rasp->count(); ++position)
        if (ScheduleTable[static_cast<std::size_t>(position)].slot == slot)
            ui->ComboBox_rasp->setCurrentIndex(position);
    showSelectedView();
}

void MainWindow::legendLineClicked(int mode, QPoint globalPoint) {
    const LegendMenu menu = makeLegendMenu();
    const std::optional<std::size_t> chosen = dialogs.chooseMenuItem(this, globalPoint, menu.items);
    if (!chosen)
        return;
    switch (menu.choices[*chosen]) {
    case LegendChoice::Rename:
        renameMode(mode);
        break;
    case LegendChoice::Recolor:
        recolorMode(mode);
        break;
    case LegendChoice::WorkingTime:
        chooseWorkingTime(mode);
        break;
    }
}

void MainWindow::renameMode(int mode) {
    // Modes count from 1 and the array from 0: mode 3 is modes[2].
    const rezhrec& record = pictureView->schedule.modes[static_cast<std::size_t>(mode - 1)];
    const std::optional<QString> name =
        dialogs.askText(this, toQString(kRenameModeTitle), toQString(kRenameModeLabel),
                        toQString(record.name.text()));
    if (!name)
        return;
    // The old name is copied into the handler, because record refers into pictureView, which the
    // redraw replaces.
    guardedWrite([this, mode, &name, before = record.name.text()] {
        const ScheduleEntry written = pictureView->entry;
        const rasprec stored = store.renameMode(pictureView->entry, mode, toUtf8(*name));
        // Read back from the stored schedule, so that the undo step holds what the store kept even
        // if that differs from the typed text.
        const std::string after = stored.modes[static_cast<std::size_t>(mode - 1)].name.text();
        if (after != before)
            recordChange(written, ModeRename{mode, before, after});
        redrawShown();
    });
}

void MainWindow::recolorMode(int mode) {
    const rezhrec& record = pictureView->schedule.modes[static_cast<std::size_t>(mode - 1)];
    const std::optional<QColor> colour = dialogs.chooseColor(this, toQColor(record.color));
    if (!colour)
        return;
    guardedWrite([this, mode, &colour, before = record.color] {
        const ScheduleEntry written = pictureView->entry;
        const std::uint32_t after = fromQColor(*colour);
        store.recolorMode(pictureView->entry, mode, after);
        // Choosing the same colour is written but makes no undo step, so that no undo seems to do
        // nothing.
        if (after != before)
            recordChange(written, ModeRecolor{mode, before, after});
        redrawShown();
    });
}

void MainWindow::absenceLineClicked(Absence absence, QPoint globalPoint) {
    // Any item picked leads to the colour dialog; only closing the menu leaves it out.
    if (dialogs.chooseMenuItem(this, globalPoint, makeAbsenceLegendMenu()))
        recolorAbsence(absence);
}

void MainWindow::recolorAbsence(Absence absence) {
    const TColor shown = absenceColors[indexOf(absence)];
    if (const std::optional<QColor> colour = dialogs.chooseColor(this, toQColor(shown)))
        setAbsenceColor(absence, fromQColor(*colour));
}

// The settings are written first: when that fails, nothing is recorded and the old colour stays on
// screen. absenceColors still holds the old colour when before is read, so it is replaced only
// after the record.
void MainWindow::setAbsenceColor(Absence absence, TColor color) {
    guarded([this, absence, color] {
        writeAbsenceColor(settings, absence, color);
        const TColor before = absenceColors[indexOf(absence)];
        if (color != before)
            undoHistory.record(AbsenceRecolor{absence, before, color});
        absenceColors[indexOf(absence)] = color;
        showAbsenceColors();
    });
    keepCalendarFilesCurrent();
}

void MainWindow::showAbsenceColors() {
    // A closed window leaves a null pointer in the list, and the loop below calls through each
    // one.
    forgetClosedYearWindows();
    for (const auto& opened : yearWindows)
        opened.second->setAbsenceColors(absenceColors);
    reloadChart();
    if (pictureView)
        redrawShown();
}

// A damaged hours file gives the dialog no time to start with; it is told when the choice is
// stored.
void MainWindow::chooseWorkingTime(int mode) {
    // Stays empty when the hours cannot be read for a reason other than damage, and then no dialog
    // opens. A damaged file gives the defaults instead.
    std::optional<ScheduleHours> hours;
    guarded([this, &hours] {
        try {
            hours = store.readHours(pictureView->entry, pictureView->schedule);
        } catch (const DamagedHoursError&) {
            hours = ScheduleHours();
        }
    });
    if (!hours)
        return;
    const std::optional<WorkingTimeChoice> choice = dialogs.chooseWorkingTime(
        this, makeWorkingTimeRequest(pictureView->schedule, *hours, mode));
    if (!choice)
        return;
    guardedWrite([this, mode, &choice] {
        // An empty result means that the user kept the damaged file, so nothing shown needs to
        // change.
        if (const std::optional<ScheduleHours> stored = storeWorkingTime(mode, *choice)) {
            showHoursInYearWindows(pictureView->entry.slot, *stored);
            redrawShown();
        }
    });
}

// The hours are read again here instead of taken from the dialog's request, so that what was
// stored while the dialog was open is kept and only this mode's time changes.
std::optional<ScheduleHours> MainWindow::storeWorkingTime(int mode,
                                                          const WorkingTimeChoice& choice) {
    const ScheduleEntry& entry = pictureView->entry;
    ScheduleHours before;
    ScheduleHours hours;
    try {
        before = store.readHours(entry, pictureView->schedule);
        hours = withWorkingTime(before, mode, choice);
        store.writeHours(entry, hours, DamagedHours::Refuse);
    } catch (const DamagedHoursError& damaged) {
        if (!dialogs.confirm(this, kReplaceDamagedHoursQuestion.arg(toQString(damaged.what()))))
            return std::nullopt;
        // The damaged file's times are lost, so the change is recorded as made from the defaults:
        // undoing it gives the mode its default time.
        before = ScheduleHours();
        hours = withWorkingTime(before, mode, choice);
        store.writeHours(entry, hours, DamagedHours::Replace);
    }
    if (before.timeOf(mode) != choice.time)
        recordChange(entry, WorkingTimeChange{mode, before.timeOf(mode), choice.time});
    return hours;
}

void MainWindow::forgetClosedYearWindows() {
    std::erase_if(yearWindows, [](const auto& opened) { return opened.second.isNull(); });
}

void MainWindow::showHoursInYearWindows(std::uint16_t slot, const ScheduleHours& hours) {
    forgetClosedYearWindows();
    for (const auto& [shownSlot, window] : yearWindows)
        if (shownSlot == slot)
            window->setHours(hours);
}

// The entry after the change is read from pictureView, so this is called once the store's call has
// returned, with the earlier entry as written.
void MainWindow::recordChange(const ScheduleEntry& written, UndoableChange change) {
    undoHistory.record(written, pictureView->entry, std::move(change));
}

void MainWindow::undoLastChange() {
    // The name is asked for before the replay, which changes what the next undo would be; the
    // refusal has to name this one.
    replayChange(&UndoHistory::undo, undoHistory.undoName(), kUndoRefusedMessage);
}

void MainWindow::redoLastChange() {
    replayChange(&UndoHistory::redo, undoHistory.redoName(), kRedoRefusedMessage);
}

// Undo and redo differ only in the method called and the refusal's text. A returned entry means
// that a schedule was changed, and its views follow. No entry means an absence's colour, so the
// colours are read from the settings again. No name means that there is nothing to replay.
void MainWindow::replayChange(std::optional<ScheduleEntry> (UndoHistory::*replay)(),
                              const std::optional<std::string>& name, const QString& refusal) {
    if (!name)
        return;
    guarded([&] {
        try {
            if (const std::optional<ScheduleEntry> stored = (undoHistory.*replay)()) {
                showStoredSchedule(*stored);
                return;
            }
            absenceColors = readAbsenceColors(settings);
            showAbsenceColors();
        } catch (const ChangedMeanwhileError&) {
            dialogs.message(this, refusal.arg(toQString(*name)));
            // Nothing was replayed, but the store differs from what is shown, so the list and the
            // picture are read again.
            showListAnew();
        }
    });
    keepCalendarFilesCurrent();
}

// A rename changed the list; any change, the shown picture and the open windows of the schedule.
void MainWindow::showStoredSchedule(const ScheduleEntry& stored) {
    reloadListKeepingPosition();
    if (pictureView && pictureView->entry.slot == stored.slot) {
        // Replaced before the redraw, since the old entry no longer stands for what the store
        // holds.
        pictureView->entry = stored;
        redrawShown();
    }
    showStoredInOpenWindows(stored);
    reloadChart();
}

void MainWindow::showStoredInOpenWindows(ScheduleEntry stored) {
    forgetClosedYearWindows();
    // Windows closed since the last change are dropped first, because showsIt calls through each
    // pointer.
    std::erase_if(hoursWindows, [](const auto& opened) { return opened.isNull(); });
    const auto showsIt = [&stored](const QPointer<HoursNormWindow>& window) {
        return window->shownSlot() == stored.slot;
    };
    const bool yearShown = std::ranges::any_of(
        yearWindows, [&stored](const auto& opened) { return opened.first == stored.slot; });
    // The schedule's files are read only when a window shows it, so a damaged one is not told for
    // nothing. One subject serves all the windows, and a fault is told once, not once for each.
    if (!yearShown && std::ranges::none_of(hoursWindows, showsIt))
        return;
    const rasprec schedule = store.readShownSchedule(stored);
    HoursSubject subject{.entry = stored,
                         .schedule = schedule,
                         .changes = dayChangesOf(stored, schedule),
                         .hours = hoursOf(stored, schedule)};
    for (const auto& [shownSlot, window] : yearWindows)
        if (shownSlot == stored.slot)
            window->setSchedule(toQString(stored.name), schedule, subject.changes, subject.hours);
    for (const QPointer<HoursNormWindow>& window : hoursWindows)
        if (showsIt(window))
            window->setSubject(subject);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// A failed write of the selection is shown, but the program still ends: the user asked to
// close it.
void MainWindow::FormClose() {
    // The position is saved, not the slot; LoadScheduleList checks it against the length of the
    // list it then finds.
    guarded([this] { settings.saveSelection(ui->ComboBox_rasp->currentIndex()); });
    Q_EMIT closed();
}

// Looks at the handshake only after a launch. The flag is cleared once the list has been
// reloaded, so that a failed reload is tried again at the next drop-down.
void MainWindow::ComboBox_raspDropDown() {
    if (!NeedsRefresh)
        return;
    guarded([this] {
        // Returns with the flag still set: a companion may still be at work, and the next
        // drop-down looks again.
        if (!Settings::listMayHaveChanged(settings.handshake()))
            return;
        LoadScheduleList();
        NeedsRefresh = false;
        keepCalendarFilesCurrent();
    });
}

void MainWindow::Button_rasp_viborClick() {
    guarded([this] { showSelectedView(); });
}

void MainWindow::Button1smotrClick() {
    guarded([this] { showSelectedView(); });
}

void MainWindow::Button_del_raspClick() {
    const int position = ui->ComboBox_rasp->currentIndex();
    if (position < 0)
        return;
    // A copy, because LoadScheduleList overwrites the table while the entry is still in use.
    const ScheduleEntry entry = listedEntry(position);
    if (!dialogs.confirm(this, kDeleteQuestion + u'"' + toQString(entry.name) + u'"'))
        return;
    guardedWrite([this, &entry] {
        store.freeSlot(entry);
        // The freed slot can be given to a new schedule, which the old one's undo steps must not
        // touch.
        undoHistory.forgetSlot(entry.slot);
        LoadScheduleList();
        // The picture follows the selection, so that the deleted schedule is not shown under
        // another name.
        if (NoSchedules)
            showBlank();
        else
            showSelectedView();
    });
}

// The shown schedule is known by the bytes it was drawn from as well.
ScheduleEntry MainWindow::listedEntry(int position) const {
    const ScheduleEntry& listed = ScheduleTable[static_cast<std::size_t>(position)];
    // A change made from the picture updates pictureView->entry but not always the table: after a
    // cycle shift the table keeps the entry read before it. Deleting through that one would count
    // as a change by another program, so the picture's entry is taken when slot, name and file
    // agree.
    if (pictureView && pictureView->entry.slot == listed.slot &&
        pictureView->entry.name == listed.name && pictureView->entry.filename == listed.filename)
        return pictureView->entry;
    return listed;
}

QString MainWindow::companionPath(const QString& baseName) const {
    // The leading :: reaches the platform's function; without it the name would find this method,
    // which takes one argument.
    return ::companionPath(companionDirectory, baseName);
}

// Tells the missing program itself, so the callers only have to return.
bool MainWindow::companionExists(const QString& baseName) {
    if (QFileInfo::exists(companionPath(baseName)))
        return true;
    dialogs.error(this, missingModuleMessage(companionFileName(baseName)));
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
        shell.startDetached(companionPath(kEditorProgram), {});
        // The editor runs on its own and nothing waits for it; its result is looked for at the
        // next drop-down of the list.
        NeedsRefresh = true;
    });
}

// The editor checks the slot itself; the list is read again after it, as after an added schedule.
void MainWindow::editSchedule() {
    if (!companionExists(kEditorProgram))
        return;
    shell.startDetached(companionPath(kEditorProgram),
                        {kEditSlotOption, QString::number(pictureView->entry.slot)});
    NeedsRefresh = true;
}

void MainWindow::Button_save_loadClick() {
    if (!companionExists(kImportProgram))
        return;
    NeedsRefresh = true;
    shell.startDetached(companionPath(kImportProgram), {});
}

void MainWindow::Button_rasp_leftClick() {
    stepShownMonth(-1);
    guarded([this] { showSelectedView(); });
}

void MainWindow::Button_rasp_rightClick() {
    stepShownMonth(1);
    guarded([this] { showSelectedView(); });
}

void MainWindow::chooseTodaysMonth() {
    const std::chrono::year_month_day now = today();
    // Months count from 1 and the list from 0: March is month 3 and item 2.
    ui->ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(now.month())) - 1);
    ui->UpDown_year->setPosition(static_cast<int>(now.year()));
}

void MainWindow::showTodaysMonth() {
    guarded([this] {
        chooseTodaysMonth();
        showSelectedView();
    });
}

// The spinner keeps the year within its range: past either end only the month moves.
void MainWindow::stepShownMonth(int months) {
    const std::chrono::year_month shown{
        std::chrono::year{ui->UpDown_year->position()},
        std::chrono::month{static_cast<unsigned>(ui->ComboBox_month->currentIndex() + 1)}};
    const std::chrono::year_month next = stepMonth(shown, months);
    ui->ComboBox_month->setCurrentIndex(static_cast<int>(static_cast<unsigned>(next.month())) - 1);
    ui->UpDown_year->setPosition(static_cast<int>(next.year()));
}

void MainWindow::Label3Click() {
    shell.openUrl(SiteAddress());
}

void MainWindow::Button_exitClick() {
    close();
}

// The year of the selected schedule that the year spinner shows, in a window of its own.
void MainWindow::Button_glob_godClick() {
    const int position = ui->ComboBox_rasp->currentIndex();
    if (position < 0)
        return;
    guarded([this, position] {
        const ScheduleEntry& entry = ScheduleTable[static_cast<std::size_t>(position)];
        const rasprec schedule = store.readSchedule(entry);
        DayChanges changes = dayChangesOf(entry, schedule);
        ScheduleCalendar calendar = calendarOf(entry, schedule);
        auto* year = new YearWindow(dialogs, saveFolder, today, toQString(entry.name), schedule,
                                    std::move(changes), ui->UpDown_year->position(),
                                    std::move(calendar.calendar), std::move(calendar.hours),
                                    absenceColors, this);
        yearWindows.emplace_back(entry.slot, year);
        // Captures a copy of the entry, although entry itself refers into the table: the window
        // may ask for the hours long after the list has been read again.
        connect(year, &YearWindow::hoursAsked, this, [this, entry](int shownYear) {
            guarded([this, &entry, shownYear] { openHoursWindow(entry, shownYear); });
        });
        // The window deletes itself when closed, which leaves a null pointer in yearWindows for
        // forgetClosedYearWindows to drop.
        year->setAttribute(Qt::WA_DeleteOnClose);
        centreOnScreen(*year);
        year->show();
        year->activateWindow();
    });
}

void MainWindow::Button_hoursClick() {
    const int position = ui->ComboBox_rasp->currentIndex();
    if (position < 0)
        return;
    guarded([this, position] {
        openHoursWindow(ScheduleTable[static_cast<std::size_t>(position)],
                        ui->UpDown_year->position());
    });
}

// One chart at a time: while it is open, the button only brings it to the front, and the
// connections are made once for each window.
void MainWindow::Button_chartClick() {
    if (!chartWindow) {
        chartWindow = new ChartWindow(dialogs, saveFolder, store, settings, today, this);
        connect(chartWindow, &ChartWindow::daysChanged, this, &MainWindow::redrawIfShown);
        // The chart's changes are this run's like the picture's, taken back from either window.
        connect(chartWindow, &ChartWindow::daysMarked, this,
                [this](const ScheduleEntry& entry, const DaysChange& change) {
                    // The same entry stands for before and after, as it does for days marked from
                    // the picture.
                    undoHistory.record(entry, entry, change);
                });
        connect(chartWindow, &ChartWindow::undoRequested, this, &MainWindow::undoLastChange);
        connect(chartWindow, &ChartWindow::redoRequested, this, &MainWindow::redoLastChange);
        chartWindow->setAttribute(Qt::WA_DeleteOnClose);
        centreOnScreen(*chartWindow);
    }
    chartWindow->show();
    chartWindow->raise();
    chartWindow->activateWindow();
}

void MainWindow::reloadChart() {
    if (chartWindow)
        chartWindow->reload();
}

// Each call opens another window. All that can fail in reading the schedule comes before the
// window is made, so a failure leaves no half-filled one.
void MainWindow::openHoursWindow(ScheduleEntry entry, int year) {
    const rasprec schedule = store.readShownSchedule(entry);
    HoursSubject subject{.entry = entry,
                         .schedule = schedule,
                         .changes = dayChangesOf(entry, schedule),
                         .hours = hoursOf(entry, schedule)};
    auto* window = new HoursNormWindow(
        dialogs, saveFolder, store, std::move(subject),
        [storeFolder = store.directory()](CalendarCountry country) {
            return loadProductionCalendar(country, storeFolder);
        },
        year, this);
    connect(window, &HoursNormWindow::hoursStored, this, &MainWindow::redrawIfShown);
    hoursWindows.emplace_back(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    centreOnScreen(*window);
    window->show();
    window->activateWindow();
}

// Only a picture of that slot is drawn again, but the calendar files are brought up to date for
// any slot, since the change may be to a schedule not shown here.
void MainWindow::redrawIfShown(std::uint16_t slot) {
    if (pictureView && pictureView->entry.slot == slot)
        guarded([this] { redrawShown(); });
    keepCalendarFilesCurrent();
}

// Damage is told and the defaults are returned, so the window still opens; the damaged file itself
// is not touched here. Other errors go on to the caller and stop the opening.
ScheduleHours MainWindow::hoursOf(const ScheduleEntry& entry, const rasprec& schedule) {
    try {
        return store.readHours(entry, schedule);
    } catch (const DamagedHoursError& error) {
        dialogs.message(this, toQString(error.what()));
        return {};
    }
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

// As a damaged changes file: told, and the year shown without holidays (and, when it is the
// hours file, without hours).
ScheduleCalendar MainWindow::calendarOf(const ScheduleEntry& entry, const rasprec& schedule) {
    ScheduleCalendar calendar = keptCalendar.of(store, entry, schedule);
    // The fault is told at each opening of a year window, unlike in showView, which remembers the
    // last one told.
    if (calendar.fault)
        dialogs.message(this, toQString(*calendar.fault));
    return calendar;
}
