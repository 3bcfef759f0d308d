#pragma once

#include <stdexcept>

// A calendar or transfer file outside the store that cannot be written or read. Shown in the
// error box like any other failure; what() is a Russian message in UTF-8 that names the file.
class ExportImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
