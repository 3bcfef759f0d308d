#pragma once

#include <store/colors.h>

// Squared distance of two colours.
inline int ColourDistance(TColor a, TColor b) {
    const int red = RedOf(a) - RedOf(b);
    const int green = GreenOf(a) - GreenOf(b);
    const int blue = BlueOf(a) - BlueOf(b);
    return red * red + green * green + blue * blue;
}

// A pixel of smoothed text: nearer to the text's colour than to the cell's.
inline bool IsInk(TColor pixel, TColor ink, TColor cell) {
    return ColourDistance(pixel, ink) < ColourDistance(pixel, cell);
}
