/*
 * Shows the days of several schedules as rows of one chart, moves a cursor over them, changes days
 * through a menu, and prints or saves the chart. loadSchedules reads the used slots into loaded
 * and their order into rows; showChart computes view from these, the chosen span, the hours box
 * and the cursor's date, and ChartBox paints that view. A stored change of days goes through
 * reload, which reads the schedules again. Handlers that may throw run inside guarded, which
 * passes them to runGuarded with the window's dialogs.
 */
#include "chart_window.h"

#include "chart_files.h"
#include "day_changes_write.h"
#include "undo_keys.h"
#include "window_buttons.h"
#include "year_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <platform/error_boundary.h>
#include <platform/palette.h>
#include <platform/production_calendar_loader.h>
#include <platform/qt_text.h>
#include <platform/window_look.h>
#include <store/changes_file.h>
#include <utility>

namespace {

const QString kTitleFormat = QStringLiteral("График смен — %1");
const QString kFileName = QStringLiteral("График смен");
// Has to keep the order of ChartSpan's values: chosenSpan casts the list's index straight to the
// enum.
const std::array<QString, 3> kSpanNames = {QStringLiteral("месяц"), QStringLiteral("две недели"),
                                           QStringLiteral("квартал")};
const QString kPreviousText = QStringLiteral("<<");
const QString kNextText = QStringLiteral(">>");
const QString kTodayText = QStringLiteral("сегодня");
const QString kHoursText = QStringLiteral("часы вместо букв");
const QString kRowsLabel = QStringLiteral("Расписания:");
const QString kUpText = QStringLiteral("выше");
const QString kDownText = QStringLiteral("ниже");
const QString kFreeDaysText = QStringLiteral("Вместе свободны…");
const QString kSavePdfCaption = QStringLiteral("Сохранить график смен в PDF");
// %1 is the period's title, %2 the list of dates.
const QString kFreeDaysFormat = QStringLiteral("Вместе свободны (%1): %2.");
const QString kNoFreeDaysFormat = QStringLiteral("Вместе свободны (%1): таких дней нет.");
const QString kNoRowsMessage = QStringLiteral("Не выбрано ни одного расписания.");
const QString kListChangedMessage =
    QStringLiteral("Расписание изменила другая программа: ничего не записано. График смен "
                   "загружен заново.");

constexpr QSize kPreferredSize(1180, 640);
constexpr int kSpacing = 8;
constexpr int kRowListWidth = 170;

} // namespace

// The chart itself: drawn anew at every paint at the screen's ratio, its texts shaped once.
class ChartBox : public QWidget {
public:
    explicit ChartBox(ChartWindow& window) : QWidget(&window), window(window) {
        setObjectName(QStringLiteral("chartBox"));
        setFocusPolicy(Qt::StrongFocus);
        // Qt then does not clear the widget before a paint, so paintEvent has to cover every pixel
        // itself; that is why it also fills the strips beside the chart.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // QFontInfo gives the size in pixels even for a font set in points, where QFont::pixelSize()
    // is -1. The geometry, the shaped texts and the minimum size all take this one value, so that
    // they fit each other.
    int textPixels() const { return QFontInfo(font()).pixelSize(); }
    // Computed at each call from the current view and widget size and kept nowhere, so that
    // painting, clicks and tooltips agree after a resize or a new period.
    ChartGeometry geometryNow() const {
        return chartGeometry(window.shownChart(), QRectF(rect()), textPixels());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        texts.use(chartFonts(textPixels()));
        const ChartView& view = window.shownChart();
        std::optional<ChartSpot> cursor;
        // A spot counts days from the period's first: in a period from 1 March, a cursor on 15
        // March is day 14. Without rows there is no cell to mark.
        if (!view.rows.empty())
            cursor = ChartSpot{window.cursor.row,
                               static_cast<int>(window.cursor.date - view.period.first)};
        const ChartGeometry geometry = geometryNow();
        // The window's colour only beside and under the chart, which paints all of its own area.
        const QRegion beside = QRegion(rect()) - QRect(QPoint(), geometry.size().toSize());
        for (const QRect& part : beside)
            painter.fillRect(part, palette().window());
        drawChart(painter, geometry, view, ChartLook::Screen, texts, cursor);
    }
    void mousePressEvent(QMouseEvent* event) override {
        setFocus();
        // Left and right open the same menu of the day; another button only gives the chart the
        // focus.
        if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
            return;
        if (const std::optional<ChartSpot> spot = geometryNow().spotAt(event->position()))
            window.cellClicked(*spot, event->globalPosition().toPoint());
    }
    // The window handles the keys and accepts those it knows, so that arrows and page keys move
    // the cursor and do not reach the scroll area around the chart.
    void keyPressEvent(QKeyEvent* event) override { window.keyPressEvent(event); }
    // Pointing at a holiday's heading names it.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<int> day = geometryNow().headingDayAt(help->pos());
        const QString holiday =
            day ? window.shownChart().days[static_cast<std::size_t>(*day)].holiday : QString();
        // Hides a tip that is still open from a heading pointed at before.
        if (holiday.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), holiday, this);
        return true;
    }

private:
    // Held apart from the parent, which is no longer the window once the scroll area has taken the
    // box as its widget.
    ChartWindow& window;
    ChartShapes texts;
};

ChartWindow::ChartWindow(Dialogs& dialogsToUse, RecentFolder& startFolder, ScheduleStore storeToUse,
                         SettingsFile settingsToUse, TodayFunction todayFunction, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs(dialogsToUse), folder(startFolder),
      store(std::move(storeToUse)), settings(std::move(settingsToUse)),
      today(std::move(todayFunction)) {
    setObjectName(QStringLiteral("ChartWindow"));
    setFont(windowFont());
    setColour(*this, {QPalette::Window}, kBackgroundColor);
    setTextColour(*this, {QPalette::WindowText}, kTextColor);
    setAutoFillBackground(true);
    sizeResizableWindow(*this, kPreferredSize);
    // Set before the first load, because showChart chooses the period by the cursor's date: the
    // window opens on today's.
    cursor.date = fromSysDays(std::chrono::sys_days{today()});
    createControls();
    createShortcuts();
    guarded([this] { loadSchedules(); });
    // Connected after the load, so that filling the controls runs none of the handlers.
    connectHandlers();
    chartBox->setFocus();
}

void ChartWindow::createControls() {
    const auto button = [this](const char* objectName, const QString& text) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(QString::fromLatin1(objectName));
        return made;
    };
    spanList = new QComboBox(this);
    spanList->setObjectName(QStringLiteral("spanList"));
    for (const QString& span : kSpanNames)
        spanList->addItem(span);
    previousButton = button("previousButton", kPreviousText);
    nextButton = button("nextButton", kNextText);
    todayButton = button("todayButton", kTodayText);
    periodLabel = new QLabel(this);
    periodLabel->setObjectName(QStringLiteral("periodLabel"));
    hoursCheck = new QCheckBox(kHoursText, this);
    hoursCheck->setObjectName(QStringLiteral("hoursCheck"));
    freeDaysButton = button("freeDaysButton", kFreeDaysText);
    printButton = button("printButton", kPrintButtonText);
    savePdfButton = button("savePdfButton", kSavePdfButtonText);
    closeButton = button("closeButton", kCloseButtonText);
    chartBox = new ChartBox(*this);
    chartScroll = new QScrollArea(this);
    chartScroll->setObjectName(QStringLiteral("chartScroll"));
    chartScroll->setWidgetResizable(true);
    chartScroll->setWidget(chartBox);

    auto* steps = new QHBoxLayout;
    steps->setSpacing(kSpacing);
    for (QWidget* control : std::initializer_list<QWidget*>{spanList, previousButton, periodLabel,
                                                            nextButton, todayButton, hoursCheck})
        steps->addWidget(control);
    steps->addStretch();
    auto* middle = new QHBoxLayout;
    middle->setSpacing(kSpacing);
    middle->addWidget(chartScroll, 1);
    middle->addLayout(createRowChoice());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kSpacing);
    for (QWidget* control :
         std::initializer_list<QWidget*>{freeDaysButton, printButton, savePdfButton})
        buttons->addWidget(control);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    layout->setSpacing(kSpacing);
    layout->addLayout(steps);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

// The widgets belong to the window at once; the returned layout has no owner until createControls
// adds it to its own.
QLayout* ChartWindow::createRowChoice() {
    auto* label = new QLabel(kRowsLabel, this);
    label->setObjectName(QStringLiteral("rowsLabel"));
    rowList = new QListWidget(this);
    rowList->setObjectName(QStringLiteral("rowList"));
    rowList->setFixedWidth(kRowListWidth);
    label->setBuddy(rowList);
    upButton = new QPushButton(kUpText, this);
    upButton->setObjectName(QStringLiteral("upButton"));
    downButton = new QPushButton(kDownText, this);
    downButton->setObjectName(QStringLiteral("downButton"));
    auto* moves = new QHBoxLayout;
    moves->addWidget(upButton);
    moves->addWidget(downButton);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(rowList, 1);
    column->addLayout(moves);
    return column;
}

void ChartWindow::createShortcuts() {
    // A QShortcut works by default in its whole window, so these keys do not depend on which
    // control has the focus.
    const auto shortcut = [this](const QKeySequence& keys, void (ChartWindow::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &ChartWindow::printClicked);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &ChartWindow::savePdfClicked);
    addUndoKeys(*this, this, &ChartWindow::undoRequested, &ChartWindow::redoRequested);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

void ChartWindow::connectHandlers() {
    // The activated signal comes only from the user's choice, not from an index set by code.
    connect(spanList, &QComboBox::activated, this, [this] { guarded([this] { showChart(); }); });
    connect(previousButton, &QPushButton::clicked, this, [this] { stepPeriod(-1); });
    connect(nextButton, &QPushButton::clicked, this, [this] { stepPeriod(1); });
    connect(todayButton, &QPushButton::clicked, this, &ChartWindow::goToday);
    connect(hoursCheck, &QCheckBox::toggled, this, [this] { guarded([this] { showChart(); }); });
    connect(rowList, &QListWidget::itemChanged, this, &ChartWindow::rowsRearranged);
    connect(upButton, &QPushButton::clicked, this, [this] { moveChosenRow(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { moveChosenRow(1); });
    connect(freeDaysButton, &QPushButton::clicked, this, &ChartWindow::showFreeDays);
    connect(printButton, &QPushButton::clicked, this, &ChartWindow::printClicked);
    connect(savePdfButton, &QPushButton::clicked, this, &ChartWindow::savePdfClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

template <typename Handler> void ChartWindow::guarded(Handler&& handler) {
    runGuarded(dialogs, this, std::forward<Handler>(handler));
}

void ChartWindow::reload() {
    guarded([this] { loadSchedules(); });
}

// A schedule that cannot be read is told and left out; the others are shown.
void ChartWindow::loadSchedules() {
    absenceColors = readAbsenceColors(settings);
    // Ends every pointer or reference to a Loaded that was taken before, such as those from
    // shownSchedules.
    loaded.clear();
    calendars.clear();
    const std::vector<ScheduleEntry> entries = store.loadUsedSlots();
    for (const ScheduleEntry& entry : entries)
        if (std::optional<Loaded> one = loadSchedule(entry))
            loaded.push_back(std::move(*one));
    std::vector<int> slots;
    for (const Loaded& one : loaded)
        slots.push_back(one.entry.slot);
    // The saved order is matched with the slots just loaded, then the list is filled from rows,
    // then the chart is computed from both: each step reads what the one before has set.
    rows = arrangedRows(readChartRows(settings), slots);
    fillRowList();
    showChart();
}

// Only an unreadable schedule costs its row. Damaged changes or hours are told, and the row stays
// with what a new ChartSubject holds in their place. An exception of another kind leaves the
// function and ends the whole load.
std::optional<ChartWindow::Loaded> ChartWindow::loadSchedule(ScheduleEntry entry) {
    Loaded one{.entry = entry, .subject = {}};
    try {
        one.subject.schedule = store.readShownSchedule(one.entry);
    } catch (const StoreError& error) {
        dialogs.message(this, toQString(error.what()));
        return std::nullopt;
    }
    one.subject.name = toQString(one.entry.name);
    try {
        one.subject.changes =
            std::make_shared<const DayChanges>(store.readChanges(one.entry, one.subject.schedule));
    } catch (const DamagedChangesError& error) {
        dialogs.message(this, toQString(error.what()));
    }
    try {
        one.subject.hours = store.readHours(one.entry, one.subject.schedule);
    } catch (const DamagedHoursError& error) {
        dialogs.message(this, toQString(error.what()));
    }
    // Comes after the hours, which name the country.
    one.subject.calendar = calendarOf(one.subject.hours.country);
    return one;
}

// Each country's calendar is read once per load; a damaged one is told and gives no holidays.
std::shared_ptr<const ProductionCalendar> ChartWindow::calendarOf(CalendarCountry country) {
    auto found = calendars.find(country);
    if (found != calendars.end())
        return found->second;
    // This empty calendar is what remains for no country and for a damaged file.
    auto calendar = std::make_shared<const ProductionCalendar>();
    if (country != CalendarCountry::None) {
        try {
            calendar = std::make_shared<const ProductionCalendar>(
                loadProductionCalendar(country, store.directory()));
        } catch (const DamagedCalendarError& damaged) {
            dialogs.message(this, toQString(damaged.what()));
        }
    }
    // The empty calendar of a damaged file is kept too, so three schedules of one country bring
    // one message, not three. The subjects share the pointer, so a calendar outlives the clearing
    // of this map for as long as a subject uses it.
    return calendars.emplace(country, calendar).first->second;
}

void ChartWindow::fillRowList() {
    // The calls on an item below would emit itemChanged. rowsRearranged would then read an item
    // not yet ticked, set its row's shown to false while the loop still needs it, and store that.
    const QSignalBlocker quiet(rowList);
    const int current = rowList->currentRow();
    rowList->clear();
    for (const ChartRowChoice& row : rows) {
        // Needs the slot of each row to be in loaded, as the result is used without a test; the
        // two have to be changed together, as in loadSchedules.
        const auto one = std::ranges::find_if(
            loaded, [&row](const Loaded& each) { return each.entry.slot == row.slot; });
        auto* item = new QListWidgetItem(one->subject.name, rowList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(row.shown ? Qt::Checked : Qt::Unchecked);
    }
    rowList->setCurrentRow(std::min(current, rowList->count() - 1));
}

void ChartWindow::rowsRearranged() {
    // Line k of the list stands for rows[k]; fillRowList and moveChosenRow keep the two in the
    // same order.
    for (int k = 0; k < rowList->count(); ++k)
        rows[static_cast<std::size_t>(k)].shown = rowList->item(k)->checkState() == Qt::Checked;
    guarded([this] {
        writeChartRows(settings, rows);
        showChart();
    });
}

void ChartWindow::moveChosenRow(int by) {
    const int from = rowList->currentRow();
    const int to = from + by;
    // With no line chosen from is -1; the first line cannot go to -1, nor the last to the line
    // count.
    if (from < 0 || to < 0 || to >= rowList->count())
        return;
    std::swap(rows[static_cast<std::size_t>(from)], rows[static_cast<std::size_t>(to)]);
    // The list is filled with its signals blocked and the choice still on the old line. So the
    // moved line is chosen again here, and rowsRearranged is called by hand to store the order and
    // show it.
    fillRowList();
    rowList->setCurrentRow(to);
    rowsRearranged();
}

// The result follows rows, and with it the chart's rows: a ChartSpot's row is an index into it.
// The pointers hold only until loaded changes.
std::vector<const ChartWindow::Loaded*> ChartWindow::shownSchedules() const {
    std::vector<const Loaded*> shown;
    for (const ChartRowChoice& row : rows)
        if (row.shown)
            for (const Loaded& one : loaded)
                if (one.entry.slot == row.slot)
                    shown.push_back(&one);
    return shown;
}

ChartSpan ChartWindow::chosenSpan() const {
    return static_cast<ChartSpan>(spanList->currentIndex());
}

void ChartWindow::showChart() {
    std::vector<ChartSubject> subjects;
    for (const Loaded* one : shownSchedules())
        subjects.push_back(one->subject);
    const ChartSpan span = chosenSpan();
    view =
        computeChart(subjects, span, chartPeriodOf(span, cursor.date),
                     fromSysDays(std::chrono::sys_days{today()}),
                     hoursCheck->isChecked() ? CellText::Hours : CellText::Letter, absenceColors);
    // Fewer rows may be shown than before: a cursor on row 4 goes to row 1 when two are left. With
    // no rows the upper bound would be -1, so it is raised to 0 to keep the range valid.
    cursor.row = std::clamp(cursor.row, 0, std::max(0, static_cast<int>(view.rows.size()) - 1));
    setWindowTitle(chartTitle());
    periodLabel->setText(periodTitle(view));
    // The scroll area stretches the box to its own size, but not below this minimum; where the
    // window is smaller, it scrolls.
    chartBox->setMinimumSize(chartMinimumSize(view, chartBox->textPixels()).toSize());
    keepCursorInSight();
    chartBox->update();
}

QString ChartWindow::chartTitle() const {
    return kTitleFormat.arg(periodTitle(view));
}

ChartGeometry ChartWindow::shownGeometry() const {
    return chartBox->geometryNow();
}

QWidget* ChartWindow::chartWidget() const {
    return chartBox;
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(0, -1);
        break;
    case Qt::Key_Right:
        moveCursor(0, 1);
        break;
    case Qt::Key_Up:
        moveCursor(-1, 0);
        break;
    case Qt::Key_Down:
        moveCursor(1, 0);
        break;
    case Qt::Key_PageUp:
        stepPeriod(-1);
        break;
    case Qt::Key_PageDown:
        stepPeriod(1);
        break;
    case Qt::Key_Home:
        goToday();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCursorMenu();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Reached only by the keys handled above; others have gone to the base class, which lets them
    // pass on to the parent.
    event->accept();
}

// Past the period's first or last day the cursor takes the chart to the period before or after.
void ChartWindow::moveCursor(int rowsBy, int days) {
    // The cursor stops at the first and last row and does not wrap round.
    cursor.row =
        std::clamp(cursor.row + rowsBy, 0, std::max(0, static_cast<int>(view.rows.size()) - 1));
    // One day left of 1 March lies outside a chart of March, so moveTo computes the month before.
    // Inside the period it computes nothing, and the scrolling and repainting below are left to
    // this method.
    moveTo(cursor.date + days);
    keepCursorInSight();
    chartBox->update();
}

// A long period scrolls with the cursor.
void ChartWindow::keepCursorInSight() {
    if (view.rows.empty())
        return;
    const QRect cell = chartBox->geometryNow()
                           .cell(cursor.row, static_cast<int>(cursor.date - view.period.first))
                           .toAlignedRect();
    // The margins are a whole cell on each side of its centre: for a cell 24 pixels wide, 12 more
    // come into sight on the left and on the right.
    chartScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width(), cell.height());
}

void ChartWindow::stepPeriod(int periods) {
    try {
        moveTo(steppedDate(chosenSpan(), cursor.date, periods));
    } catch (const StoreError&) {
        // Past the calendar's first or last month the chart stays where it is.
    }
}

void ChartWindow::goToday() {
    // The clock is asked at each call, so a window left open past midnight goes to the new day.
    moveTo(fromSysDays(std::chrono::sys_days{today()}));
}

// A date outside years 1 to 9999 is not gone to.
void ChartWindow::moveTo(TDateTime date) {
    if (!isValidStoredDate(date))
        return;
    // Compared with the period on show, whose view already holds the days of a date inside it.
    const bool shown = date >= view.period.first && date <= view.period.last;
    cursor.date = date;
    if (!shown)
        guarded([this] { showChart(); });
}

void ChartWindow::openCursorMenu() {
    if (view.rows.empty())
        return;
    const ChartSpot spot{cursor.row, static_cast<int>(cursor.date - view.period.first)};
    const QRectF cell = chartBox->geometryNow().cell(spot.row, spot.day);
    // From here on the keyboard takes the same way as a click, with the menu at the middle of the
    // cell.
    cellClicked(spot, chartBox->mapToGlobal(cell.center().toPoint()));
}

void ChartWindow::cellClicked(ChartSpot spot, QPoint globalPoint) {
    const std::vector<const Loaded*> shown = shownSchedules();
    // The spot was found in view, while this list comes from rows; the test keeps the index below
    // inside the list.
    if (spot.row >= static_cast<int>(shown.size()))
        return;
    cursor = {spot.row, view.period.first + spot.day};
    chartBox->update();
    dayMenu(*shown[static_cast<std::size_t>(spot.row)], cursor.date, globalPoint);
}

void ChartWindow::dayMenu(const Loaded& shown, TDateTime date, QPoint globalPoint) {
    const ChartSubject& subject = shown.subject;
    const QString holiday = toQString(subject.calendar->day(date).holiday);
    const DayMenu menu =
        makeDayMenu(subject.schedule, *subject.changes, date, holiday, absenceColors);
    const std::optional<std::size_t> chosen = dialogs.chooseMenuItem(this, globalPoint, menu.items);
    // No choice means the menu was closed; an item whose entry in choices is empty has nothing to
    // carry out.
    if (!chosen || !menu.choices[*chosen])
        return;
    const DayMenuChoice& choice = *menu.choices[*chosen];
    // The range and its mark come from a second dialog. Its days are stored without the test
    // below, which compares the mark with a single day.
    if (choice.kind == DayMenuChoice::Kind::SeveralDays) {
        const std::optional<DateRangeChoice> range =
            dialogs.chooseDateRange(this, makeRangeRequest(subject.schedule, date, absenceColors));
        if (range)
            changeDays(shown, fromQDate(range->first), fromQDate(range->last),
                       markOfRangeChoice(subject.schedule, range->choice));
        return;
    }
    // What the day already shows needs no change.
    if (!showsMark(effectiveModeOf(subject.schedule, *subject.changes, date), choice.mark))
        changeDays(shown, date, date, choice.mark);
}

void ChartWindow::changeDays(const Loaded& shown, TDateTime first, TDateTime last,
                             const DayMark& mark) {
    // A copy, because reload clears loaded and with it the schedule that shown refers to, while
    // the slot is still needed for the last signal.
    const ScheduleEntry entry = shown.entry;
    // Both flags carry the outcome out of the guarded part, so that the message and the reload
    // come after it has ended.
    bool stale = false;
    bool stored = false;
    guarded([&] {
        try {
            const std::optional<MarkedDays> marked =
                storeDayChanges(dialogs, this, store, entry, first, last, mark);
            // No value means that nothing was stored: neither a reload nor a signal follows.
            stored = marked.has_value();
            // Sent only when daysChangeOf finds a change in the marked days, and before the
            // reload, with the entry as it was when the days were stored.
            if (marked)
                if (const std::optional<DaysChange> change = daysChangeOf(first, last, *marked))
                    Q_EMIT daysMarked(entry, *change);
        } catch (const StaleEntryError&) {
            stale = true;
        }
    });
    if (stale)
        dialogs.message(this, kListChangedMessage);
    // A stale entry reloads as well, since the chart shows what another program has replaced. The
    // signal comes last, when this window already holds the new state.
    if (stale || stored) {
        reload();
        Q_EMIT daysChanged(entry.slot);
    }
}

void ChartWindow::showFreeDays() {
    if (view.rows.empty()) {
        dialogs.message(this, kNoRowsMessage);
        return;
    }
    // Taken from the view, so it counts only the ticked schedules and the period on show.
    const std::vector<TDateTime> dates = freeDates(view);
    const QString period = periodTitle(view);
    dialogs.message(this, dates.empty() ? kNoFreeDaysFormat.arg(period)
                                        : kFreeDaysFormat.arg(period, datesText(dates)));
}

void ChartWindow::printClicked() {
    guarded([this] {
        const QString title = chartTitle();
        // The job holds its own copies of the title and the view, so a chart computed anew in the
        // meantime does not alter the pages. It has a guard of its own because it is dialogs.print
        // that receives it, not this handler that calls it.
        dialogs.print(this,
                      yearPrintJob(title, [this, title, shown = view](QPagedPaintDevice& pages) {
                          guarded([&] { printChartPage(pages, title, shown); });
                      }));
    });
}

void ChartWindow::savePdfClicked() {
    // The suggested name takes the year of the period's first day: two weeks from 30 December 2024
    // get 2024.
    const QString chosen = dialogs.saveFileName(
        this, kSavePdfCaption, folder.path(),
        suggestedFileName(kFileName, DecodeDate(view.period.first).year, kPdfSuffix), kPdfFilter,
        kPdfSuffix);
    folder.remember(chosen);
    // An empty name means that no file was chosen, and nothing is written.
    if (!chosen.isEmpty())
        guarded([this, &chosen] { saveChartPdf(chosen, chartTitle(), view); });
}
