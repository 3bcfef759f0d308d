#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWheelEvent;
class QWidget;

// Steps a window's pages without the mouse's buttons: Page Up and Page Down go back and forth,
// Home goes back to today's page, and each notch of the wheel over the picture is one step, up
// going back. The keys reach it only when the focused control leaves them, so an open or
// focused list or field keeps its own keys.
class PageSteps : public QObject {
public:
    struct Steps {
        std::function<void()> back;
        std::function<void()> forward;
        std::function<void()> home;
    };

    PageSteps(QWidget& window, QWidget& picture, Steps steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool stepByKey(const QKeyEvent& event) const;
    void stepByWheel(const QWheelEvent& event);

    QWidget& window;
    QWidget& picture;
    Steps steps;
    // What a touchpad scrolled short of a notch, kept for its next scroll the same way.
    int pendingAngle = 0;
};
