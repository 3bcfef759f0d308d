/*
 * Lets the user split one rota into several brigades, each with a name and a shift in days. The
 * count and the step feed evenBrigades, whose result showLines turns into one line of fields a
 * brigade; after that the fields themselves hold the answer, and chosen reads it from them. The
 * vectors names and shifts and the layout lines run in parallel, entry n of each belonging to the
 * same brigade, so they must grow and shrink together. Each change of the lines ends in
 * fitLineArea and checkNames.
 */
#include "brigades_dialog.h"

#include "dialog_buttons.h"
#include "window_look.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Бригады");
const QString kNote = QStringLiteral("Из расписания «%1» будут созданы расписания бригад с теми же "
                                     "режимами и часами, каждое со своим сдвигом графика. "
                                     "Изменённые дни не переносятся.");
const QString kCount = QStringLiteral("Бригад:");
const QString kStep = QStringLiteral("Каждая следующая позже на, дней:");
const QString kBrigadeName = QStringLiteral("Бригада %1");
const QString kDaysLater = QStringLiteral("позже на, дней:");
const QString kNoName = QStringLiteral("Дайте название каждой бригаде.");

// A rota is moved by days, not years.
constexpr int kLongestShift = 366;
constexpr int kNameLength = 100;
constexpr int kNoteWidth = 360;
// More brigades scroll, so that OK stays on the screen with a line for every free slot.
constexpr int kLinesInView = 8;

QSpinBox* makeDaysField(QWidget* parent, const QString& name, int value) {
    auto* field = named(new QSpinBox(parent), name);
    // The range goes first: a spin box starts with 0 to 99 and would cut a value outside that.
    field->setRange(-kLongestShift, kLongestShift);
    field->setValue(value);
    paintAsField(*field);
    return field;
}

// A line's layout with the fields and the label on it.
void removeLine(QLayoutItem& line) {
    // takeAt hands over the item, so both it and its widget are deleted here. The caller must also
    // drop its pointers to the fields, as showLines does.
    while (QLayoutItem* part = line.layout()->takeAt(0)) {
        delete part->widget();
        delete part;
    }
    delete &line;
}

} // namespace

// Brigade n, counted from 0, starts n steps later: 4 brigades with a step of 4 get 0, 4, 8 and 12.
// The clamp keeps the shifts within what the fields accept: with a step of 100 the fifth gets 366,
// not 400. A negative step moves them earlier.
std::vector<BrigadeChoice> evenBrigades(int count, int stepDays) {
    std::vector<BrigadeChoice> brigades;
    for (int n = 0; n < count; ++n)
        brigades.push_back(
            {kBrigadeName.arg(n + 1), std::clamp(n * stepDays, -kLongestShift, kLongestShift)});
    return brigades;
}

int evenStep(int cycleLength, int count) {
    // Spreads the brigades over the cycle: 16 days among 4 give 4. A cycle shorter than the count
    // would give 0 and put all brigades on the same days, hence at least 1; the inner max keeps a
    // count of 0 from dividing.
    return std::max(1, cycleLength / std::max(1, count));
}

BrigadesDialog::BrigadesDialog(QWidget* parent, const BrigadesRequest& request)
    : QDialog(parent), Label_note(named(new QLabel(kNote.arg(request.rotaName), this),
                                        QStringLiteral("Label_note"))),
      SpinBox_count(named(new QSpinBox(this), QStringLiteral("SpinBox_count"))),
      SpinBox_step(makeDaysField(this, QStringLiteral("SpinBox_step"), 1)),
      ScrollArea_lines(named(new QScrollArea(this), QStringLiteral("ScrollArea_lines"))),
      lines(new QVBoxLayout(new QWidget)),
      Label_problem(named(new QLabel(this), QStringLiteral("Label_problem"))),
      Button_ok(named(new QPushButton(kOkButtonText, this), QStringLiteral("Button_ok"))),
      Button_cancel(
          named(new QPushButton(kCancelButtonText, this), QStringLiteral("Button_cancel"))),
      cycleLength(request.cycleLength) {
    setWindowTitle(kTitle);
    setFont(windowFont());
    paintAsWindow(*this);
    Label_note->setWordWrap(true);
    Label_note->setMinimumWidth(kNoteWidth);
    // Room for the problem whether it shows or not, so that the window keeps its size.
    Label_problem->setMinimumHeight(Label_problem->fontMetrics().lineSpacing() + 1);
    // At least 2 even with fewer free slots, so that the range is not empty. With 3 free slots the
    // count starts at 3, with 10 at 4.
    const int most = std::max(2, request.freeSlots);
    SpinBox_count->setRange(2, most);
    SpinBox_count->setValue(std::min(4, most));
    paintAsField(*SpinBox_count);
    SpinBox_step->setValue(evenStep(cycleLength, SpinBox_count->value()));
    lines->setContentsMargins(0, 0, 0, 0);
    // The box was made without a parent; from here the scroll area owns it.
    ScrollArea_lines->setWidget(lines->parentWidget());
    ScrollArea_lines->setWidgetResizable(true);
    ScrollArea_lines->setFrameShape(QFrame::NoFrame);
    ScrollArea_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* fields = new QFormLayout;
    fields->addRow(kCount, SpinBox_count);
    fields->addRow(kStep, SpinBox_step);
    auto* layout = new QVBoxLayout(this);
    // The window follows its contents' size, so it grows and shrinks with the line area.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label_note);
    layout->addLayout(fields);
    layout->addWidget(ScrollArea_lines);
    layout->addWidget(Label_problem);
    layout->addLayout(okCancelRow(*this, *Button_ok, *Button_cancel));

    // Connected after the starting values are set, so that the lines are built once, by the call
    // below.
    connect(SpinBox_count, &QSpinBox::valueChanged, this, &BrigadesDialog::countChanged);
    connect(SpinBox_step, &QSpinBox::valueChanged, this, &BrigadesDialog::stepChanged);
    stepChanged();
    SpinBox_count->setFocus();
}

std::vector<BrigadeChoice> BrigadesDialog::chosen() const {
    std::vector<BrigadeChoice> brigades;
    // Names are trimmed here as in checkNames, so a name that passed the check is not empty here.
    for (std::size_t n = 0; n < names.size(); ++n)
        brigades.push_back({names[n]->text().trimmed(), shifts[n]->value()});
    return brigades;
}

void BrigadesDialog::countChanged() {
    // Without the blocker a new step would build the lines through its signal and then again
    // below. The direct call stays necessary, since a step that comes out the same sends no
    // signal.
    const QSignalBlocker quiet(SpinBox_step);
    SpinBox_step->setValue(evenStep(cycleLength, SpinBox_count->value()));
    stepChanged();
}

void BrigadesDialog::stepChanged() {
    // Sets every shift anew, including those changed by hand.
    showLines(evenBrigades(SpinBox_count->value(), SpinBox_step->value()));
}

void BrigadesDialog::showLines(const std::vector<BrigadeChoice>& brigades) {
    // Lines go from the bottom, so the brigades that stay keep their fields and the names typed in
    // them.
    while (names.size() > brigades.size()) {
        removeLine(*lines->takeAt(lines->count() - 1));
        names.pop_back();
        shifts.pop_back();
    }
    // Only the missing lines are made: going from 4 to 6 adds the fifth and sixth and leaves the
    // first four names as they are.
    for (std::size_t n = names.size(); n < brigades.size(); ++n) {
        const QString number = QString::number(n + 1);
        auto* name =
            named(new QLineEdit(brigades[n].name, this), QStringLiteral("LineEdit_name") + number);
        name->setMaxLength(kNameLength);
        paintAsField(*name);
        connect(name, &QLineEdit::textChanged, this, &BrigadesDialog::checkNames);
        auto* line = new QHBoxLayout;
        line->addWidget(name, 1);
        auto* label = new QLabel(kDaysLater, this);
        line->addWidget(label);
        // The 0 is a start only; the loop over all lines below sets the real shift.
        auto* days = makeDaysField(this, QStringLiteral("SpinBox_shift") + number, 0);
        line->addWidget(days);
        lines->addLayout(line);
        // Shown now, not at the next event, so that the line area is measured with them.
        for (QWidget* part : {static_cast<QWidget*>(name), static_cast<QWidget*>(label),
                              static_cast<QWidget*>(days)})
            part->show();
        names.push_back(name);
        shifts.push_back(days);
    }
    for (std::size_t n = 0; n < brigades.size(); ++n)
        shifts[n]->setValue(brigades[n].shiftDays);
    fitLineArea();
    checkNames();
}

// Sizes the scroll area to its lines, at most kLinesInView of them: 4 lines of 24 pixels with a
// spacing of 6 need 4 * 24 + 3 * 6 = 114. It needs at least one line to measure, which the count's
// minimum of 2 ensures.
void BrigadesDialog::fitLineArea() {
    QWidget& box = *lines->parentWidget();
    box.adjustSize();
    const int count = static_cast<int>(names.size());
    const int shown = std::min(count, kLinesInView);
    const int lineHeight = lines->itemAt(0)->sizeHint().height();
    ScrollArea_lines->setFixedHeight(shown * lineHeight + (shown - 1) * lines->spacing());
    // From the ninth line on the scroll bar shows, and its width is added so that it does not
    // cover the fields.
    const int barWidth =
        count > shown ? ScrollArea_lines->verticalScrollBar()->sizeHint().width() : 0;
    ScrollArea_lines->setMinimumWidth(box.width() + barWidth);
}

void BrigadesDialog::checkNames() {
    // A name of spaces alone counts as missing. OK stays disabled until each brigade has a name.
    const bool allNamed = std::ranges::none_of(
        names, [](const QLineEdit* name) { return name->text().trimmed().isEmpty(); });
    Label_problem->setText(allNamed ? QString() : kNoName);
    Button_ok->setEnabled(allNamed);
}
