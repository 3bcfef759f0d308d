/*
 * Builds the pieces of JSON from which larger output is put together: quoted strings, colours,
 * booleans, a mode's object and lists with one item a line. A text is split into characters by
 * charactersOf, each is escaped on its own as the style asks, and the results are joined between
 * quotes. The functions keep no state and return finished text.
 */
#include "json_text.h"

#include "terminal_text.h"

namespace {

// The value's lowest hexadecimal digits, lower case.
std::string hexDigits(unsigned value, std::size_t digits) {
    std::string text(digits, '0');
    // Filled from the right, four bits a step, so zeros stay in front: 0xA in four digits gives
    // "000a".
    for (std::size_t k = digits; k > 0; --k, value >>= 4)
        text[k - 1] = "0123456789abcdef"[value & 0xF];
    return text;
}

std::string hexEscape(char32_t code) {
    return "\\u" + hexDigits(static_cast<unsigned>(code), 4);
}

std::string escapedCharacter(const Character& character, JsonStyle style) {
    switch (character.code) {
    case U'"':
        return "\\\"";
    case U'\\':
        return "\\\\";
    case U'\n':
        return "\\n";
    case U'\r':
        return "\\r";
    case U'\t':
        return "\\t";
    default:
        break;
    }
    if (character.code < 0x20)
        return hexEscape(character.code);
    // U+FFFD is spelled out instead of copying character.bytes, whatever bytes it came with.
    if (character.code < 0x80 || !style.asciiOnly)
        return character.code == 0xFFFD ? "\uFFFD" : std::string(character.bytes);
    if (character.code < 0x10000)
        return hexEscape(character.code);
    const char32_t above = character.code - 0x10000;
    return hexEscape(0xD800 + (above >> 10)) + hexEscape(0xDC00 + (above & 0x3FF));
}

} // namespace

std::string jsonString(std::string_view text, JsonStyle style) {
    std::string quoted = "\"";
    for (const Character& character : charactersOf(text))
        quoted += escapedCharacter(character, style);
    return quoted + '"';
}

std::string hexColour(TColor colour) {
    return '#' + hexDigits(static_cast<unsigned>(redOf(colour)), 2) +
           hexDigits(static_cast<unsigned>(greenOf(colour)), 2) +
           hexDigits(static_cast<unsigned>(blueOf(colour)), 2);
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

std::string modeJson(int number, const ShownMode& mode, JsonStyle style) {
    return "{\"number\": " + std::to_string(number) +
           ", \"name\": " + jsonString(mode.name, style) + ", \"color\": \"" +
           hexColour(mode.colour) + "\"}";
}

// Items one a line, indented, between the brackets of a top-level member.
std::string itemLines(const std::vector<std::string>& items) {
    if (items.empty())
        return "[]";
    std::string json = "[\n";
    for (std::size_t k = 0; k < items.size(); ++k)
        json += items[k] + (k + 1 < items.size() ? ",\n" : "\n");
    return json + "  ]";
}
