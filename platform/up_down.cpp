/*
 * Keeps one number within a range and shows it in a line edit. Arrow buttons and the Up and Down
 * keys, pressed here or in the field, meet in stepBy, which emits stepped when the number changes.
 * setRange and setPosition clamp and show the number without that signal.
 */
#include "up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {
QToolButton* makeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // The arrows never take the focus, so a click leaves it in place for the arrow keys.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    return button;
}
} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), upButton(makeArrow(Qt::UpArrow, this)),
      downButton(makeArrow(Qt::DownArrow, this)) {
    setFocusPolicy(Qt::StrongFocus);
    connect(upButton, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(downButton, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setRange(int minimum, int maximum) {
    lowest = minimum;
    highest = maximum;
    // Brings the position into the new limits: 50 becomes 12 under 1 to 12. std::clamp needs a
    // minimum not above the maximum.
    setPosition(current);
}

void UpDown::setBuddy(QLineEdit* field) {
    buddy = field;
    buddy->installEventFilter(this);
    showPosition();
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys in the field step the spinner, as they do on the spinner itself.
    if (watched == buddy && event->type() == QEvent::KeyPress &&
        stepByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool UpDown::stepByKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Up:
        stepUp();
        return true;
    case Qt::Key_Down:
        stepDown();
        return true;
    default:
        return false;
    }
}

void UpDown::setPosition(int value) {
    current = std::clamp(value, lowest, highest);
    showPosition();
}

void UpDown::stepBy(int delta) {
    const int next = std::clamp(current + delta, lowest, highest);
    if (next == current)
        return;
    // Stored before the signal, so that a slot calling position() reads the new value.
    current = next;
    showPosition();
    Q_EMIT stepped();
}

void UpDown::showPosition() {
    if (buddy)
        buddy->setText(QString::number(current));
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    if (!stepByKey(*event))
        QWidget::keyPressEvent(event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    // An odd height gives the lower arrow the spare pixel: 23 splits into 11 and 12.
    const int upperHeight = height() / 2;
    upButton->setGeometry(0, 0, width(), upperHeight);
    downButton->setGeometry(0, upperHeight, width(), height() - upperHeight);
    QWidget::resizeEvent(event);
}
