#pragma once

#include <thread>

// Loads on a thread of its own, while QApplication connects to the display, what Qt would
// otherwise load on the main thread before the first window appears:
// - the system's font configuration (some 35 rule files' parsing, about 4 ms), read at the first
//   text that a window measures;
// - the X library's description of the locale (its alias file, 1–2 ms), read when the X11
//   platform names its first window;
// - the connection to the session bus (1–2 ms), for which Qt's accessibility waits when the first
//   control is made.
class StartupLoader {
public:
    StartupLoader();
    ~StartupLoader();
    StartupLoader(const StartupLoader&) = delete;
    StartupLoader& operator=(const StartupLoader&) = delete;

    // Returns once all is loaded. Call it before the first font is used: a font used earlier
    // would make Qt load a second configuration at the same time.
    void wait();

private:
    std::thread loading;
};
