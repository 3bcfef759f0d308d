#pragma once

#include <stdexcept>

// A failure of the desktop layer, not of the store: a picture or a font that cannot be loaded.
// Shown in the error box like any other failure; what() is a Russian message in UTF-8 that names
// the picture or font.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
