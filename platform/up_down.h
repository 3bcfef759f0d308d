#pragma once

#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QToolButton;

// An up/down spinner of two small arrow buttons, tied to a read-only field that shows its
// position. The position stays within the range; a step past either end does nothing.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    // The field that shows the position, in decimal without thousands separators.
    void setBuddy(QLineEdit* field);
    // Moves to the value (kept in range) without counting as a step.
    void setPosition(int value);
    int position() const { return current; }

    void stepUp() { stepBy(1); }
    void stepDown() { stepBy(-1); }

Q_SIGNALS:
    // After every step that moved the position.
    void stepped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void stepBy(int delta);
    // Up and Down step; false for any other key.
    bool stepByKey(const QKeyEvent& event);
    void showPosition();

    QToolButton* upButton;
    QToolButton* downButton;
    QLineEdit* buddy = nullptr;
    int lowest = 0;
    int highest = 100;
    int current = 0;
};
