#include "page_steps.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

namespace {

// A wheel's notch in eighths of a degree, as Qt reports it.
constexpr int kNotchAngle = 120;

bool withoutModifiers(const QKeyEvent& event) {
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

PageSteps::PageSteps(QWidget& windowToStep, QWidget& pictureToWheel, Steps stepsToTake)
    : QObject(&windowToStep), window(windowToStep), picture(pictureToWheel),
      steps(std::move(stepsToTake)) {
    window.installEventFilter(this);
    picture.installEventFilter(this);
}

// The window sees a key only after the focused control and its parents have let it pass.
bool PageSteps::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window && event->type() == QEvent::KeyPress)
        return stepByKey(*static_cast<QKeyEvent*>(event));
    if (watched == &picture && event->type() == QEvent::Wheel) {
        stepByWheel(*static_cast<QWheelEvent*>(event));
        return true;
    }
    return false;
}

bool PageSteps::stepByKey(const QKeyEvent& event) const {
    if (!withoutModifiers(event))
        return false;
    switch (event.key()) {
    case Qt::Key_PageUp:
        steps.back();
        return true;
    case Qt::Key_PageDown:
        steps.forward();
        return true;
    case Qt::Key_Home:
        steps.home();
        return true;
    default:
        return false;
    }
}

void PageSteps::stepByWheel(const QWheelEvent& event) {
    const int angle = event.angleDelta().y();
    // A turn the other way starts afresh rather than first paying off the other way's rest.
    if ((angle > 0 && pendingAngle < 0) || (angle < 0 && pendingAngle > 0))
        pendingAngle = 0;
    pendingAngle += angle;
    while (pendingAngle >= kNotchAngle) {
        pendingAngle -= kNotchAngle;
        steps.back();
    }
    while (pendingAngle <= -kNotchAngle) {
        pendingAngle += kNotchAngle;
        steps.forward();
    }
}
