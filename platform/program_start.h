#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Dialogs;

// The windows of a program, made once the application runs. The first one added is shown at
// start, and the program ends when it closes, also while it is hidden; the others stay hidden
// until the program shows them.
class ProgramWindows {
public:
    template <typename Window, typename... Arguments> Window& add(Arguments&&... arguments) {
        auto window = std::make_unique<Window>(std::forward<Arguments>(arguments)...);
        Window& added = *window;
        windows.push_back(std::move(window));
        return added;
    }

    QWidget& first() const { return *windows.front(); }

private:
    std::vector<std::unique_ptr<QWidget>> windows;
};

using MakeProgramWindows = std::function<void(ProgramWindows& windows, Dialogs& dialogs)>;

// Ends the program when the window closes, also while it is hidden: the programs' windows never
// refuse to close.
void endProgramWithWindow(QWidget& window);

// Points TZ at the system's zone file when it is unset: the C library then reads the zone once
// instead of looking at /etc/localtime again at every local-time conversion, and the toolkit
// makes one at every repaint of a group box (the key of its frame picture). A TZ that is set,
// even empty, stays as it is.
void readTimeZoneOnce();

// Runs a program: Russian standard dialogs, message boxes captioned with the title, the windows
// that makeWindows adds over the real dialogs, and the program's icon once the first window has
// painted. Windows that are not seen at once may be added after that painting (afterFirstPaint).
// With SMENOGRAD_STARTUP_PROBE set the program quits once its first window has painted.
int runWindowProgram(int argc, char* argv[], const QString& title,
                     const MakeProgramWindows& makeWindows);
