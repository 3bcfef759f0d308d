/*
 * Builds the message of DamagedCalendarError and supplies the checks that the table and XML
 * readers share. The checks hold no state and return the reason as text, or nullopt when there is
 * no fault; the reader adds the place and passes the reason to throwDamagedCalendar. textFault and
 * keepableText walk a text by the same two tests, so what one accepts the other leaves unchanged.
 */
#include "calendar_file_rules.h"

#include <chrono>

void throwDamagedCalendar(std::string_view fileName, std::string_view where,
                          std::string_view reason) {
    std::string message =
        "Файл производственного календаря \"" + std::string(fileName) + "\" повреждён: ";
    if (!where.empty())
        message += std::string(where) + ": ";
    throw DamagedCalendarError(message + std::string(reason) + ".");
}

namespace {

// The length of the UTF-8 sequence that starts the text, 0 when none does: no overlong form, no
// surrogate, nothing above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Bytes 0x80 to 0xC1 start nothing: they are continuation bytes or, at 0xC0 and 0xC1, overlong
    // forms of ASCII.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    // The second byte settles the remaining bad ranges: ED A0 80, for one, has the right shape but
    // would be the surrogate U+D800.
    const unsigned second = byte(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

bool isControl(unsigned char lead) {
    return lead < 0x20 || lead == 0x7F;
}

} // namespace

std::optional<std::string> textFault(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        if (length == 0)
            return "текст не в кодировке UTF-8";
        const auto lead = static_cast<unsigned char>(text.front());
        if (isControl(lead))
            return "в тексте управляющий знак " + std::to_string(lead);
        text.remove_prefix(length);
    }
    return std::nullopt;
}

std::string keepableText(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        if (length == 0 || isControl(static_cast<unsigned char>(text.front()))) {
            kept += '?';
            text.remove_prefix(1);
        } else {
            kept.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return kept;
}

std::optional<std::string> listedDayFault(const ProductionDay& day, const ProductionDay* previous) {
    // Comparing with the neighbour alone is enough: when each day passes, the whole list is
    // strictly ascending and free of duplicates.
    if (previous && day.date == previous->date)
        return "дата " + dateText(day.date) + " повторяется";
    if (previous && day.date < previous->date)
        return "дата " + dateText(day.date) + " раньше даты перед ней";
    if (day.kind == DayKind::WorkingWeekend && !isSaturdayOrSunday(day.date))
        return "рабочим объявлен день " + dateText(day.date) +
               ", а это не суббота и не воскресенье";
    return std::nullopt;
}

std::optional<TDateTime> existingDate(unsigned year, unsigned month, unsigned day) {
    // Checked before the chrono types are built, since they keep a month or day in a small type
    // and 257 could come out as 1.
    if (month > 12 || day > 31)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)},
                                           std::chrono::month{month}, std::chrono::day{day}};
    if (!isWithinYears(static_cast<int>(year)) || !date.ok())
        return std::nullopt;
    return fromSysDays(std::chrono::sys_days{date});
}

bool isSaturdayOrSunday(TDateTime date) {
    const unsigned weekday = std::chrono::weekday{toSysDays(date)}.c_encoding();
    return weekday == 0 || weekday == 6;
}
