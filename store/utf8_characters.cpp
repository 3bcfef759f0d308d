/*
 * Splits UTF-8 text into characters without dropping a byte: the views in the result, joined, give
 * the text again. They point into the caller's text, which must outlive them.
 */
#include "utf8_characters.h"

#include <cstddef>
#include <utility>

namespace {

// The length of the character that a lead byte starts and the code bits that it carries.
std::pair<std::size_t, char32_t> leadOf(unsigned char lead) {
    const auto bits = [lead](unsigned mask) { return static_cast<char32_t>(lead & mask); };
    if (lead < 0x80)
        return {1, bits(0x7F)};
    if (lead < 0xC0)
        return {1, 0xFFFD};
    if (lead < 0xE0)
        return {2, bits(0x1F)};
    if (lead < 0xF0)
        return {3, bits(0x0F)};
    if (lead < 0xF8)
        return {4, bits(0x07)};
    return {1, 0xFFFD};
}

} // namespace

std::vector<Character> charactersOf(std::string_view text) {
    std::vector<Character> characters;
    std::size_t at = 0;
    while (at < text.size()) {
        auto [length, code] = leadOf(static_cast<unsigned char>(text[at]));
        bool whole = at + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = isContinuationByte(text[at + k]);
            // Each continuation byte adds six bits: E2 80 93 goes 0x2, 0x80, 0x2013.
            code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        }
        // Just the lead byte is consumed, so the bytes after it are tried afresh: E2 41 gives
        // U+FFFD, then "A".
        if (!whole) {
            length = 1;
            code = 0xFFFD;
        }
        characters.push_back({code, text.substr(at, length)});
        at += length;
    }
    return characters;
}
