#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// 32-bit colour values as the records store them: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

constexpr int redOf(TColor color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int greenOf(TColor color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int blueOf(TColor color) {
    return static_cast<int>((color >> 16) & 0xFF);
}
constexpr TColor makeColor(int red, int green, int blue) {
    return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
           (static_cast<TColor>(blue & 0xFF) << 16);
}

inline constexpr TColor kWhite = makeColor(255, 255, 255);
inline constexpr TColor kBlack = makeColor(0, 0, 0);

// WCAG 2 relative luminance: 0 for black to 1 for white.
inline double relativeLuminance(TColor color) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(redOf(color)) + 0.7152 * linear(greenOf(color)) +
           0.0722 * linear(blueOf(color));
}

// WCAG 2 contrast ratio, from 1 (the same luminance) to 21 (black on white).
inline double contrastRatio(TColor a, TColor b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour of text on a cell: the view's font colour, or white where white contrasts more. A
// tie keeps the font colour, so that light cells look as they always did.
inline TColor readableTextColor(TColor cell, TColor font) {
    return contrastRatio(cell, kWhite) > contrastRatio(cell, font) ? kWhite : font;
}
