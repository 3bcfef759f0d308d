#include "colour_output.h"

#include <string>

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kReverse = "\x1b[7m";

std::string rgbOf(TColor colour) {
    return std::to_string(redOf(colour)) + ';' + std::to_string(greenOf(colour)) + ';' +
           std::to_string(blueOf(colour));
}

std::string backgroundSequence(TColor background, bool today) {
    return std::string("\x1b[") + (today ? "7;" : "") + "38;2;" +
           rgbOf(blackTextOn(background) ? kBlack : kWhite) + ";48;2;" + rgbOf(background) + 'm';
}

} // namespace

bool usesColour(ColourChoice choice, bool toTerminal, const char* noColor, const char* term) {
    switch (choice) {
    case ColourChoice::Never:
        return false;
    case ColourChoice::Always:
        return true;
    case ColourChoice::Auto:
        break;
    }
    const bool noColourAsked = noColor != nullptr && *noColor != '\0';
    const bool dumbTerminal = term != nullptr && std::string_view(term) == "dumb";
    return toTerminal && !noColourAsked && !dumbTerminal;
}

bool blackTextOn(TColor background) {
    return readableTextColor(background, kBlack) == kBlack;
}

std::string onModeColour(std::string_view text, TColor background, bool today) {
    return backgroundSequence(background, today) + std::string(text) + std::string(kReset);
}

std::string inPlainColours(std::string_view text, bool today) {
    if (!today)
        return std::string(text);
    return std::string(kReverse) + std::string(text) + std::string(kReset);
}

std::string colourBlock(TColor colour, std::size_t columns) {
    return "\x1b[48;2;" + rgbOf(colour) + 'm' + std::string(columns, ' ') + std::string(kReset);
}
