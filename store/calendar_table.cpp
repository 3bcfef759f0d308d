/*
 * Reads and writes the tab-separated form of a production calendar: a fixed column line, an
 * optional origin line, then one line a day. TableReader takes the text line by line; a day's line
 * is split into fields, its date and kind are checked, and it is compared with the day before it,
 * so days must come in ascending order. The first fault ends the reading with an exception, and no
 * partial table is returned. The writer uses the same column line, prefix and words, so changing
 * these constants changes both directions.
 */
#include "calendar_file_rules.h"
#include "production_calendar.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kColumnLine = "# дата\tвид дня\tпраздник\tперенесён с";
constexpr std::string_view kOriginPrefix = "# источник: ";
constexpr std::string_view kDayOffWord = "выходной";
constexpr std::string_view kShortenedWord = "сокращённый";
constexpr std::string_view kWorkingWord = "рабочий";
constexpr std::size_t kFieldCount = 4;

// DayOff and Holiday share one word; on reading, the holiday field tells them apart.
std::string_view wordOf(DayKind kind) {
    switch (kind) {
    case DayKind::Shortened:
        return kShortenedWord;
    case DayKind::WorkingWeekend:
        return kWorkingWord;
    default:
        return kDayOffWord;
    }
}

// The zero padding matters: year 987 is written as 0987, which keeps the ten characters that
// TableReader::dateOf demands.
std::string isoDateText(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%04u-%02u-%02u", unsigned{parts.year},
                  unsigned{parts.month}, unsigned{parts.day});
    return text.data();
}

// Empty text gives 0 and a long one would wrap around, so the caller fixes the length first:
// dateOf passes two or four characters.
std::optional<unsigned> digits(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// Reads a table line by line, throwing the first fault with its line number.
class TableReader {
public:
    // The name is only viewed, so it must outlive the reader. A reader serves one file, since read
    // moves its table out.
    explicit TableReader(std::string_view fileName) : fileName(fileName) {}

    CalendarTable read(std::string_view text) {
        if (text.size() > kMaxCalendarFileBytes)
            fail("он больше " + std::to_string(kMaxCalendarFileBytes) + " байт");
        if (text.empty())
            fail("файл пуст");
        std::size_t start = 0;
        while (start < text.size()) {
            ++lineNumber;
            // Every line, the last included, must end in LF, which also exposes a file cut off in
            // the middle of a line.
            const std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                failLine("строка не кончается переводом строки");
            readLine(text.substr(start, end - start));
            start = end + 1;
        }
        if (table.days.empty())
            fail("в файле нет ни одного дня");
        return std::move(table);
    }

private:
    [[noreturn]] void fail(std::string_view reason) const {
        throwDamagedCalendar(fileName, {}, reason);
    }
    [[noreturn]] void failLine(std::string_view reason) const {
        throwDamagedCalendar(fileName, "строка " + std::to_string(lineNumber), reason);
    }

    void readLine(std::string_view line) {
        // Checked before the fields are split, or CR would end up inside the last one.
        if (line.ends_with('\r'))
            failLine("строки файла кончаются переводом строки LF, без CR");
        if (lineNumber == 1) {
            if (line != kColumnLine)
                failLine("первая строка должна называть столбцы: \"" + std::string(kColumnLine) +
                         "\" (через табуляцию)");
        } else if (lineNumber == 2 && line.starts_with(kOriginPrefix)) {
            readOrigin(line.substr(kOriginPrefix.size()));
        } else {
            readDay(line);
        }
    }

    void readOrigin(std::string_view origin) {
        if (origin.empty())
            failLine("источник не назван");
        if (const auto fault = textFault(origin))
            failLine("источник: " + *fault);
        table.origin = origin;
    }

    void readDay(std::string_view line) {
        const std::array<std::string_view, kFieldCount> fields = fieldsOf(line);
        ProductionDay day;
        day.date = dateOf(fields[0], "дата");
        day.kind = kindOf(fields[1], fields[2]);
        if (day.kind == DayKind::Holiday)
            day.holiday = fields[2];
        if (!fields[3].empty())
            day.movedFrom = dateOf(fields[3], "перенесён с");
        if (const auto fault =
                listedDayFault(day, table.days.empty() ? nullptr : &table.days.back()))
            failLine(*fault);
        table.days.push_back(std::move(day));
    }

    // Three fields end at a tab and the rest of the line is the fourth, so a line needs exactly
    // three tabs even when its last fields are empty. The views point into the file's bytes.
    std::array<std::string_view, kFieldCount> fieldsOf(std::string_view line) const {
        std::array<std::string_view, kFieldCount> fields{};
        for (std::size_t k = 0; k + 1 < kFieldCount; ++k) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string_view::npos)
                failFieldCount();
            fields[k] = line.substr(0, tab);
            line.remove_prefix(tab + 1);
        }
        if (line.find('\t') != std::string_view::npos)
            failFieldCount();
        fields.back() = line;
        return fields;
    }

    [[noreturn]] void failFieldCount() const {
        failLine("в строке должно быть 4 поля через табуляцию: дата, вид дня, праздник, "
                 "перенесён с");
    }

    // Shape first, existence second: "2024-02-30" splits into 2024, 2 and 30 and fails only in
    // existingDate, so the two faults get their own messages. The length test also keeps the
    // substr positions within the text.
    TDateTime dateOf(std::string_view text, std::string_view field) const {
        const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
        const auto year = shaped ? digits(text.substr(0, 4)) : std::nullopt;
        const auto month = shaped ? digits(text.substr(5, 2)) : std::nullopt;
        const auto day = shaped ? digits(text.substr(8, 2)) : std::nullopt;
        if (!year || !month || !day)
            failLine(std::string(field) + ": \"" + std::string(text) +
                     "\" не дата вида ГГГГ-ММ-ДД");
        const auto date = existingDate(*year, *month, *day);
        if (!date)
            failLine(std::string(field) + ": даты " + std::string(text) + " нет в календаре");
        return *date;
    }

    // A day off with a name is a Holiday, without one a DayOff. The other two words must leave the
    // holiday field empty, so textFault need not look at it for them.
    DayKind kindOf(std::string_view word, std::string_view holiday) const {
        if (word == kDayOffWord) {
            if (const auto fault = textFault(holiday))
                failLine("название праздника: " + *fault);
            return holiday.empty() ? DayKind::DayOff : DayKind::Holiday;
        }
        if (word != kShortenedWord && word != kWorkingWord)
            failLine("вид дня \"" + std::string(word) + "\" не " + std::string(kDayOffWord) +
                     ", не " + std::string(kShortenedWord) + " и не " + std::string(kWorkingWord));
        if (!holiday.empty())
            failLine("праздник назван у дня, который не " + std::string(kDayOffWord));
        return word == kShortenedWord ? DayKind::Shortened : DayKind::WorkingWeekend;
    }

    std::string_view fileName;
    std::size_t lineNumber = 0;
    CalendarTable table;
};

std::string_view textOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

CalendarTable readCalendarTableWithOrigin(std::span<const std::uint8_t> bytes,
                                          std::string_view fileName) {
    return TableReader(fileName).read(textOf(bytes));
}

std::vector<ProductionDay> readCalendarTable(std::span<const std::uint8_t> bytes,
                                             std::string_view fileName) {
    return readCalendarTableWithOrigin(bytes, fileName).days;
}

// Days are written in the order given and texts as they are. For the result to be readable, the
// days must ascend and the texts must pass textFault, which rules out tabs and line feeds.
std::vector<std::uint8_t> writeCalendarTable(std::span<const ProductionDay> days,
                                             std::string_view origin) {
    std::string text(kColumnLine);
    text += '\n';
    // Without an origin the line is left out, since the reader refuses an origin line that names
    // nothing.
    if (!origin.empty())
        text.append(kOriginPrefix).append(origin).append("\n");
    for (const ProductionDay& day : days) {
        text.append(isoDateText(day.date)).append("\t").append(wordOf(day.kind)).append("\t");
        if (day.kind == DayKind::Holiday)
            text.append(day.holiday);
        text.append("\t");
        if (day.movedFrom)
            text.append(isoDateText(*day.movedFrom));
        text.append("\n");
    }
    return {text.begin(), text.end()};
}
