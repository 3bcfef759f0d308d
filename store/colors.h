#pragma once

#include <cstdint>

// 32-bit colour values as the records store them: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

inline constexpr TColor kTextColor = 1586693;        // 5, 54, 24
inline constexpr TColor kBackgroundColor = 12244692; // 212, 214, 186
inline constexpr TColor kFieldColor = 14215660;      // 236, 233, 216

constexpr int RedOf(TColor color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int GreenOf(TColor color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int BlueOf(TColor color) {
    return static_cast<int>((color >> 16) & 0xFF);
}
constexpr TColor MakeColor(int red, int green, int blue) {
    return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
           (static_cast<TColor>(blue & 0xFF) << 16);
}
