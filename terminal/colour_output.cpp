/*
 * Wraps text in ANSI escape sequences: attributes first, then 24-bit text and background colours,
 * then the text and a reset, so that no styling runs on into what follows. The functions keep no
 * state and none of the wrappers asks whether colour is wanted; usesColour decides that from
 * values its caller has read.
 */
#include "colour_output.h"

#include <string>

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kReverse = "7;";
constexpr std::string_view kUnderline = "4;";

std::string rgbOf(TColor colour) {
    return std::to_string(redOf(colour)) + ';' + std::to_string(greenOf(colour)) + ';' +
           std::to_string(blueOf(colour));
}

// The attributes each with its ';', in the order reverse, underline.
std::string attributesOf(DayEmphasis emphasis) {
    return std::string(emphasis.today ? kReverse : "") +
           std::string(emphasis.underlined ? kUnderline : "");
}

std::string backgroundSequence(TColor background, DayEmphasis emphasis) {
    // Each attribute brings its own ';', so "38;2" for the text and "48;2" for the background can
    // follow it directly.
    return "\x1b[" + attributesOf(emphasis) + "38;2;" +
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
    // The null test comes first because a string_view made from a null pointer would read through
    // it.
    const bool dumbTerminal = term != nullptr && std::string_view(term) == "dumb";
    return toTerminal && !noColourAsked && !dumbTerminal;
}

bool blackTextOn(TColor background) {
    return readableTextColor(background, kBlack) == kBlack;
}

std::string onModeColour(std::string_view text, TColor background, DayEmphasis emphasis) {
    return backgroundSequence(background, emphasis) + std::string(text) + std::string(kReset);
}

std::string inPlainColours(std::string_view text, DayEmphasis emphasis) {
    std::string attributes = attributesOf(emphasis);
    if (attributes.empty())
        return std::string(text);
    // The last ';' turns into the 'm' that ends the sequence: "7;4;" becomes "7;4m". The empty
    // case has returned already, as back() needs a character.
    attributes.back() = 'm';
    return "\x1b[" + attributes + std::string(text) + std::string(kReset);
}

std::string underlined(std::string_view text) {
    return inPlainColours(text, {.underlined = true});
}

std::string colourBlock(TColor colour, std::size_t columns) {
    return "\x1b[48;2;" + rgbOf(colour) + 'm' + std::string(columns, ' ') + std::string(kReset);
}
