#include "cp1251.h"

#include <array>
#include <optional>

namespace {

// Windows-1251 bytes 0x80 to 0xFF in Unicode; 0 for 0x98, which the code page leaves undefined.
// A table rather than the C library's converter: that one loads a module of its own at its first
// use, which costs a terminal program a good part of its start-up.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<std::uint8_t> cp1251ByteOf(char32_t code) {
    if (code < 0x80)
        return static_cast<std::uint8_t>(code);
    for (std::size_t k = 0; k < kUpperHalf.size(); ++k) {
        if (kUpperHalf[k] != 0 && kUpperHalf[k] == code)
            return static_cast<std::uint8_t>(0x80 + k);
    }
    return std::nullopt;
}

struct Decoded {
    char32_t code;
    std::size_t length;
};

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The character at the start of well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF); nullopt when the bytes there are not one.
std::optional<Decoded> decodeUtf8(std::string_view text) {
    const auto byte = [&text](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(byte(k)))
            return std::nullopt;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return Decoded{code, length};
}

// What is passed over after a character that cannot be encoded: as many bytes as its lead byte
// announces, within the text.
std::size_t skipLength(std::string_view text) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return length < text.size() ? length : text.size();
}

// Unicode's tag characters carry no text of their own; the C library's converter, which the
// store used before, drops them, and so names keep the bytes they had.
bool isTagCharacter(char32_t code) {
    return code >= 0xE0000 && code <= 0xE007F;
}

// Ѐ to Џ, А to Я and Ґ are the Cyrillic capitals of Windows-1251.
char32_t smallLetterOf(char32_t code) {
    if ((code >= U'A' && code <= U'Z') || (code >= 0x0410 && code <= 0x042F))
        return code + 0x20;
    if (code >= 0x0400 && code <= 0x040F)
        return code + 0x50;
    if (code == 0x0490)
        return 0x0491;
    return code;
}

} // namespace

std::vector<std::uint8_t> toCp1251(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        const std::optional<Decoded> character = decodeUtf8(text);
        if (character && isTagCharacter(character->code)) {
            text.remove_prefix(character->length);
            continue;
        }
        const std::optional<std::uint8_t> byte =
            character ? cp1251ByteOf(character->code) : std::nullopt;
        bytes.push_back(byte.value_or('?'));
        text.remove_prefix(byte ? character->length : skipLength(text));
    }
    return bytes;
}

std::string fromCp1251(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        const char32_t code = byte < 0x80 ? byte : kUpperHalf[byte - 0x80u];
        appendUtf8(text, code != 0 || byte == 0 ? code : U'?');
    }
    return text;
}

std::vector<std::uint8_t> encodeCut(std::string_view text, std::size_t maxBytes) {
    std::vector<std::uint8_t> encoded = toCp1251(text);
    if (encoded.size() > maxBytes)
        encoded.resize(maxBytes);
    return encoded;
}

std::string storedForm(std::string_view text, std::size_t maxBytes) {
    return fromCp1251(encodeCut(text, maxBytes));
}

std::string controlsAsSpaces(std::string_view text) {
    // UTF-8 uses these bytes for nothing but the control characters themselves.
    std::string result(text);
    for (char& byte : result)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            byte = ' ';
    return result;
}

std::string lowerCase(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    while (!text.empty()) {
        const std::optional<Decoded> character = decodeUtf8(text);
        const std::size_t length = character ? character->length : 1;
        const char32_t small = character ? smallLetterOf(character->code) : 0;
        if (character && small != character->code)
            appendUtf8(lower, small);
        else
            lower.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lower;
}
