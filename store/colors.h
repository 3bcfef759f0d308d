#pragma once

#include <cstdint>

// 32-bit colour values: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

inline constexpr TColor kTextColor = 1586693;        // 5, 54, 24
inline constexpr TColor kBackgroundColor = 12244692; // 212, 214, 186
inline constexpr TColor kFieldColor = 14215660;      // 236, 233, 216

constexpr int RedOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr TColor MakeColor(int r, int g, int b) {
    return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
           (static_cast<TColor>(b & 0xFF) << 16);
}
