#pragma once

#include <cstddef>
#include <store/utf8_characters.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Columns that a UTF-8 text takes on a terminal: one per character. That holds for the
// program's own texts and for every character of Windows-1251, which all stored names come from.
std::size_t columnsOf(std::string_view text);

// The text with every control character replaced by '?', so that a stored name can neither move
// the cursor nor send the terminal an escape sequence.
std::string printable(std::string_view text);

// The text in the middle of the given columns, with spaces before it (one fewer than after it
// when the room is odd); a text as wide or wider is returned as it is.
std::string centred(std::string_view text, std::size_t width);

// The text followed by spaces up to the given columns.
std::string paddedTo(std::string_view text, std::size_t width);

// The line without the spaces at its end.
std::string withoutTrailingSpaces(std::string line);

// A legend's items (a sample of sampleColumns columns, then a blank and its name) side by side,
// parted by three blanks, a new line before an item that would pass the width; no items, no line.
using LegendItem = std::pair<std::string, std::string>;
std::vector<std::string> legendLines(const std::vector<LegendItem>& items,
                                     std::size_t sampleColumns, std::size_t width);
