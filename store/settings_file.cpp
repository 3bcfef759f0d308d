/*
 * Finds and sets one value in INI text held in memory, with no file access and no state kept
 * between calls. Reading goes from nextLine through scan, which tags each logical line with its
 * section, to lastKeyLine and then valueOf, which undoes quotes and escapes and decides the kind.
 * Writing runs the same scan, splices the new bytes in at the offsets it gave, and reads the
 * result back through findSetting, so a text that would not yield the wanted value ends as
 * nullopt. Offsets refer to the caller's text, which must stay unchanged while they are in use.
 */
#include "settings_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters at which nextLine has something to decide; it passes over the rest. Its last two
// branches take ';' for granted, so a character added here needs a branch of its own there.
bool isLineSpecial(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Also drops vertical tab and form feed, which nextLine leaves in a line. The result is a view
// into the caller's text.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return isLineSpace(c) || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, whatever the locale. Given both ends, std::equal finds texts of
// different length unequal.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Three bytes hold any 16-bit unit. U+0434 takes the middle branch: 0x434 >> 6 is 0x10 and gives
// 0xD0, the low six bits 0x34 give 0xB4.
void appendUtf8(std::string& text, char16_t unit) {
    if (unit < 0x80) {
        text += static_cast<char>(unit);
    } else if (unit < 0x800) {
        text += static_cast<char>(0xC0 | (unit >> 6));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (unit >> 12));
        text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One logical line: [start, end), and the first '=' outside quotes.
struct Line {
    // Offsets count from the start of the whole text, a byte order mark included, so placedSetting
    // can splice at them directly.
    std::size_t start = 0;
    std::size_t end = 0;
    // Stays kNone in a line without one; isKeyLine turns such lines away, and rawValue relies on
    // that.
    std::size_t equals = kNone;
};

// The settings class's own line reader. A line ends at a line break or a ';' outside quotes; a
// backslash takes the next character, a line break too, into the line; a line that starts with
// ';' is a comment and is skipped with the blanks after it.
bool nextLine(std::string_view data, std::size_t& position, Line& line) {
    line = Line{};
    std::size_t start = position;
    while (start < data.size() && isLineSpace(data[start]))
        ++start;
    std::size_t i = start;
    bool inQuotes = false;
    // In "a=1;note\nb=2" the first call gives [0, 3) with equals at 1 and leaves position on the
    // ';'. The second call skips the comment up to offset 9 and gives [9, 12) with equals at 10.
    while (i < data.size()) {
        const char c = data[i++];
        if (!isLineSpecial(c))
            continue;
        if (c == '=') {
            if (!inQuotes && line.equals == kNone)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                // The break stays unread; the next call skips it among the leading blanks.
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char escaped = data[i++];
                // A two-character break after the backslash is taken whole, or its second half
                // would end the line.
                if (i < data.size() &&
                    ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) { // ';' opening a comment line
            while (i < data.size() && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < data.size() && isLineSpace(data[i]))
                ++i;
            // The line now begins after the comment, so the same call goes on to the next setting.
            start = i;
        } else if (!inQuotes) { // ';' ending the line
            // The next call finds this ';' at its own start and so treats the rest as a comment.
            --i;
            break;
        }
    }
    position = i;
    line.start = start;
    line.end = i;
    // False only when the text is used up: past the first character of a line, i is always beyond
    // start.
    return i > start;
}

// A section or key name: "%XX" and "%UXXXX" are characters, a backslash is a '/'.
std::string unescapedName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\') {
            name += '/';
            ++i;
            continue;
        }
        // "%U0434" takes four digits from i + 2; "%41" takes two from i + 1 and gives 'A'.
        const std::size_t digits = i + 1 < text.size() && text[i + 1] == 'U' ? 4 : 2;
        const std::size_t first = digits == 4 ? i + 2 : i + 1;
        bool escape = text[i] == '%' && i + 1 < text.size() && first + digits <= text.size();
        char16_t unit = 0;
        for (std::size_t k = 0; escape && k < digits; ++k) {
            const int digit = hexDigit(text[first + k]);
            escape = digit >= 0;
            unit = static_cast<char16_t>(unit * 16 + (digit < 0 ? 0 : digit));
        }
        // A '%' without its full count of hexadecimal digits stays an ordinary character, and the
        // scan resumes right after it.
        if (!escape) {
            name += text[i++];
            continue;
        }
        appendUtf8(name, unit);
        i = first + digits;
    }
    return name;
}

// The header must start with '['. "[General]" in any case gives the empty name, the same section
// as keys before the first header; a section really called "General" is spelled "[%General]" and
// loses only the '%'. A missing ']' takes the rest of the line as the name.
std::string sectionOf(std::string_view header) {
    const std::size_t close = header.find(']');
    const std::string_view inner =
        trimmed(close == kNone ? header.substr(1) : header.substr(1, close - 1));
    if (equalsIgnoringCase(inner, "general"))
        return {};
    if (equalsIgnoringCase(inner, "%general"))
        return std::string(inner.substr(1));
    return unescapedName(inner);
}

struct Entry {
    std::string section; // empty before the first header
    bool header = false;
    Line line;
};

// Entries come in file order, headers among them, each with the section in force at that line.
// placedSetting depends on this order to find where a block ends.
std::vector<Entry> scan(std::string_view data) {
    std::vector<Entry> entries;
    std::size_t position = data.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    std::string section;
    Line line;
    while (nextLine(data, position, line)) {
        const bool header = data[line.start] == '[';
        if (header)
            section = sectionOf(data.substr(line.start, line.end - line.start));
        entries.push_back({section, header, line});
    }
    return entries;
}

bool isKeyLine(std::string_view data, const Entry& entry, std::string_view section,
               std::string_view key) {
    return !entry.header && entry.line.equals != kNone && entry.section == section &&
           unescapedName(
               trimmed(data.substr(entry.line.start, entry.line.equals - entry.line.start))) == key;
}

// The last line of the key in the section, or nothing.
const Entry* lastKeyLine(std::string_view data, const std::vector<Entry>& entries,
                         std::string_view section, std::string_view key) {
    // Searching backwards makes the last of several equal keys win. The pointer leads into entries
    // and holds only while that vector is alive and unchanged.
    const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& entry) {
        return isKeyLine(data, entry, section, key);
    });
    return found == entries.rend() ? nullptr : &*found;
}

struct UnescapedValue {
    bool list = false;
    std::string text;
};

// The limit protects what an escape produced: in "a\t  " the tab lies below it and stays, while
// the two plain blanks go.
void chopBlanks(std::string& text, std::size_t limit) {
    while (text.size() > limit && isBlank(text.back()))
        text.pop_back();
}

// The settings class's reading of a value: quotes keep blanks, backslash escapes as in C
// ("\x" and octal ones of any length), a ',' outside quotes makes a list, and blanks around the
// value go.
UnescapedValue unescapedValue(std::string_view raw) {
    static constexpr std::string_view kEscaped = "abfnrtv\"?'\\";
    static constexpr std::string_view kMeaning = "\a\b\f\n\r\t\v\"?'\\";
    UnescapedValue value;
    bool inQuotes = false;
    bool quoted = false;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < raw.size() && isBlank(raw[i]))
            ++i;
    };
    skipBlanks();
    // Length of the text up to which blanks must be kept; it moves forward after each escape and
    // closing quote, and returns to 0 for a new list item.
    std::size_t chopLimit = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size())
                return value; // as the settings class does: the blanks before it stay
            const char code = raw[i++];
            // An escape that fits none of these branches adds nothing: both the backslash and its
            // letter drop out.
            if (const std::size_t known = kEscaped.find(code); known != kNone) {
                value.text += kMeaning[known];
            } else if (code == 'x' && i < raw.size() && hexDigit(raw[i]) >= 0) {
                char16_t unit = 0;
                // Takes hexadecimal digits as long as they come and keeps the low 16 bits, which
                // is why escapedText must not let a plain digit follow such an escape.
                for (; i < raw.size() && hexDigit(raw[i]) >= 0; ++i)
                    unit = static_cast<char16_t>(unit * 16 + hexDigit(raw[i]));
                appendUtf8(value.text, unit);
            } else if (code >= '0' && code <= '7') {
                char16_t unit = static_cast<char16_t>(code - '0');
                for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '7'; ++i)
                    unit = static_cast<char16_t>(unit * 8 + (raw[i] - '0'));
                appendUtf8(value.text, unit);
            } else if ((code == '\n' || code == '\r') && i < raw.size() &&
                       (raw[i] == '\n' || raw[i] == '\r') && raw[i] != code) {
                ++i; // a continued line's break
            }
            chopLimit = value.text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = value.text.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks(value.text, chopLimit);
            // Once set, it stays set, and the text then holds only the last item; valueOf looks at
            // the flag first and ignores that text.
            value.list = true;
            value.text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            value.text += c;
            ++i;
        }
    }
    if (!quoted)
        chopBlanks(value.text, chopLimit);
    return value;
}

// How many arguments the settings class finds in "@Rect(1 2 3 4)" and the like.
std::size_t argumentCount(std::string_view text) {
    // Counts separators, not numbers: "1 2 3 4)" has three blanks and one ')', so 4. The callers
    // have already matched a prefix that contains the '('.
    const std::string_view arguments = text.substr(text.find('(') + 1);
    return static_cast<std::size_t>(std::count_if(arguments.begin(), arguments.end(),
                                                  [](char c) { return c == ' ' || c == ')'; }));
}

// The settings class's reading of a text that starts with '@'.
SettingValue::Kind typeOf(std::string_view text, std::string& plain) {
    using Kind = SettingValue::Kind;
    if (text.ends_with(')')) {
        if (text.starts_with("@ByteArray(") || text.starts_with("@Variant(") ||
            text.starts_with("@DateTime("))
            return Kind::OtherType;
        if (text.starts_with("@String(")) {
            // 8 is the length of "@String(" and 9 adds the closing ')': "@String(abc)" has 12
            // characters, so 3 are taken from offset 8.
            plain = text.substr(8, text.size() - 9);
            return Kind::Text;
        }
        // With another number of arguments the text is no rectangle and falls through to plain
        // text, as an unknown "@" word does.
        if (text.starts_with("@Rect(") && argumentCount(text) == 4)
            return Kind::OtherType;
        if ((text.starts_with("@Size(") || text.starts_with("@Point(")) && argumentCount(text) == 2)
            return Kind::OtherType;
        if (text == "@Invalid()")
            return Kind::Missing;
    }
    // Undoes the doubling that escapedText applies: "@@home" reads as "@home".
    plain = text.starts_with("@@") ? text.substr(1) : text;
    return Kind::Text;
}

SettingValue valueOf(std::string_view raw) {
    SettingValue value;
    // Kept for every kind, so that a value of the wrong type can still be told from another one.
    value.stored = raw;
    UnescapedValue unescaped = unescapedValue(raw);
    if (unescaped.list) {
        value.kind = SettingValue::Kind::OtherType;
    } else if (unescaped.text.starts_with('@')) {
        value.kind = typeOf(unescaped.text, value.text);
    } else {
        value.kind = SettingValue::Kind::Text;
        value.text = std::move(unescaped.text);
    }
    return value;
}

// Needs a line with an '='. For "a=12;" equals is 1 and end is 4, which gives "12".
std::string_view rawValue(std::string_view data, const Line& line) {
    return data.substr(line.equals + 1, line.end - line.equals - 1);
}

// Where a new line goes after the given one: past its line break (and a comment before it).
std::size_t afterLineBreak(std::string_view data, std::size_t position) {
    while (position < data.size() && data[position] != '\n' && data[position] != '\r')
        ++position;
    if (position < data.size() && data[position] == '\r' && position + 1 < data.size() &&
        data[position + 1] == '\n')
        return position + 2;
    return position < data.size() ? position + 1 : position;
}

std::string placedSetting(std::string_view data, std::string_view section, std::string_view key,
                          std::string_view plainValue) {
    // One "\r\n" anywhere makes added lines use it, so that they match the file's style.
    const std::string_view lineBreak = data.find("\r\n") != kNone ? "\r\n" : "\n";
    const std::string keyLine = std::string(key) + "=" + std::string(plainValue);
    std::string text(data);
    const std::vector<Entry> entries = scan(data);
    if (const Entry* found = lastKeyLine(data, entries, section, key)) {
        // Only the value itself is replaced, quotes included. In "index = 5 ;note" the range [7,
        // 10) shrinks to [8, 9), so the blanks and the comment stay.
        std::size_t first = found->line.equals + 1;
        std::size_t last = found->line.end;
        while (first < last && isBlank(data[first]))
            ++first;
        while (last > first && isBlank(data[last - 1]))
            --last;
        return text.replace(first, last - first, plainValue);
    }
    const auto header = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& entry) {
        return entry.header && entry.section == section;
    });
    if (header != entries.rend()) {
        // base() points one past the element found, hence the - 1. From the header the walk goes
        // to the last entry before the next header, or stays put in an empty block.
        auto lastOfBlock = header.base() - 1;
        while (lastOfBlock + 1 != entries.end() && !(lastOfBlock + 1)->header)
            ++lastOfBlock;
        const std::size_t at = afterLineBreak(data, lastOfBlock->line.end);
        // A last line without a break needs one first, or the new key would run on into it.
        const std::string before =
            at == data.size() && at > 0 && data.back() != '\n' && data.back() != '\r'
                ? std::string(lineBreak)
                : std::string();
        return text.insert(at, before + keyLine + std::string(lineBreak));
    }
    // "a=1" becomes "a=1\n\n[index]\nindex=5\n": the open line is closed, then an empty line sets
    // the section apart. An empty file gets neither.
    if (!text.empty()) {
        if (text.back() != '\n' && text.back() != '\r')
            text += lineBreak;
        text += lineBreak;
    }
    // Section and key are written without escapes; a name that would need them does not read back
    // as itself, and checkedPlacement then returns nullopt.
    return text + "[" + std::string(section) + "]" + std::string(lineBreak) + keyLine +
           std::string(lineBreak);
}

// As the settings class writes a text: C escapes for what a line cannot hold, a hexadecimal
// digit after a "\\x" escape escaped as well, quotes when the text holds a separator or starts or
// ends with a blank, and a leading '@' doubled so that it reads as no type.
std::string escapedText(std::string_view text) {
    static constexpr std::string_view kNamed = "\a\b\f\n\r\t\v\"\\";
    static constexpr std::string_view kLetters = "abfnrtv\"\\";
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string escaped = text.starts_with('@') ? "@" : "";
    bool escapeNextIfHexDigit = false;
    bool needsQuotes = false;
    for (const char c : text) {
        const auto unit = static_cast<unsigned char>(c);
        needsQuotes = needsQuotes || c == ';' || c == ',' || c == '=';
        // 0x01 followed by 'b' is written "\x1\x62"; a plain 'b' would make it "\x1b", one other
        // character. The flag stays set here, since the new escape is open to the next digit as
        // well.
        if (escapeNextIfHexDigit && hexDigit(c) >= 0) {
            escaped += "\\x";
            escaped += kHex[unit >> 4];
            escaped += kHex[unit & 0xF];
            continue;
        }
        escapeNextIfHexDigit = false;
        if (const std::size_t named = kNamed.find(c); c != '\0' && named != kNone) {
            escaped += '\\';
            escaped += kLetters[named];
        } else if (c == '\0') {
            escaped += "\\0";
            escapeNextIfHexDigit = true;
        } else if (unit < 0x20) {
            escaped += "\\x";
            if (unit >= 0x10)
                escaped += kHex[unit >> 4];
            escaped += kHex[unit & 0xF];
            escapeNextIfHexDigit = true;
        } else {
            escaped += c;
        }
    }
    // Unquoted, a ',' would make a list, a ';' would end the line and outer blanks would be
    // chopped. A tab at either end is already "\t", so testing for spaces is enough.
    if (needsQuotes || text.starts_with(' ') || text.ends_with(' '))
        return '"' + escaped + '"';
    return escaped;
}

// stored is what goes into the file, expected what must come out: for the text "a;b" they are
// "\"a;b\"" and "a;b". A file that ends inside quotes swallows the added lines, the key is not
// found and the result is nullopt.
std::optional<std::string> checkedPlacement(std::string_view fileText, std::string_view section,
                                            std::string_view key, std::string_view stored,
                                            std::string_view expected) {
    std::string text = placedSetting(fileText, section, key, stored);
    const SettingValue check = findSetting(text, section, key);
    if (check.kind != SettingValue::Kind::Text || check.text != expected)
        return std::nullopt;
    return text;
}

} // namespace

// An absent key gives Missing with stored empty, while "@Invalid()" gives Missing with its bytes
// in stored.
SettingValue findSetting(std::string_view fileText, std::string_view section,
                         std::string_view key) {
    const std::vector<Entry> entries = scan(fileText);
    const Entry* found = lastKeyLine(fileText, entries, section, key);
    return found == nullptr ? SettingValue{} : valueOf(rawValue(fileText, found->line));
}

std::optional<std::string> withSetting(std::string_view fileText, std::string_view section,
                                       std::string_view key, std::string_view plainValue) {
    return checkedPlacement(fileText, section, key, plainValue, plainValue);
}

std::optional<std::string> withTextSetting(std::string_view fileText, std::string_view section,
                                           std::string_view key, std::string_view text) {
    return checkedPlacement(fileText, section, key, escapedText(text), text);
}

std::optional<int> parseDecimal(std::string_view text) {
    // Without a NUL, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    const bool negative = text.starts_with('-');
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty())
        return std::nullopt;
    // One above the largest int, the magnitude of the smallest. Checking after each digit keeps
    // value small enough that the next multiplication cannot overflow, however long the text.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // 2147483648 passes the limit in the loop and is refused here; with a minus sign it is the
    // smallest int and goes through.
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}
