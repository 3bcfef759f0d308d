/*
 * Turns what a user types into a date and a date back into ISO text. The parser tries the day
 * words, then an offset, then the dotted form, then ISO; each step answers nullopt for text that
 * is not its own, and the next one tries. No text fits two of the forms, so a date refused by one
 * is not accepted by a later one.
 */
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
    // Both tests are needed: from_chars reports an empty or overflowing number as an error, but
    // for "12x" it succeeds and merely stops at the 'x'.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// nullopt for a day that the month does not have, or outside years 1 to 9999.
std::optional<TDateTime> existingDate(int year, int month, int day) {
    try {
        return EncodeDate(year, month, day);
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

std::optional<TDateTime> daysFrom(TDateTime today, int days) {
    // The sum can leave the range of stored dates even when today is within it, so it is tested
    // after the addition.
    const TDateTime date = today + days;
    if (!isValidStoredDate(date))
        return std::nullopt;
    return date;
}

std::optional<TDateTime> parseIso(std::string_view text) {
    // The length is tested first, which keeps the indexes 4 and 7 and the substr positions inside
    // the text. The digit tests also mean that digitsValue has a value to dereference below.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !isDigits(text.substr(0, 4)) ||
        !isDigits(text.substr(5, 2)) || !isDigits(text.substr(8, 2)))
        return std::nullopt;
    return existingDate(*digitsValue(text.substr(0, 4)), *digitsValue(text.substr(5, 2)),
                        *digitsValue(text.substr(8, 2)));
}

bool isDayOrMonth(std::string_view text) {
    return text.size() <= 2 && isDigits(text);
}

// DD.MM.YYYY or DD.MM, as dates are written in Russian.
std::optional<TDateTime> parseDotted(std::string_view text, TDateTime today) {
    const std::size_t dayEnd = text.find('.');
    if (dayEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view day = text.substr(0, dayEnd);
    const std::string_view rest = text.substr(dayEnd + 1);
    const std::size_t monthEnd = rest.find('.');
    // Without a second dot monthEnd is npos and substr takes all the rest: "5.3" gives day 5,
    // month 3 and today's year. "5.3." has a second dot with no year after it and is refused.
    const std::string_view month = rest.substr(0, monthEnd);
    if (!isDayOrMonth(day) || !isDayOrMonth(month))
        return std::nullopt;
    int year = DecodeDate(today).year;
    if (monthEnd != std::string_view::npos) {
        const std::string_view yearDigits = rest.substr(monthEnd + 1);
        if (yearDigits.size() != 4 || !isDigits(yearDigits))
            return std::nullopt;
        year = *digitsValue(yearDigits);
    }
    return existingDate(year, *digitsValue(month), *digitsValue(day));
}

// +N or -N days from today.
std::optional<TDateTime> parseOffset(std::string_view text, TDateTime today) {
    if (text.empty() || (text[0] != '+' && text[0] != '-') || !isDigits(text.substr(1)))
        return std::nullopt;
    // The digits may be of any length here, so the value can overflow: +3000000000 does not fit a
    // 32-bit int and gives nullopt.
    const std::optional<int> days = digitsValue(text.substr(1));
    if (!days)
        return std::nullopt;
    return daysFrom(today, text[0] == '+' ? *days : -*days);
}

std::string zeroPadded(int value, std::size_t digits) {
    std::string text = std::to_string(value);
    // 7 in two digits gives "07". A number already long enough stays whole; the comparison keeps
    // the unsigned subtraction from wrapping round.
    return std::string(text.size() < digits ? digits - text.size() : 0, '0') + text;
}

} // namespace

std::optional<TDateTime> parseDateWord(std::string_view text, TDateTime today) {
    for (const DateWord& word : kDateWords)
        if (text == word.word)
            return daysFrom(today, word.daysFromToday);
    if (const std::optional<TDateTime> offset = parseOffset(text, today))
        return offset;
    if (const std::optional<TDateTime> dotted = parseDotted(text, today))
        return dotted;
    return parseIso(text);
}

std::string isoDate(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return zeroPadded(parts.year, 4) + '-' + zeroPadded(parts.month, 2) + '-' +
           zeroPadded(parts.day, 2);
}
