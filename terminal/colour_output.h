#pragma once

#include <cstddef>
#include <store/colors.h>
#include <string>
#include <string_view>

enum class ColourChoice { Never, Always, Auto };

// Colour as asked; on Auto only when the output is a terminal, NO_COLOR is unset or empty and
// TERM is not "dumb". A null pointer is an unset variable.
bool usesColour(ColourChoice choice, bool toTerminal, const char* noColor, const char* term);

// Black text on a background unless white contrasts more: the pictures' rule, black being the
// colour of text on a mode's colour here.
bool blackTextOn(TColor background);

// How a day's number stands out: reversed for today, underlined for a holiday.
struct DayEmphasis {
    bool today = false;
    bool underlined = false;
};

// Text on the background of a mode's colour in black or white, whichever contrasts more.
std::string onModeColour(std::string_view text, TColor background, DayEmphasis emphasis);
// Text in the terminal's own colours.
std::string inPlainColours(std::string_view text, DayEmphasis emphasis);
// Text underlined in the terminal's own colours, for the legend.
std::string underlined(std::string_view text);
// A block of the given columns in the colour, for the legend.
std::string colourBlock(TColor colour, std::size_t columns);
