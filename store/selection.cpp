#include "selection.h"

#include <cstdint>

std::size_t restoredPosition(int saved, std::size_t count) {
    const auto narrowed = static_cast<std::uint16_t>(saved);
    return narrowed < count ? narrowed : 0;
}
