/*
 * Shows a schedule's year of hours against the norm as a table with bars below, and stores each
 * setting as soon as it is chosen. Everything shown comes from one computed table: showYear makes
 * it from the subject, the calendar and the year, then refreshes the grid, the note and the bars,
 * and printing and saving take the same table. A choice in a list passes through storeSetting and
 * writeSetting to the schedule's hours, and the year is computed again only after that write has
 * succeeded. The calendar has to be in place before showYear runs, because the computation reads
 * it.
 */
#include "hours_norm_window.h"

#include "window_buttons.h"
#include "year_files.h"

#include <QComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <platform/error_boundary.h>
#include <platform/palette.h>
#include <platform/qt_text.h>
#include <platform/window_look.h>
#include <store/calendar_countries.h>
#include <store/dates.h>
#include <utility>
#include <viewer/calendar/legend_name.h>
#include <viewer/hours_files.h>

namespace {

const QString kTitleFormat = QStringLiteral("Часы и норма — %1, %2");
const QString kYearLabel = QStringLiteral("Год:");
const QString kCalendarLabel = QStringLiteral("Календарь:");
const QString kWeekLabel = QStringLiteral("Рабочая неделя:");
const QString kPeriodLabel = QStringLiteral("Учётный период:");
const QString kWeekFormat = QStringLiteral("%1 ч");
// In the order of AccountingPeriod's values: periodChosen casts a list position to the enum, and
// showSettings and page cast it back. Reordering the names alone would store another period than
// the one picked.
const std::array<QString, 4> kPeriodNames = {QStringLiteral("месяц"), QStringLiteral("квартал"),
                                             QStringLiteral("полугодие"), QStringLiteral("год")};
const QString kSettingsFormat =
    QStringLiteral("Календарь: %1 · рабочая неделя %2 · учётный период: %3");
const QString kUserYearNote = QStringLiteral("Календарь %1 года — из файла «%2»");
const QString kSaveCsvText = QStringLiteral("Сохранить CSV…");
const QString kSaveCsvCaption = QStringLiteral("Сохранить часы и норму таблицей CSV");
const QString kSavePdfCaption = QStringLiteral("Сохранить часы и норму в PDF");
const QString kCsvFilter = QStringLiteral("Таблица CSV (*.csv)");
const QString kCsvSuffix = QStringLiteral("csv");
const QString kFileNameFormat = QStringLiteral("%1 — часы");
const QString kReplaceDamagedQuestion =
    QStringLiteral("%1\n\nЗаменить повреждённый файл? Рабочее время режимов, которое в нём было, "
                   "пропадёт.");
const QString kScheduleChangedMessage =
    QStringLiteral("Расписание изменила другая программа: ничего не записано. Окно «Часы и "
                   "норма» закрыто, откройте его снова.");

constexpr QSize kPreferredSize(980, 720);
constexpr int kSpacing = 8;
constexpr int kBarsHeight = 170;
constexpr int kRowPadding = 6;
// A mode's heading wider than this is cut, and whole in its tooltip.
constexpr int kWidestHeading = 140;
// The height for the table and the bars is shared 3 to 2: of 500 pixels about 300 go to the table
// and 200 to the bars, which keep at least kBarsHeight.
constexpr int kTableStretch = 3;
constexpr int kBarsStretch = 2;

QString weekText(int hours) {
    return kWeekFormat.arg(hours);
}

// The position in kCalendarCountries, the order in which createSettingLists fills the list, so
// that calendarChosen can turn a position back into a country.
int countryIndex(CalendarCountry country) {
    return static_cast<int>(std::ranges::find(kCalendarCountries, country) -
                            kCalendarCountries.begin());
}

// A length not in kWeekHours gives the array's size, one past the last item, and the list then
// shows no selection.
int weekIndex(int hours) {
    return static_cast<int>(std::ranges::find(kWeekHours, hours) - kWeekHours.begin());
}

// Where the year's holidays come from, when the user needs telling.
QString calendarNote(const ProductionCalendar& calendar, int year) {
    switch (calendar.sourceOf(year)) {
    case YearSource::Law:
        return toQString(kLawHolidaysNote);
    case YearSource::UserFile:
        // The year is filled in first and the file's name last, so a "%" followed by a digit in
        // the name is not taken for a marker.
        return kUserYearNote.arg(year).arg(toQString(calendar.originOf(year)));
    case YearSource::Data:
    case YearSource::None:
        break;
    }
    return {};
}

// The flags leave out editing, and a sum is set in bold. The item has no owner yet: fillTable
// hands it to the table with setItem, which then owns it.
QTableWidgetItem* cellItem(const QString& text, bool number, bool sum) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    if (sum) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
    return item;
}

} // namespace

// The bars of the window's table, drawn anew at every paint at the screen's ratio.
class HoursBarsBox : public QWidget {
public:
    HoursBarsBox(const HoursNormWindow& window, QWidget* parent) : QWidget(parent), window(window) {
        // Tells Qt not to clear the background before a paint, so drawHoursBars has to cover the
        // whole rectangle it is given.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumHeight(kBarsHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // QFontInfo gives the size in pixels even for a font set in points, where QFont::pixelSize
        // would return -1. The figures are read from the window at each paint, so showYear only
        // has to call update().
        drawHoursBars(painter, QRectF(rect()), window.shownTable().year,
                      QFontInfo(font()).pixelSize());
    }

private:
    const HoursNormWindow& window;
};

// The name is taken from the member subject, not from the parameter already moved away, which
// works because the class declares subject before name. The first showYear runs outside guarded:
// when the year cannot be computed, the exception leaves the constructor and no window is made.
HoursNormWindow::HoursNormWindow(Dialogs& dialogsToUse, RecentFolder& startFolder,
                                 const ScheduleStore& storeToUse, HoursSubject shown,
                                 CalendarLoader loader, int year, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs(dialogsToUse), folder(startFolder), store(storeToUse),
      subject(std::move(shown)), name(toQString(subject.entry.name)),
      loadCalendar(std::move(loader)) {
    setObjectName(QStringLiteral("HoursNormWindow"));
    setFont(windowFont());
    setColour(*this, {QPalette::Window}, kBackgroundColor);
    setTextColour(*this, {QPalette::WindowText}, kTextColor);
    setAutoFillBackground(true);
    sizeResizableWindow(*this, kPreferredSize);
    createControls();
    createShortcuts();
    showSettings();
    // A year outside the spinner's range is brought to its nearer end, and the year shown is then
    // read back from the spinner, so the two agree from the start.
    yearSpinner->setValue(std::clamp(year, kEarliestYear, kLatestYear));
    useCalendarOf(subject.hours.country);
    showYear(yearSpinner->value());
    // Connected last: the setValue above would otherwise call showYear before the calendar is
    // loaded, and the year would be computed twice.
    connectHandlers();
    closeButton->setFocus();
}

// The controls are made in the order in which they stand in the window, which is also Qt's default
// order for the Tab key. The layouts at the end only place what already exists.
void HoursNormWindow::createControls() {
    yearSpinner = new QSpinBox(this);
    yearSpinner->setObjectName(QStringLiteral("yearSpinner"));
    yearSpinner->setRange(kEarliestYear, kLatestYear);
    // A typed year is shown once it is whole, not at each of its digits.
    yearSpinner->setKeyboardTracking(false);
    createSettingLists();
    noteLabel = new QLabel(this);
    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    noteLabel->setWordWrap(true);
    hoursTable = new QTableWidget(this);
    hoursTable->setObjectName(QStringLiteral("hoursTable"));
    hoursTable->verticalHeader()->hide();
    // Rows as high as their text, so that a year and its sums fit without scrolling.
    hoursTable->verticalHeader()->setMinimumSectionSize(1);
    // These are the window's font metrics, so the constructor has to set the font before it calls
    // createControls. A font 16 pixels high gives rows of 22.
    hoursTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    hoursTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    hoursTable->horizontalHeader()->setStretchLastSection(true);
    hoursTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    hoursTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hoursBars = new HoursBarsBox(*this, this);
    hoursBars->setObjectName(QStringLiteral("hoursBars"));
    const auto button = [this](const char* objectName, const QString& text) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(QString::fromLatin1(objectName));
        return made;
    };
    printButton = button("printButton", kPrintButtonText);
    saveCsvButton = button("saveCsvButton", kSaveCsvText);
    savePdfButton = button("savePdfButton", kSavePdfButtonText);
    closeButton = button("closeButton", kCloseButtonText);

    auto* settings = new QHBoxLayout;
    settings->setSpacing(kSpacing);
    const auto labelled = [this, settings](const char* objectName, const QString& text,
                                           QWidget* control) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setBuddy(control);
        settings->addWidget(label);
        settings->addWidget(control);
        settings->addSpacing(kSpacing);
    };
    labelled("yearLabel", kYearLabel, yearSpinner);
    labelled("calendarLabel", kCalendarLabel, calendarList);
    labelled("weekLabel", kWeekLabel, weekList);
    labelled("periodLabel", kPeriodLabel, periodList);
    settings->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kSpacing);
    buttons->addWidget(printButton);
    buttons->addWidget(saveCsvButton);
    buttons->addWidget(savePdfButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    layout->setSpacing(kSpacing);
    layout->addLayout(settings);
    layout->addWidget(noteLabel);
    layout->addWidget(hoursTable, kTableStretch);
    layout->addWidget(hoursBars, kBarsStretch);
    layout->addLayout(buttons);
}

// The items carry no data of their own: a choice is known by its position alone, looked up in the
// same arrays. The lists must therefore not be sorted or filtered.
void HoursNormWindow::createSettingLists() {
    calendarList = new QComboBox(this);
    calendarList->setObjectName(QStringLiteral("calendarList"));
    for (const CalendarCountry country : kCalendarCountries)
        calendarList->addItem(toQString(calendarCountryName(country)));
    weekList = new QComboBox(this);
    weekList->setObjectName(QStringLiteral("weekList"));
    for (const int hours : kWeekHours)
        weekList->addItem(weekText(hours));
    periodList = new QComboBox(this);
    periodList->setObjectName(QStringLiteral("periodList"));
    for (const QString& period : kPeriodNames)
        periodList->addItem(period);
}

// The lists are connected to activated, which Qt emits only for a choice made by the user, so
// showSettings can move them without storing anything. The spinner's valueChanged is emitted for
// changes from code as well.
void HoursNormWindow::connectHandlers() {
    connect(yearSpinner, &QSpinBox::valueChanged, this,
            [this](int year) { guarded([this, year] { showYear(year); }); });
    connect(calendarList, &QComboBox::activated, this, &HoursNormWindow::calendarChosen);
    connect(weekList, &QComboBox::activated, this, &HoursNormWindow::weekChosen);
    connect(periodList, &QComboBox::activated, this, &HoursNormWindow::periodChosen);
    connect(printButton, &QPushButton::clicked, this, &HoursNormWindow::printClicked);
    connect(saveCsvButton, &QPushButton::clicked, this, &HoursNormWindow::saveCsvClicked);
    connect(savePdfButton, &QPushButton::clicked, this, &HoursNormWindow::savePdfClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void HoursNormWindow::createShortcuts() {
    const auto shortcut = [this](const QKeySequence& keys, void (HoursNormWindow::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &HoursNormWindow::printClicked);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &HoursNormWindow::savePdfClicked);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &HoursNormWindow::saveCsvClicked);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

template <typename Handler> bool HoursNormWindow::guarded(Handler&& handler) {
    return runGuarded(dialogs, this, std::forward<Handler>(handler));
}

void HoursNormWindow::showSettings() {
    calendarList->setCurrentIndex(countryIndex(subject.hours.country));
    weekList->setCurrentIndex(weekIndex(subject.hours.weekHours));
    periodList->setCurrentIndex(static_cast<int>(subject.hours.period));
}

// The countries are compared before the old subject is overwritten. The calendar is loaded again
// only for another country, so a damaged calendar file is not told anew each time the same
// schedule is refreshed. The year stays the one in the spinner.
void HoursNormWindow::setSubject(HoursSubject stored) {
    const bool sameCountry = stored.hours.country == subject.hours.country;
    subject = std::move(stored);
    name = toQString(subject.entry.name);
    showSettings();
    if (!sameCountry)
        useCalendarOf(subject.hours.country);
    guarded([this] { showYear(yearSpinner->value()); });
}

// A damaged calendar file is told, and the year computed without a calendar, which the note says
// for as long as it is so.
void HoursNormWindow::useCalendarOf(CalendarCountry country) {
    // Emptied first, so that a calendar that loads well takes the old fault out of the note.
    calendarFault.clear();
    try {
        calendar = loadCalendar(country);
    } catch (const DamagedCalendarError& damaged) {
        calendarFault = toQString(damaged.what());
        dialogs.error(this, calendarFault);
        // Without this the former country's calendar would stay and the year would be computed
        // with the wrong holidays.
        calendar = ProductionCalendar();
    }
}

// The table is computed before anything on screen is touched: when hoursTableOf throws, the title,
// the rows, the note and the bars all remain those of the year shown before. The note and the bars
// read the new table, so they come after it.
void HoursNormWindow::showYear(int year) {
    table = hoursTableOf(subject.schedule, subject.changes, subject.hours, calendar, year);
    setWindowTitle(kTitleFormat.arg(name).arg(year));
    fillTable();
    showNote();
    hoursBars->update();
}

void HoursNormWindow::fillTable() {
    const QStringList headings = hoursHeadings(table);
    // Takes away the old items and headings; the counts are set anew because the columns may
    // differ from one schedule to the next.
    hoursTable->clear();
    hoursTable->setColumnCount(static_cast<int>(headings.size()));
    hoursTable->setRowCount(static_cast<int>(table.rows.size()));
    const QFontMetricsF metrics(hoursTable->horizontalHeader()->font());
    for (qsizetype column = 0; column < headings.size(); ++column) {
        const LegendName heading = fitLegendName(headings[column], metrics, kWidestHeading);
        auto* item = new QTableWidgetItem(heading.shown);
        item->setToolTip(heading.toolTip);
        hoursTable->setHorizontalHeaderItem(static_cast<int>(column), item);
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const QStringList cells = hoursCells(table, table.rows[r]);
        // Every row that is not a month is a sum and is shown in bold.
        const bool sum = table.rows[r].kind != HoursRow::Kind::Month;
        for (qsizetype column = 0; column < cells.size(); ++column)
            hoursTable->setItem(
                static_cast<int>(r), static_cast<int>(column),
                cellItem(cells[column], isNumberColumn(table, static_cast<int>(column)), sum));
    }
}

// A fault of the calendar goes before the note on its source, since the calendar in use is then
// only an empty stand-by. The year is the table's, so the note belongs to the figures shown; an
// empty note is hidden and takes no room.
void HoursNormWindow::showNote() {
    const QString note =
        calendarFault.isEmpty() ? calendarNote(calendar, table.year.year) : calendarFault;
    noteLabel->setText(note);
    noteLabel->setVisible(!note.isEmpty());
}

void HoursNormWindow::calendarChosen(int index) {
    const CalendarCountry country = kCalendarCountries[static_cast<std::size_t>(index)];
    storeSetting([country](ScheduleHours& hours) { hours.country = country; });
}

void HoursNormWindow::weekChosen(int index) {
    const int week = kWeekHours[static_cast<std::size_t>(index)];
    storeSetting([week](ScheduleHours& hours) { hours.weekHours = week; });
}

void HoursNormWindow::periodChosen(int index) {
    const auto period = static_cast<AccountingPeriod>(index);
    storeSetting([period](ScheduleHours& hours) { hours.period = period; });
}

// The write has three outcomes. A schedule changed by another program sets stale, and the window
// tells it and closes. A refusal or another failure leaves stored false, and the lists go back:
// one moved from item 0 to item 2 returns to item 0. After a success the year is computed again,
// with a new calendar only when the country differs from the one remembered in before.
void HoursNormWindow::storeSetting(const std::function<void(ScheduleHours&)>& change) {
    const CalendarCountry before = subject.hours.country;
    bool stale = false;
    bool stored = false;
    // StaleEntryError is caught inside guarded, so that it gets its own message and closes the
    // window instead of being handled there like other errors.
    guarded([&] {
        try {
            stored = writeSetting(change);
        } catch (const StaleEntryError&) {
            stale = true;
        }
    });
    if (stale) {
        dialogs.message(this, kScheduleChangedMessage);
        close();
        return;
    }
    showSettings();
    if (!stored)
        return;
    guarded([this, before] {
        if (subject.hours.country != before)
            useCalendarOf(subject.hours.country);
        showYear(table.year.year);
    });
    // Emitted even when computing the year has just failed: the choice is stored by now, and the
    // main window has to draw what the store holds.
    Q_EMIT hoursStored(subject.entry.slot);
}

// The working times are taken as now stored, so that a choice here keeps what was set elsewhere
// since the window opened.
bool HoursNormWindow::writeSetting(const std::function<void(ScheduleHours&)>& change) {
    try {
        ScheduleHours stored = store.readHours(subject.entry, subject.schedule);
        change(stored);
        // The window's own hours change only after the write returns, so a write that fails leaves
        // subject.hours as the lists have to show it again.
        store.writeHours(subject.entry, stored, DamagedHours::Refuse);
        subject.hours = stored;
    } catch (const DamagedHoursError& damaged) {
        if (!dialogs.confirm(this, kReplaceDamagedQuestion.arg(toQString(damaged.what()))))
            return false;
        // The damaged file gives nothing to start from, so the change is made to the hours that
        // the window shows, and the file is replaced by those only after the user has agreed. A
        // StaleEntryError from either write passes on to storeSetting.
        ScheduleHours replacing = subject.hours;
        change(replacing);
        store.writeHours(subject.entry, replacing, DamagedHours::Replace);
        subject.hours = replacing;
    }
    return true;
}

// Title and note are taken from the window as showYear left them, so paper and PDF say the same as
// the screen.
HoursPage HoursNormWindow::page() const {
    const ScheduleHours& hours = subject.hours;
    return {.title = windowTitle(),
            .settings = kSettingsFormat.arg(toQString(calendarCountryName(hours.country)),
                                            weekText(hours.weekHours),
                                            kPeriodNames[static_cast<std::size_t>(hours.period)]),
            .note = noteLabel->text(),
            .table = table};
}

void HoursNormWindow::printClicked() {
    guarded([this] {
        const HoursPage shown = page();
        // The job holds its own copy of the page, so it prints what was shown at the click. The
        // inner guarded catches a printing failure inside the callback, before it can pass through
        // the dialog's code that runs it.
        dialogs.print(this, yearPrintJob(shown.title, [this, shown](QPagedPaintDevice& pages) {
                          guarded([&pages, &shown] { printHoursPage(pages, shown); });
                      }));
    });
}

// An empty result means that nothing is to be saved, and both callers stop there. The suggested
// name carries the year of the table, which is what will be written.
QString HoursNormWindow::askFileName(const QString& caption, const QString& suffix,
                                     const QString& filter) {
    const QString chosen = dialogs.saveFileName(
        this, caption, folder.path(),
        suggestedFileName(kFileNameFormat.arg(name), table.year.year, suffix), filter, suffix);
    folder.remember(chosen);
    return chosen;
}

void HoursNormWindow::saveCsvClicked() {
    const QString path = askFileName(kSaveCsvCaption, kCsvSuffix, kCsvFilter);
    if (!path.isEmpty())
        guarded([this, &path] { saveHoursCsv(path, table); });
}

void HoursNormWindow::savePdfClicked() {
    const QString path = askFileName(kSavePdfCaption, kPdfSuffix, kPdfFilter);
    if (!path.isEmpty())
        guarded([this, &path] { saveHoursPdf(path, page()); });
}
