#pragma once

#include <store/colors.h>

// Squared distance of two colours.
inline int colourDistance(TColor a, TColor b) {
    const int red = redOf(a) - redOf(b);
    const int green = greenOf(a) - greenOf(b);
    const int blue = blueOf(a) - blueOf(b);
    return red * red + green * green + blue * blue;
}

// A pixel of smoothed text: nearer to the text's colour than to the cell's.
inline bool isInk(TColor pixel, TColor ink, TColor cell) {
    return colourDistance(pixel, ink) < colourDistance(pixel, cell);
}
