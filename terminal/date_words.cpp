#include "date_words.h"

#include <array>
#include <charconv>
#include <store/store_error.h>
#include <string>

namespace {

struct DateWord {
    std::string_view word;
    int daysFromToday;
};

constexpr std::array<DateWord, 3> kDateWords = {DateWord{"сегодня", 0}, DateWord{"завтра", 1},
                                                DateWord{"вчера", -1}};

std::optional<int> digitsValue(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<TDateTime> parseIso(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !isDigits(text.substr(0, 4)) ||
        !isDigits(text.substr(5, 2)) || !isDigits(text.substr(8, 2)))
        return std::nullopt;
    const int year = *digitsValue(text.substr(0, 4));
    const int month = *digitsValue(text.substr(5, 2));
    const int day = *digitsValue(text.substr(8, 2));
    try {
        return EncodeDate(year, month, day);
    } catch (const StoreError&) { // a day that the month does not have
        return std::nullopt;
    }
}

std::string zeroPadded(int value, std::size_t digits) {
    std::string text = std::to_string(value);
    return std::string(text.size() < digits ? digits - text.size() : 0, '0') + text;
}

} // namespace

std::optional<TDateTime> parseDateWord(std::string_view text, TDateTime today) {
    for (const DateWord& word : kDateWords) {
        if (text != word.word)
            continue;
        const TDateTime date = today + word.daysFromToday;
        if (!isValidStoredDate(date))
            return std::nullopt;
        return date;
    }
    return parseIso(text);
}

std::string isoDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return zeroPadded(parts.year, 4) + '-' + zeroPadded(parts.month, 2) + '-' +
           zeroPadded(parts.day, 2);
}
