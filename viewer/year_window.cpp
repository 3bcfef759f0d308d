/*
 * Computes one schedule's year into a YearView and shows it in a window that steps between years,
 * prints the page and saves it as PDF or PNG. A year is computed in showYear, which replaces view;
 * the stepping handlers, setHours and setSchedule all go through it. The page widget keeps no copy
 * of the year: it asks onScreen at each paint and tooltip, so a changed view needs just an
 * update() to be seen. Printing and saving take onPaper instead, read when the page is drawn. Work
 * that may fail after the window has opened runs through guarded.
 */
#include "year_window.h"

#include "page_steps.h"
#include "year_files.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <platform/error_boundary.h>
#include <platform/palette.h>
#include <platform/qt_text.h>
#include <platform/window_look.h>
#include <utility>
#include <viewer/calendar/legend_name.h>
#include <viewer/calendar/year_page.h>

namespace {

const QString kBackText = QStringLiteral("<--");
const QString kForwardText = QStringLiteral("-->");
const QString kPrintText = QStringLiteral("печать…");
const QString kSavePdfText = QStringLiteral("сохранить PDF…");
const QString kSavePictureText = QStringLiteral("сохранить картинку…");
const QString kCloseText = QStringLiteral("закрыть");
const QString kHoursText = QStringLiteral("часы и норма…");
const QString kMarkTodayText = QStringLiteral("отметить сегодня");
const QString kMarkTodayHint =
    QStringLiteral("Отметить сегодняшний день и при печати, в PDF и на картинке");
const QString kSavePdfCaption = QStringLiteral("Сохранить год в PDF");
const QString kSavePictureCaption = QStringLiteral("Сохранить год картинкой");
// Goes to the save dialog together with kPictureSuffix, so the extension named here and the suffix
// must stay the same.
const QString kPictureFilter = QStringLiteral("Картинка PNG (*.png)");
const QString kPictureSuffix = QStringLiteral("png");

// Room for the page at a size whose day numbers read well, on screens that have it.
constexpr QSize kPreferredSize(1000, 760);
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 75;
constexpr int kSpacing = 8;

} // namespace

// The page drawn as large as the widget allows; painted anew at every paint, at the screen's
// device pixel ratio, since a page is quicker to draw than to keep.
class YearPageBox : public QWidget {
public:
    // Both references point into the YearWindow that owns this box, so a name replaced by
    // setSchedule is drawn at the next paint without telling the box.
    YearPageBox(const QString& name, const YearWindow& window, QWidget* parent)
        : QWidget(parent), name(name), window(window) {
        // Qt does not clear the widget before a paint, so paintEvent has to cover the whole rect,
        // including whatever the page leaves free at its sides.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawYearPage(painter, QRectF(rect()), name, window.onScreen(), YearPageLook::Screen);
    }

    bool event(QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        const auto& help = *static_cast<QHelpEvent*>(event);
        // The page is drawn scaled into its place: the pointer is taken back to page units.
        const QRectF place = yearPagePlace(QRectF(rect()));
        // One scale serves both axes, so the place must keep the page's proportions. With a place
        // starting at x = 20 and a scale of 0.5, the pointer at 120 becomes (120 - 20) / 0.5 = 200
        // on the page, and an area starting at 180 on the page comes back as 20 + 180 * 0.5 = 110.
        const double scale = place.width() / kYearPageWidth;
        const YearLegendToolTip tip =
            yearPageToolTipAt(window.onScreen(), (QPointF(help.pos()) - place.topLeft()) / scale);
        const QRectF area(place.topLeft() + tip.area.topLeft() * scale, tip.area.size() * scale);
        // toAlignedRect rounds outwards, so the whole-pixel rectangle still contains all of the
        // scaled area.
        showLegendToolTip(help, *this, tip.text, area.toAlignedRect());
        return true;
    }

private:
    const QString& name;
    const YearWindow& window;
};

// The dialogs and the folder are kept as references and must outlive the window; the schedule's
// data are the window's own. The calendar must not be null, since showYear dereferences it.
YearWindow::YearWindow(Dialogs& dialogsToUse, RecentFolder& startFolder,
                       TodayFunction todayFunction, QString scheduleName, const rasprec& record,
                       DayChanges dayChanges, int year,
                       std::shared_ptr<const ProductionCalendar> productionCalendar,
                       ScheduleHours storedHours, const AbsenceColors& shownAbsenceColors,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs(dialogsToUse), folder(startFolder),
      today(std::move(todayFunction)), name(std::move(scheduleName)), schedule(record),
      changes(std::move(dayChanges)), calendar(std::move(productionCalendar)),
      hours(std::move(storedHours)), absenceColors(shownAbsenceColors) {
    setObjectName(QStringLiteral("YearWindow"));
    setFont(windowFont());
    setColour(*this, {QPalette::Window}, kBackgroundColor);
    setAutoFillBackground(true);
    sizeResizableWindow(*this, kPreferredSize);
    createControls();
    createShortcuts();
    // Comes after createControls because showYear uses the buttons and the page box. It is not
    // guarded here, so a year that cannot be computed throws out of the constructor.
    showYear(year);
    Button_close->setFocus();
}

void YearWindow::createControls() {
    Img_year = new YearPageBox(name, *this, this);
    Img_year->setObjectName(QStringLiteral("Img_year"));
    const auto button = [this](const char* objectName, const QString& text) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(QString::fromLatin1(objectName));
        // The width is a minimum, so a longer caption can widen its button, while the height is
        // then fixed.
        made->setMinimumSize(kButtonWidth, kButtonHeight);
        made->setFixedHeight(kButtonHeight);
        return made;
    };
    Button_year_left = button("Button_year_left", kBackText);
    Button_year_right = button("Button_year_right", kForwardText);
    Button_print = button("Button_print", kPrintText);
    Button_save_pdf = button("Button_save_pdf", kSavePdfText);
    Button_save_picture = button("Button_save_picture", kSavePictureText);
    Button_hours = button("Button_hours", kHoursText);
    Button_close = button("Button_close", kCloseText);
    // Has no handler of its own: onPaper reads the box when a page is printed or saved.
    CheckBox_today = new QCheckBox(kMarkTodayText, this);
    CheckBox_today->setObjectName(QStringLiteral("CheckBox_today"));
    CheckBox_today->setToolTip(kMarkTodayHint);
    setTextColour(*CheckBox_today, {QPalette::WindowText}, kTextColor);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kSpacing);
    buttons->addWidget(Button_year_left);
    buttons->addWidget(Button_year_right);
    buttons->addStretch();
    buttons->addWidget(Button_print);
    buttons->addWidget(Button_save_pdf);
    buttons->addWidget(Button_save_picture);
    buttons->addWidget(Button_hours);
    buttons->addStretch();
    buttons->addWidget(Button_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    layout->setSpacing(kSpacing);
    // The stretch of 1 gives the page the spare height when the window grows.
    layout->addWidget(Img_year, 1);
    // A row of its own, since the buttons' row has no room left at the window's smallest size.
    layout->addWidget(CheckBox_today);
    layout->addLayout(buttons);

    connect(Button_year_left, &QPushButton::clicked, this, &YearWindow::Button_year_leftClick);
    connect(Button_year_right, &QPushButton::clicked, this, &YearWindow::Button_year_rightClick);
    connect(Button_print, &QPushButton::clicked, this, &YearWindow::Button_printClick);
    connect(Button_save_pdf, &QPushButton::clicked, this, &YearWindow::Button_save_pdfClick);
    connect(Button_save_picture, &QPushButton::clicked, this,
            &YearWindow::Button_save_pictureClick);
    connect(Button_hours, &QPushButton::clicked, this, &YearWindow::Button_hoursClick);
    connect(Button_close, &QPushButton::clicked, this, &QWidget::close);
}

void YearWindow::createShortcuts() {
    const auto shortcut = [this](const QKeySequence& keys, void (YearWindow::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &YearWindow::Button_printClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &YearWindow::Button_save_pdfClick);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &YearWindow::Button_save_pictureClick);
    // Connected apart from the others because QWidget::close returns bool and does not fit the
    // helper's handler type.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // These steps call the handlers directly, which a disabled button does not prevent, so the
    // handlers test the range themselves.
    new PageSteps(*this, *Img_year,
                  {.back = [this] { Button_year_leftClick(); },
                   .forward = [this] { Button_year_rightClick(); },
                   .home = [this] { showTodaysYear(); }});
}

// Callers capture locals such as a path by reference, so the handler has to finish before this
// call returns.
template <typename Handler> void YearWindow::guarded(Handler&& handler) {
    runGuarded(dialogs, this, std::forward<Handler>(handler));
}

// Marks a copy, leaving view unmarked for onPaper. The clock is asked at each call, so a paint
// after midnight marks the new day.
YearView YearWindow::onScreen() const {
    YearView marked = view;
    markToday(marked, fromSysDays(std::chrono::sys_days{today()}));
    return marked;
}

YearView YearWindow::onPaper() const {
    return CheckBox_today->isChecked() ? onScreen() : view;
}

// If computeYear throws, nothing has been assigned yet: the earlier view, title and button states
// stay together. The colours are not among its arguments, so they are put into each new view
// afterwards.
void YearWindow::showYear(int year) {
    view = computeYear(schedule, changes, year, toUtf8(name), *calendar, hours);
    view.absenceColors = absenceColors;
    setWindowTitle(yearTitle(name, year));
    Button_year_left->setEnabled(year > kEarliestYear);
    Button_year_right->setEnabled(year < kLatestYear);
    Img_year->update();
}

// The hours are stored before the year is computed, so they also serve the years stepped to later,
// even if this computation fails.
void YearWindow::setHours(const ScheduleHours& stored) {
    hours = stored;
    guarded([this] { showYear(view.year); });
}

// All four parts are replaced before computing, so a year is not made from a mixture of old and
// new data.
void YearWindow::setSchedule(QString storedName, const rasprec& stored, DayChanges storedChanges,
                             const ScheduleHours& storedHours) {
    name = std::move(storedName);
    schedule = stored;
    changes = std::move(storedChanges);
    hours = storedHours;
    guarded([this] { showYear(view.year); });
}

// Colours do not enter the computation, so a repaint is enough. They are stored twice: in view for
// the year shown now, in absenceColors for the next showYear.
void YearWindow::setAbsenceColors(const AbsenceColors& colors) {
    absenceColors = colors;
    view.absenceColors = colors;
    Img_year->update();
}

// The keys step the year like the buttons, and stop at the same ends.
void YearWindow::Button_year_leftClick() {
    if (view.year > kEarliestYear)
        guarded([this] { showYear(view.year - 1); });
}

void YearWindow::Button_year_rightClick() {
    if (view.year < kLatestYear)
        guarded([this] { showYear(view.year + 1); });
}

// A clock outside the supported range leads to the nearest end: a year after kLatestYear shows
// kLatestYear.
void YearWindow::showTodaysYear() {
    guarded([this] {
        showYear(std::clamp(static_cast<int>(today().year()), kEarliestYear, kLatestYear));
    });
}

void YearWindow::Button_printClick() {
    guarded([this] {
        dialogs.print(this, yearPrintJob(windowTitle(), [this](QPagedPaintDevice& pages) {
                          // Guarded again inside the callback, so that a failure while painting is
                          // met here and not first in dialogs.print. onPaper is called at each
                          // painting and takes the check box as it then stands.
                          guarded([this, &pages] { printYearPage(pages, name, onPaper()); });
                      }));
    });
}

// The suffix is used twice, in the suggested name and as the dialog's own suffix argument. Callers
// take an empty result to mean that nothing is to be saved.
QString YearWindow::askFileName(const QString& caption, const QString& suffix,
                                const QString& filter) {
    const QString chosen = dialogs.saveFileName(
        this, caption, folder.path(), suggestedFileName(name, view.year, suffix), filter, suffix);
    folder.remember(chosen);
    return chosen;
}

void YearWindow::Button_save_pdfClick() {
    const QString path = askFileName(kSavePdfCaption, kPdfSuffix, kPdfFilter);
    // onPaper is called after the dialog has returned, inside the guard, so the file gets the view
    // and the check box as they are at that moment.
    if (!path.isEmpty())
        guarded([this, &path] { saveYearPdf(path, name, onPaper()); });
}

void YearWindow::Button_save_pictureClick() {
    const QString path = askFileName(kSavePictureCaption, kPictureSuffix, kPictureFilter);
    if (!path.isEmpty())
        guarded([this, &path] { saveYearPng(path, name, onPaper()); });
}

// Changes nothing in this window; hours stored as a result come back through setHours.
void YearWindow::Button_hoursClick() {
    Q_EMIT hoursAsked(view.year);
}
