#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <platform/canvas.h>

class QLineEdit;
class QToolButton;

// A pick-only list that tells its window just before the list opens, so that the window can
// still change the items that the user is about to see.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent);
    void showPopup() override;
Q_SIGNALS:
    void droppingDown();
};

// A spinner of two arrow buttons that steps an integer within its range and shows it in a
// buddy field, without thousands separators.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit& buddy, int minimum, int maximum, QWidget* parent);
    int position() const { return value; }
    // Clamped to the range.
    void setPosition(int position);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit& buddyField;
    int lowest;
    int highest;
    int value;
};

// A label that reacts like a web link: it reports clicks, pointer moves over it and the
// pointer leaving it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent);
Q_SIGNALS:
    void clicked();
    void mouseMoved();
    void mouseLeft();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A picture control: shows its image at the top-left corner, drawn at the screen's device pixel
// ratio. Its canvas keeps its state from one drawing to the next.
class PictureBox : public QWidget {
public:
    PictureBox(const QImage& image, QWidget* parent);
    ~PictureBox() override;
    const QImage& picture() const { return image; }
    // Made at the first drawing: a canvas loads the embedded faces, which a picture that is only
    // shown never needs.
    Canvas& canvas();

protected:
    void paintEvent(QPaintEvent* event) override;
    void setPicture(const QImage& picture);

private:
    QImage image;
    std::unique_ptr<Canvas> drawing;
};

// A fixed-size window in the windows' font.
void MakeFixedDialogWindow(QWidget& window, QSize clientSize);
// Shows the window centred on the desktop.
void ShowCentred(QWidget& window);
void SetUnderlined(QWidget& label, bool underlined);
