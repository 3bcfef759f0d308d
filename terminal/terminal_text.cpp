/*
 * Measures, cleans and lays out UTF-8 text for a terminal, with no state between calls. Widths are
 * counted in characters, never in bytes, so columnsOf stands behind centring, padding and the
 * legend alike. Only printable replaces controls; the layout functions copy what they are given,
 * so a stored name has to pass through printable before it is laid out.
 */
#include "terminal_text.h"

namespace {

// C0 controls, DEL, and C1 controls (U+0080 to U+009F, in UTF-8 0xC2 0x80 to 0xC2 0x9F).
bool isControlAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F)
        return true;
    // A 0xC2 as the last byte has no second byte to look at, so it counts as no control and is
    // copied as it stands.
    return byte == 0xC2 && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

} // namespace

std::size_t columnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (const char byte : text)
        columns += isContinuationByte(byte) ? 0 : 1;
    return columns;
}

std::string printable(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!isControlAt(text, at)) {
            result += text[at];
            continue;
        }
        result += '?';
        // A C1 control is two bytes but gives one '?': "a", 0xC2, 0x9B, "b" becomes "a?b". Without
        // the skip its second byte would stay behind alone.
        if (static_cast<unsigned char>(text[at]) == 0xC2)
            ++at;
    }
    return result;
}

std::string centred(std::string_view text, std::size_t width) {
    const std::size_t columns = columnsOf(text);
    if (columns >= width)
        return std::string(text);
    // Five columns in a width of 10 get 5 / 2 = 2 spaces before and 3 after.
    const std::size_t before = (width - columns) / 2;
    return std::string(before, ' ') + std::string(text) +
           std::string(width - columns - before, ' ');
}

std::string paddedTo(std::string_view text, std::size_t width) {
    const std::size_t columns = columnsOf(text);
    return std::string(text) + std::string(columns < width ? width - columns : 0, ' ');
}

std::string withoutTrailingSpaces(std::string line) {
    const std::size_t end = line.find_last_not_of(' ');
    // A line of spaces alone, or an empty one, finds no last character and becomes empty.
    line.resize(end == std::string::npos ? 0 : end + 1);
    return line;
}

std::vector<std::string> legendLines(const std::vector<LegendItem>& items,
                                     std::size_t sampleColumns, std::size_t width) {
    constexpr std::string_view kGap = "   ";
    std::vector<std::string> lines;
    std::string line;
    std::size_t columns = 0;
    for (const auto& [sample, name] : items) {
        const std::size_t itemColumns = sampleColumns + 1 + columnsOf(name);
        // With samples of 2 columns and names of 4 an item takes 7, so two need 7 + 3 + 7 = 17:
        // width 17 holds both, width 16 breaks. The first item of a line is never broken off, even
        // when wider than the width.
        if (columns > 0 && columns + kGap.size() + itemColumns > width) {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is emptied before the next item
            // is appended.
            line.clear();
            columns = 0;
        }
        if (columns > 0) {
            line += kGap;
            columns += kGap.size();
        }
        line += sample + ' ' + name;
        columns += itemColumns;
    }
    if (columns > 0)
        lines.push_back(std::move(line));
    return lines;
}
