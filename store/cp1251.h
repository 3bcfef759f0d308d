#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Names are UTF-8 in memory and Windows-1251 bytes in the files. A character that Windows-1251
// lacks, or a sequence that is not UTF-8, becomes one '?'; so does a byte that Windows-1251
// leaves undefined.
std::vector<std::uint8_t> toCp1251(std::string_view text);
std::string fromCp1251(std::span<const std::uint8_t> bytes);

// The text encoded and cut to at most maxBytes bytes.
std::vector<std::uint8_t> encodeCut(std::string_view text, std::size_t maxBytes);
// What will be stored, back as UTF-8: the text after encoding and cutting.
std::string storedForm(std::string_view text, std::size_t maxBytes);

// A name with every control character (below 0x20, and 0x7F) made a space: a line break or a NUL
// byte in a stored name would break the lists and the files that show it.
std::string controlsAsSpaces(std::string_view text);

// The capitals that Windows-1251 has (Latin and Cyrillic) in small letters, every other character
// and any byte that is not UTF-8 as it is: names compared without regard to case.
std::string lowerCase(std::string_view text);
