#pragma once

#include <QColorDialog>
#include <algorithm>
#include <platform/palette.h>
#include <platform/qt_color.h>
#include <store/colors.h>
#include <vector>

// Every colour a user picks without mixing one: the colour dialog's basic colours and the custom
// ones it starts with, the editor's first colour (black) and the programs' own three.
inline std::vector<TColor> paletteColours() {
    constexpr int kBasicColours = 6 * 8; // the dialog's grid
    std::vector<TColor> colours;
    for (int i = 0; i < kBasicColours; ++i)
        colours.push_back(fromQColor(QColorDialog::standardColor(i)));
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colours.push_back(fromQColor(QColorDialog::customColor(i)));
    colours.insert(colours.end(), {kBlack, kTextColor, kBackgroundColor, kFieldColor});
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}
