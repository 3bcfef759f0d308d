#pragma once

#include <QString>
#include <stdexcept>

// A failure of the desktop layer, not of the store: a picture or a font that cannot be loaded.
// Shown in the error box like any other failure; what() is a Russian message in UTF-8 that names
// the picture or font.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture whose bytes cannot be read, with the reason.
PlatformError unreadablePicture(const QString& pictureName, const QString& reason);
