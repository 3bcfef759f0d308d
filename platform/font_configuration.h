#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own. Qt reads it at the first text
// that a window measures, which puts 25 million instructions of parsing (about 8 ms) between a
// window's construction and its first paint; started before QApplication, it runs while the
// display connection is made instead.
class FontConfigurationLoader {
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

    // Returns once the configuration is loaded. Call it before the first font is used: a font
    // used earlier would make Qt load a second configuration at the same time.
    void wait();

private:
    std::thread loading;
};
