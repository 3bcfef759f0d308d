/*
 * Lets the user export a stored schedule as a calendar or transfer file, or add one from a
 * transfer file. Choosing a list row reads that schedule into chosen, and showModes then rebuilds
 * the mode ticks and enables the export buttons from it, so the exports rely on both chosen and a
 * current row being there. The entries vector runs parallel to the list rows and is replaced
 * together with them in loadScheduleList. An import goes from file bytes through readTransferJson
 * to the store, then reloads the list with the new slot selected. The export and import handlers
 * run inside runGuarded.
 */
#include "import_window.h"

#include "calendar_writer.h"
#include "ics_export.h"
#include "json_transfer.h"
#include "plain_file.h"
#include "production_calendar_dialog.h"
#include "ui_import_window.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <platform/dialogs.h>
#include <platform/error_boundary.h>
#include <platform/qt_date.h>
#include <platform/qt_text.h>
#include <platform/saved_file.h>
#include <platform/window_look.h>
#include <store/absence_colors.h>
#include <store/cp1251.h>
#include <store/settings.h>
#include <store/store_error.h>
#include <store/texts.h>
#include <utility>

namespace {

const QString kCalendarDialogCaption = QStringLiteral("Экспорт в календарь");
const QString kCalendarFilter = QStringLiteral("Календарь iCalendar (*.ics)");
const QString kFileDialogCaption = QStringLiteral("Экспорт в файл");
const QString kImportDialogCaption = QStringLiteral("Импорт из файла");
const QString kTransferFilter = QStringLiteral("Файл расписания (*.json)");
const QString kCalendarSuffix = QStringLiteral("ics");
const QString kTransferSuffix = QStringLiteral("json");

const QString kNoModeTicked = QStringLiteral("Отметьте хотя бы один режим работы.");
const QString kWritten = QStringLiteral("Файл \"%1\" записан.");
const QString kImported = QStringLiteral("Расписание \"%1\" добавлено.");
const QString kAlreadyStored =
    QStringLiteral("Такое расписание уже есть: \"%1\". Добавить ещё одно?");
const QString kTooBig =
    QStringLiteral("Файл \"%1\" слишком велик для файла расписания (больше %2 КБ).");
const QString kFallbackFileName = QStringLiteral("raspisanie");

// A transfer file with the most changes a schedule may have is about 1.6 MB; anything far larger
// is not one.
constexpr qint64 kMaxTransferBytes = 4 * 1024 * 1024;
constexpr QSize kSwatchSize(12, 12);
// The latest first date at which the event of every cycle day still ends in year 9999.
const QDate kLastFirstDate(kLatestYear, 12, 31 - kMaxCycleLength);
// The date field cannot show earlier years.
const QDate kEarliestFirstDate(100, 1, 1);

QIcon swatch(TColor color) {
    QPixmap pixmap(kSwatchSize);
    pixmap.fill(toQColor(color));
    return QIcon(pixmap);
}

} // namespace

// The parameters today, settings and programFolder hide the members of the same names and are
// moved from in the initializer list. The constructor body must therefore not use them;
// formCreate, a separate method, sees the members.
ImportWindow::ImportWindow(Dialogs& dialogs, TodayFunction today, SettingsFile settings,
                           QDir storeDirectory, QString programFolder, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ImportWindow>()), dialogs(dialogs),
      today(std::move(today)), settings(std::move(settings)), store(toPath(storeDirectory.path())),
      programFolder(std::move(programFolder)) {
    // Before the controls, which would otherwise lay out their texts in the system's face first.
    setFont(windowFont());
    ui->setupUi(this);
    ui->firstDateEdit->setDisplayFormat(dateFieldFormat());
    ui->firstDateEdit->setCalendarPopup(true);
    ui->firstDateEdit->setDateRange(kEarliestFirstDate, kLastFirstDate);
    // Needs the controls and the size that setupUi has just made.
    applyLook();
    connectHandlers();
    // Comes last because it fills the controls, and the date it sets is subject to the range set
    // above.
    formCreate();
}

// Defined here and not in the header, where Ui::ImportWindow is only declared: unique_ptr needs
// the complete type to delete it.
ImportWindow::~ImportWindow() = default;

void ImportWindow::applyLook() {
    makeFixedWindow(*this, size());
    centreOnScreen(*this);
    growLabelsToText(*this);

    paintAsWindow(*this);
    for (QWidget* field :
         std::initializer_list<QWidget*>{ui->scheduleList, ui->modeList, ui->firstDateEdit})
        paintAsField(*field);
    paintAsGroup(*ui->calendarBox);
}

// The mode list has no handler: its ticks are read when the calendar export is clicked.
void ImportWindow::connectHandlers() {
    connect(ui->scheduleList, &QListWidget::currentRowChanged, this, &ImportWindow::scheduleChosen);
    connect(ui->calendarButton, &QPushButton::clicked, this, &ImportWindow::exportCalendarClick);
    connect(ui->fileExportButton, &QPushButton::clicked, this, &ImportWindow::exportFileClick);
    connect(ui->fileImportButton, &QPushButton::clicked, this, &ImportWindow::importFileClick);
    connect(ui->productionCalendarButton, &QPushButton::clicked, this,
            &ImportWindow::productionCalendarClick);
    connect(ui->closeButton, &QPushButton::clicked, this, &ImportWindow::close);
}

// The returned callback holds this window's pointer, so it must not be kept beyond the window's
// life.
ShowMessage ImportWindow::showMessage() {
    return [this](const std::string& text) { dialogs.message(this, toQString(text)); };
}

// As the editor starts: check the index, then tell a waiting viewer that a run has begun.
void ImportWindow::formCreate() {
    const std::chrono::year_month_day date = today();
    // The calendar export starts by default on the first of the current month: on 17 May 2024 the
    // field shows 1 May 2024.
    ui->firstDateEdit->setDate(QDate(static_cast<int>(date.year()),
                                     static_cast<int>(static_cast<unsigned>(date.month())), 1));
    // Nothing to export until a schedule has been read.
    showModes();
    // Guarded apart from the list load below, so that each step has its own error boundary.
    runGuarded(dialogs, this, [this] { store.CheckIndexFile(showMessage()); });
    openedHandshake.writeAfterFirstPaint(*this);
    runGuarded(dialogs, this, [this] { loadScheduleList(0); });
}

void ImportWindow::closeEvent(QCloseEvent* event) {
    openedHandshake.writeNow(*this);
    runGuarded(dialogs, this, [this] { settings.raiseHandshake(); });
    // Accepted without a condition: nothing here keeps the window open.
    event->accept();
}

// Selects the schedule of the given slot, or the first one when that slot is not listed.
void ImportWindow::loadScheduleList(int selectSlot) {
    // Read before anything is cleared: if the store throws, the old rows and the old entries stay
    // in step.
    std::vector<ScheduleEntry> loaded = store.loadUsedSlots();
    // Clearing and filling the list would otherwise emit currentRowChanged and run scheduleChosen
    // while the rows and entries do not match yet.
    const QSignalBlocker blocker(ui->scheduleList);
    ui->scheduleList->clear();
    entries = std::move(loaded);
    int selectRow = 0;
    for (const ScheduleEntry& entry : entries) {
        // The row count before the item is added is the row this entry is about to get.
        if (entry.slot == selectSlot)
            selectRow = ui->scheduleList->count();
        ui->scheduleList->addItem(toQString(entry.name));
    }
    ui->scheduleList->setCurrentRow(entries.empty() ? -1 : selectRow);
    // The blocker is still in force, so the row set above has told no one; this call reads the
    // schedule once, or clears the modes when the row is -1.
    scheduleChosen(ui->scheduleList->currentRow());
}

void ImportWindow::scheduleChosen(int row) {
    // Dropped first, so that a failed read leaves no schedule chosen instead of the previous one
    // under the new row's name.
    chosen.reset();
    if (row >= 0)
        runGuarded(dialogs, this, [this, row] {
            chosen = store.readSchedule(entries[static_cast<std::size_t>(row)]);
        });
    // Outside the guarded step, because the buttons and modes must be brought up to date for a row
    // of -1 too.
    showModes();
}

// Shows the state of chosen; call it after each change of chosen. Without a schedule the mode list
// stays empty and both export buttons are off, which is what lets the export handlers dereference
// chosen.
void ImportWindow::showModes() {
    ui->modeList->clear();
    ui->calendarButton->setEnabled(chosen.has_value());
    ui->fileExportButton->setEnabled(chosen.has_value());
    if (!chosen)
        return;
    // Row k stands for modes[k]; exportCalendarClick uses the same row number as the index into
    // tickedModes.
    for (int k = 0; k < chosen->modecount; ++k) {
        const rezhrec& mode = chosen->modes[static_cast<std::size_t>(k)];
        auto* item =
            new QListWidgetItem(swatch(mode.color), toQString(mode.name.text()), ui->modeList);
        // Leaves out the selectable flag, so a row can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Needs a current row, since it indexes entries with it; the export buttons are enabled only when
// a schedule has been read. A schedule named "Shift 1/2" gives "Shift 1_2.ics" for the suffix
// "ics".
QString ImportWindow::suggestedFileName(const QString& suffix) const {
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name =
        toQString(entries[static_cast<std::size_t>(ui->scheduleList->currentRow())].name);
    // Replacing comes before trimming, so a tab or line break at either end becomes an underscore
    // and stays, while plain spaces there are removed.
    name = name.replace(unsafe, QStringLiteral("_")).trimmed();
    // A name made of spaces alone is empty by now and gets the fallback, as in "raspisanie.json".
    return (name.isEmpty() ? kFallbackFileName : name) + u'.' + suffix;
}

// An empty result means that no file was chosen, and both callers then stop before writing.
QString ImportWindow::askSaveFileName(const QString& caption, const QString& filter,
                                      const QString& suffix) {
    const QString path = dialogs.saveFileName(this, caption, fileFolder.path(),
                                              suggestedFileName(suffix), filter, suffix);
    fileFolder.remember(path);
    return path;
}

void ImportWindow::exportCalendarClick() {
    runGuarded(dialogs, this, [this] {
        // The ticks are gathered and checked first, so that with no mode ticked no file dialog
        // opens.
        CalendarExport request;
        for (int k = 0; k < ui->modeList->count(); ++k)
            request.tickedModes[static_cast<std::size_t>(k)] =
                ui->modeList->item(k)->checkState() == Qt::Checked;
        if (request.tickedModes.none()) {
            dialogs.message(this, kNoModeTicked);
            return;
        }
        // Before the file is chosen, so that a missing module is told before any choice is made.
        CalendarWriter& writer = calendarWriterModule(programFolder);
        const QString path =
            askSaveFileName(kCalendarDialogCaption, kCalendarFilter, kCalendarSuffix);
        if (path.isEmpty())
            return;
        const QDate first = ui->firstDateEdit->date();
        request.scheduleName = ui->scheduleList->currentItem()->text();
        // A copy, so the request does not depend on chosen staying as it is.
        request.schedule = *chosen;
        request.changes = chosenChanges();
        request.hours = chosenHours();
        request.absenceColors = readAbsenceColors(settings);
        request.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        request.firstDate = EncodeDate(first.year(), first.month(), first.day());
        request.stamp = QDateTime::currentDateTimeUtc();
        // The whole calendar is built as an argument before saveWhole is entered, so an exception
        // from the writer comes before the file is touched.
        saveWhole(path, writer.write(request));
        dialogs.message(this, kWritten.arg(path));
    });
}

// A damaged changes file stops the export: a file without the changes would pass for the whole
// schedule.
DayChanges ImportWindow::chosenChanges() const {
    return store.readChanges(entries[static_cast<std::size_t>(ui->scheduleList->currentRow())],
                             *chosen);
}

// A damaged hours file stops either export: all-day events, or a transfer file without the hours,
// would pass for the whole schedule.
ScheduleHours ImportWindow::chosenHours() const {
    return store.readHours(entries[static_cast<std::size_t>(ui->scheduleList->currentRow())],
                           *chosen);
}

// The ticks in the mode list play no part here: a transfer file carries the schedule with all its
// modes, changes and hours.
void ImportWindow::exportFileClick() {
    runGuarded(dialogs, this, [this] {
        const QString path = askSaveFileName(kFileDialogCaption, kTransferFilter, kTransferSuffix);
        if (path.isEmpty())
            return;
        saveWhole(path, writeTransferJson({ui->scheduleList->currentItem()->text(), *chosen,
                                           chosenChanges(), chosenHours()}));
        dialogs.message(this, kWritten.arg(path));
    });
}

void ImportWindow::importFileClick() {
    runGuarded(dialogs, this, [this] {
        // Asked before the file dialog, so that the user does not pick a file for which there is
        // no room. storeImported still handles a refusal by AddSchedule.
        if (!store.HasFreeSlot()) {
            dialogs.message(this, toQString(kLimitMessage));
            return;
        }
        const QString path =
            dialogs.openFileName(this, kImportDialogCaption, fileFolder.path(), kTransferFilter);
        fileFolder.remember(path);
        if (!path.isEmpty())
            importFile(path);
    });
}

// Nothing reaches the store until the size and then the entire contents have been accepted; a
// failure in either shows an error and leaves the stored schedules as they were.
void ImportWindow::importFile(const QString& path) {
    const QByteArray bytes = readPlainFile(path, kMaxTransferBytes);
    // A file of exactly 4,194,304 bytes still passes. The message gives the limit as 4096 KB.
    if (bytes.size() > kMaxTransferBytes) {
        dialogs.error(this, kTooBig.arg(path).arg(kMaxTransferBytes / 1024));
        return;
    }
    const TransferReading reading = readTransferJson(bytes);
    if (!reading.ok()) {
        dialogs.error(this, reading.error);
        return;
    }
    storeImported(reading.schedule);
}

// Window-modal, so that the window's other buttons wait for it to close.
void ImportWindow::productionCalendarClick() {
    // Allocated on the heap because open() returns at once, while the dialog is still showing;
    // WA_DeleteOnClose then frees it.
    auto* dialog = new ProductionCalendarDialog(dialogs, fileFolder, store.directory(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// A second import of one file would add a copy that only the slot tells apart.
void ImportWindow::storeImported(const TransferSchedule& imported) {
    // Declining the question returns before AddSchedule, so the store stays unchanged.
    if (const std::optional<ScheduleEntry> copy = storedCopyOf(imported);
        copy && !dialogs.confirm(this, kAlreadyStored.arg(toQString(copy->name))))
        return;
    const std::optional<ScheduleEntry> entry = store.AddSchedule(
        toUtf8(imported.name), imported.record, showMessage(), imported.changes, imported.hours);
    if (!entry) {
        dialogs.message(this, toQString(kLimitMessage));
        return;
    }
    // Reloads from the store, which also selects the new schedule and reads it back into chosen.
    loadScheduleList(entry->slot);
    dialogs.message(this, kImported.arg(toQString(entry->name)));
}

// Same name as the store would keep it, same contents as a transfer file carries them.
std::optional<ScheduleEntry> ImportWindow::storedCopyOf(const TransferSchedule& imported) const {
    // The stored name may have been cut to its field, so the imported name goes through the same
    // form before comparing; otherwise a long name would not match its own earlier import.
    const std::string storedName = storedForm(toUtf8(imported.name), kScheduleNameBytes);
    // The name is compared first, so the files of a schedule with another name are not read.
    for (const ScheduleEntry& entry : store.loadUsedSlots())
        if (entry.name == storedName && holdsCopyOf(entry, imported))
            return entry;
    return std::nullopt;
}

// A stored schedule that cannot be read whole is no copy: the import must not fail for it.
bool ImportWindow::holdsCopyOf(const ScheduleEntry& entry, const TransferSchedule& imported) const {
    try {
        const rasprec record = store.readSchedule(entry);
        // Both sides carry the imported name, which takes the name out of the comparison:
        // storedCopyOf has already matched it in its stored form, and the uncut text could differ.
        return sameTransferContents({imported.name, record, store.readChanges(entry, record),
                                     store.readHours(entry, record)},
                                    imported);
    } catch (const StoreError&) {
        return false;
    }
}
