/*
 * Checks a saved list position against the current list size.
 */
#include "selection.h"

// An empty list also gives 0, which is then no valid index.
std::size_t restoredPosition(int saved, std::size_t count) {
    return saved >= 0 && static_cast<std::size_t>(saved) < count ? static_cast<std::size_t>(saved)
                                                                 : 0;
}
