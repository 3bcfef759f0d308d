#pragma once

#include <stdexcept>

// A failure of the store: a file that cannot be opened, a damaged record, a settings value of the
// wrong kind, a date that does not exist. Caught once at the event boundary and shown in the
// error box; what() is a Russian message in UTF-8 that names the file or value.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
