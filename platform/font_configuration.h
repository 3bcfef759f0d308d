#pragma once

#include <fontconfig/fontconfig.h>
#include <thread>

// The system's font configuration as FcInit loads it, fonts and rules alike, less one part:
// FcInit also parses every rule file that is available but not in use, for the descriptions
// that only a configuration lister shows, and that is two fifths of its work. Null where the
// system's configuration is incomplete (no file, no cache folder): FcInit and its fallbacks
// decide then. The caller owns the result.
FcConfig* loadSystemFontConfiguration();

// Reads the system's font configuration on a thread of its own. Qt reads it at the first text
// that a window measures, which puts some 35 rule files' parsing (about 4 ms) between a window's
// construction and its first paint; started before QApplication, it runs while the display
// connection is made instead.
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
