/*
 * Small widgets and window helpers shared by the viewer's windows. The widgets turn Qt's input
 * events into signals or a new value, and the list, the spinner and the link pass what they don't
 * use up on to their base class. The spinner's arrows and keys both go through one setter, which
 * keeps its number and the buddy field in step. The picture box paints an image that a canvas,
 * made on demand, draws into.
 */
#include "controls.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <platform/window_look.h>

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {}

void DropDownList::showPopup() {
    // Sent first, so that directly connected handlers have changed the items before the base class
    // opens the list.
    Q_EMIT droppingDown();
    QComboBox::showPopup();
}

// The buddy is held by reference and must outlive the spinner's use of it; minimum must not exceed
// maximum, which std::clamp requires.
UpDown::UpDown(QLineEdit& buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddyField(buddy), lowest(minimum), highest(maximum), value(minimum) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto arrow : {Qt::UpArrow, Qt::DownArrow}) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        // A click on an arrow leaves the keyboard focus where it was; the spinner itself is
        // reached with Tab.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        const int step = arrow == Qt::UpArrow ? 1 : -1;
        connect(button, &QToolButton::clicked, this, [this, step] { setPosition(value + step); });
        layout->addWidget(button);
    }
    setFocusPolicy(Qt::TabFocus);
    buddyField.setText(QString::number(value));
}

// Steps may overshoot, since the range is applied here: with 1 to 12, a step up from 12 asks for
// 13 and stays at 12.
void UpDown::setPosition(int position) {
    value = std::clamp(position, lowest, highest);
    buddyField.setText(QString::number(value));
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up)
        setPosition(value + 1);
    else if (event->key() == Qt::Key_Down)
        setPosition(value - 1);
    else
        QWidget::keyPressEvent(event);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(navy);
    SetUnderlined(*this, true);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The widget pressed also gets the release, wherever the pointer is by then, so dragging off
    // the link before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMoved();
    QLabel::mouseMoveEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    Q_EMIT mouseLeft();
    QLabel::leaveEvent(event);
}

PictureBox::PictureBox(const QImage& initial, QWidget* parent) : QWidget(parent), image(initial) {}

PictureBox::~PictureBox() = default;

Canvas& PictureBox::canvas() {
    if (!drawing) {
        drawing = std::make_unique<Canvas>(image);
        // Set here too, because the first drawing may come before any paint event.
        drawing->setDevicePixelRatio(devicePixelRatioF());
    }
    return *drawing;
}

void PictureBox::setPicture(const QImage& picture) {
    image = picture;
    update();
}

// On a screen of another ratio the picture is drawn anew for it; a picture that was never drawn
// on (a slide) is scaled smoothly.
void PictureBox::paintEvent(QPaintEvent*) {
    if (drawing)
        drawing->setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, image);
}

void MakeFixedDialogWindow(QWidget& window, QSize clientSize) {
    MakeFixedWindow(window, clientSize);
    window.setFont(WindowFont());
}

void ShowCentred(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred within the available area, which leaves out taskbars; without a primary screen
        // the window is shown where it is.
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
}

void SetUnderlined(QWidget& label, bool underlined) {
    QFont font = label.font();
    font.setUnderline(underlined);
    label.setFont(font);
}
