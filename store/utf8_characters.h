#pragma once

#include <string_view>
#include <vector>

// One character of a UTF-8 text: its code and its bytes.
struct Character {
    char32_t code = 0;
    std::string_view bytes;
};

// The characters of a UTF-8 text; a byte that starts no whole character stands alone as U+FFFD.
std::vector<Character> charactersOf(std::string_view text);

constexpr bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
