#include "colour_output.h"

#include <cmath>
#include <string>

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kReverse = "\x1b[7m";

// A channel of 0 to 255 as linear light, by the sRGB transfer function.
double linearChannel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(TColor colour) {
    return 0.2126 * linearChannel(redOf(colour)) + 0.7152 * linearChannel(greenOf(colour)) +
           0.0722 * linearChannel(blueOf(colour));
}

std::string rgbOf(TColor colour) {
    return std::to_string(redOf(colour)) + ';' + std::to_string(greenOf(colour)) + ';' +
           std::to_string(blueOf(colour));
}

std::string backgroundSequence(TColor background, bool today) {
    const std::string text = blackTextOn(background) ? "0;0;0" : "255;255;255";
    return std::string("\x1b[") + (today ? "7;" : "") + "38;2;" + text + ";48;2;" +
           rgbOf(background) + 'm';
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
    const double luminance = relativeLuminance(background);
    const double contrastWithBlack = (luminance + 0.05) / 0.05;
    const double contrastWithWhite = 1.05 / (luminance + 0.05);
    return contrastWithBlack >= contrastWithWhite;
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
