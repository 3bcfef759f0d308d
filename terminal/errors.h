#pragma once

#include <stdexcept>

// A failure that smena reports in one Russian line with exit status 1: no store, no such
// schedule, a date that does not exist. (The store's own failures come as StoreError.)
class SmenaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options that do not go together or cannot be read: exit status 2, with a hint to --help.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
