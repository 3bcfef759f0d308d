#include "changes_file.h"

#include "dates.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr std::string_view kChangesLinePattern = "YYYY-MM-DD N";

std::string damagedChangesMessage(std::string_view fileName, std::size_t line,
                                  std::string_view reason) {
    std::string message = "Файл изменений \"" + std::string(fileName) + "\" повреждён: ";
    if (line > 0)
        message += "строка " + std::to_string(line) + ": ";
    return message + std::string(reason) + ".";
}

std::string firstLine(int version = kChangesFormatVersion) {
    return std::string(kChangesFormatName) + " " + std::to_string(version);
}

// The version the first line names, for the size limit; version 1 for any other first line.
int versionForLimit(std::string_view text) {
    const std::string absencesLine = firstLine(kAbsencesFormatVersion);
    return text.starts_with(absencesLine) && text.size() > absencesLine.size() &&
                   (text[absencesLine.size()] == '\n' || text[absencesLine.size()] == '\r')
               ? kAbsencesFormatVersion
               : kChangesFormatVersion;
}

std::string absenceCodeList() {
    std::string list;
    for (const AbsenceKind& kind : kAbsenceKinds)
        list += (list.empty() ? "" : ", ") + std::string(kind.code);
    return list;
}

bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

// A whole decimal number without a sign or leading zeros; nullopt for anything else.
std::optional<unsigned> numberOf(std::string_view text) {
    // Most mode numbers have one digit.
    if (text.size() == 1 && isDigit(text.front()))
        return static_cast<unsigned>(text.front() - '0');
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A fixed-width field of digits at a place of a line long enough for it, leading zeros allowed.
template <std::size_t Width>
std::optional<unsigned> digitsAt(std::string_view line, std::size_t at) {
    unsigned value = 0;
    for (std::size_t k = at; k < at + Width; ++k) {
        if (!isDigit(line[k]))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(line[k] - '0');
    }
    return value;
}

// The file's form of a date, "YYYY-MM-DD".
std::string fileDateOf(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", parts.year, parts.month, parts.day);
    return text;
}

// A date as the number YYYYMMDD, in whose order dates follow each other.
std::uint32_t dateKey(unsigned year, unsigned month, unsigned day) {
    return (year * 100 + month) * 100 + day;
}

std::uint32_t dateKey(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return dateKey(parts.year, parts.month, parts.day);
}

// The dates whose changes a reader keeps, both included.
struct KeptDates {
    TDateTime first = 0;
    TDateTime last = 0;

    static KeptDates all() {
        return {EncodeDate(kEarliestYear, 1, 1), EncodeDate(kLatestYear, 12, 31)};
    }
    std::size_t days() const {
        return last < first ? 0 : static_cast<std::size_t>(last - first) + 1;
    }
};

// Eight bytes of text as a number, the first byte lowest.
std::uint64_t eightBytesAt(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

constexpr std::uint64_t inEveryByte(std::uint8_t byte) {
    return 0x0101010101010101ULL * byte;
}

// Whether the 12 bytes from the start are "DDDD-DD-DD D", D a digit: the bytes 0 to 7 and 4 to 11
// are each checked at once. A digit's byte is 0x30 to 0x39, whose high half stays 3 when 6 is
// added; the separators are compared first, so that no byte carries into the next.
bool hasCommonShape(const char* line) {
    constexpr std::uint64_t yearDigits = 0x00000000FFFFFFFFULL;
    constexpr std::uint64_t separators = 0x00FF0000FF0000FFULL; // bytes 4, 7 and 10
    constexpr std::uint64_t separatorBytes = 0x002000002D00002DULL;
    constexpr std::uint64_t restDigits = 0xFF00FFFF00FFFF00ULL; // bytes 5, 6, 8, 9 and 11
    const auto digitsIn = [](std::uint64_t word, std::uint64_t digits) {
        return (word & inEveryByte(0xF0) & digits) == (inEveryByte(0x30) & digits) &&
               ((word + inEveryByte(0x06)) & inEveryByte(0xF0) & digits) ==
                   (inEveryByte(0x30) & digits);
    };
    const std::uint64_t rest = eightBytesAt(line + 4);
    return (rest & separators) == separatorBytes && digitsIn(rest, restDigits) &&
           digitsIn(eightBytesAt(line), yearDigits);
}

template <std::size_t... K> unsigned valueOfDigits(const char* digits, std::index_sequence<K...>) {
    unsigned value = 0;
    ((value = value * 10 + static_cast<unsigned>(digits[K] - '0')), ...);
    return value;
}

// The number that the digits from a place make, digits already checked.
template <std::size_t Width> unsigned checkedDigitsAt(std::string_view line, std::size_t at) {
    return valueOfDigits(line.data() + at, std::make_index_sequence<Width>{});
}

// Reads one file's lines, throwing the first fault with its line number. Every line is checked,
// and only the changes of the kept dates are kept.
class ChangesReader {
public:
    ChangesReader(std::string_view fileName, std::uint16_t modecount, KeptDates kept)
        : fileName(fileName), modecount(modecount), kept(kept), firstKept(dateKey(kept.first)),
          lastKept(dateKey(kept.last)) {}

    DayChanges read(std::string_view text) {
        changes.setLineEnds(formOf(text));
        const std::size_t maxBytes = maxChangesFileBytes(changes.lineEnds(), versionForLimit(text));
        if (text.size() > maxBytes)
            fail(0, "он больше " + std::to_string(maxBytes) + " байт");
        changes.reserve(std::min(text.size() / (kChangesLinePattern.size() + 1), kept.days()));
        const std::size_t commonLineBytes =
            kChangesLinePattern.size() + lineEndBytes(changes.lineEnds());
        std::size_t start = 0;
        while (start < text.size() || lineNumber == 0) {
            ++lineNumber;
            if (lineNumber > 1 && readCommonLine(text.substr(start, commonLineBytes))) {
                start += commonLineBytes;
                continue;
            }
            const std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                fail(lineNumber,
                     text.empty() ? "файл пуст" : "строка не кончается переводом строки");
            readLine(withoutLineEnd(text.substr(start, end - start)));
            start = end + 1;
        }
        if (version == kAbsencesFormatVersion && !anyAbsence)
            fail(1, "в файле версии " + std::to_string(kAbsencesFormatVersion) +
                        " нет ни одного отсутствия (без них файл пишется в версии " +
                        std::to_string(kChangesFormatVersion) + ")");
        return std::move(changes);
    }

private:
    // The first line's, which every line must share.
    static LineEnds formOf(std::string_view text) {
        const std::size_t end = text.find('\n');
        return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? LineEnds::CrLf
                                                                                 : LineEnds::Lf;
    }

    // The line before its "\r", when the file's lines end in "\r\n"; a line ending otherwise
    // than the first is to be mended by hand, as every change of the file may be sound.
    std::string_view withoutLineEnd(std::string_view line) const {
        const LineEnds form = line.ends_with('\r') ? LineEnds::CrLf : LineEnds::Lf;
        if (form != changes.lineEnds())
            throw DamagedChangesError(fileName, lineNumber,
                                      "строки файла кончаются по-разному: первая — " +
                                          nameOf(changes.lineEnds()) + ", эта — " + nameOf(form) +
                                          "; приведите их к одному виду",
                                      ChangesRepair::ByHand);
        return form == LineEnds::CrLf ? line.substr(0, line.size() - 1) : line;
    }

    static std::string nameOf(LineEnds form) { return form == LineEnds::CrLf ? "CR LF" : "LF"; }

    [[noreturn]] void fail(std::size_t line, std::string_view reason) const {
        throw DamagedChangesError(fileName, line, reason);
    }

    [[noreturn]] void failShape() const {
        const std::string modeShape =
            "строка должна иметь вид \"ГГГГ-ММ-ДД N\" (дата и номер режима)";
        if (version == kChangesFormatVersion)
            fail(lineNumber, modeShape);
        fail(lineNumber, modeShape + " или \"ГГГГ-ММ-ДД отсутствие\" (" + absenceCodeList() + ")");
    }

    void readLine(std::string_view line) {
        if (lineNumber == 1)
            readFormatLine(line);
        else
            readChangeLine(line);
    }

    void readFormatLine(std::string_view line) {
        const std::string prefix = std::string(kChangesFormatName) + " ";
        const std::optional<unsigned> named =
            line.starts_with(prefix) ? numberOf(line.substr(prefix.size())) : std::nullopt;
        if (!named)
            fail(1, "это не файл изменений (первая строка должна быть \"" + firstLine() + "\")");
        if (line != firstLine(kChangesFormatVersion) && line != firstLine(kAbsencesFormatVersion))
            fail(1, "неизвестная версия формата " + std::string(line.substr(prefix.size())) +
                        " (программа знает версии " + std::to_string(kChangesFormatVersion) +
                        " и " + std::to_string(kAbsencesFormatVersion) + ")");
        version = static_cast<int>(*named);
    }

    // Nearly every line is a sound one of a one-digit mode with the file's line end: such a line
    // is taken here without a search for its end, and its date is counted only when it is kept.
    // Anything else (false) is read by readChangeLine, which tells what is wrong with it.
    bool readCommonLine(std::string_view line) {
        const bool crLf = changes.lineEnds() == LineEnds::CrLf;
        if (line.size() != kChangesLinePattern.size() + lineEndBytes(changes.lineEnds()) ||
            line.back() != '\n' || (crLf && line[kChangesLinePattern.size()] != '\r') ||
            !hasCommonShape(line.data()))
            return false;
        const unsigned year = checkedDigitsAt<4>(line, 0);
        const unsigned month = checkedDigitsAt<2>(line, 5);
        const unsigned day = checkedDigitsAt<2>(line, 8);
        const unsigned mode = checkedDigitsAt<1>(line, 11);
        if (!isWithinYears(static_cast<int>(year)) || !isDayOfMonth(year, month, day) ||
            mode > modecount || dateKey(year, month, day) <= previousDate)
            return false;
        keep(year, month, day, mode);
        return true;
    }

    void readChangeLine(std::string_view line) {
        const DateParts parts = datePartsOf(line);
        const std::string_view mark = line.substr(11);
        const std::optional<Absence> absence =
            version == kAbsencesFormatVersion ? absenceOfCode(mark) : std::nullopt;
        const std::optional<unsigned> mode = absence ? std::nullopt : numberOf(mark);
        if (!absence && !mode)
            failShape();
        if (mode && *mode > modecount)
            fail(lineNumber, "режима " + std::to_string(*mode) + " у расписания нет (режимов " +
                                 std::to_string(modecount) + ")");
        const std::uint32_t date = dateKey(parts.year, parts.month, parts.day);
        if (date <= previousDate)
            fail(lineNumber,
                 date == previousDate ? "дата повторяется" : "дата раньше даты предыдущей строки");
        keep(parts.year, parts.month, parts.day, mode.value_or(kNoMode), absence);
    }

    void keep(unsigned year, unsigned month, unsigned day, unsigned mode,
              std::optional<Absence> absence = std::nullopt) {
        // Absence lines are longer than mode lines: the size limit alone does not bound them.
        if (changeLines == kMaxDayChanges)
            fail(lineNumber, "изменений больше " + std::to_string(kMaxDayChanges));
        ++changeLines;
        anyAbsence = anyAbsence || absence.has_value();
        previousDate = dateKey(year, month, day);
        if (previousDate < firstKept || previousDate > lastKept)
            return;
        const TDateTime date = firstOfMonth(year, month) + (day - 1);
        if (absence)
            changes.append(date, *absence);
        else
            changes.append(date, static_cast<std::uint16_t>(mode));
    }

    static bool isDayOfMonth(unsigned year, unsigned month, unsigned day) {
        // Every month has 28 days; only a later day needs the month's length.
        return month >= 1 && month <= 12 && day >= 1 &&
               (day <= 28 || day <= MonthDays(static_cast<std::uint16_t>(month),
                                              static_cast<std::uint16_t>(year)));
    }

    DateParts datePartsOf(std::string_view line) const {
        if (line.size() < kChangesLinePattern.size() || line[4] != '-' || line[7] != '-' ||
            line[10] != ' ')
            failShape();
        const auto year = digitsAt<4>(line, 0);
        const auto month = digitsAt<2>(line, 5);
        const auto day = digitsAt<2>(line, 8);
        if (!year || !month || !day)
            failShape();
        if (!isWithinYears(static_cast<int>(*year)))
            fail(lineNumber, "год " + std::to_string(*year) + " вне пределов от " +
                                 std::to_string(kEarliestYear) + " до " +
                                 std::to_string(kLatestYear));
        if (!isDayOfMonth(*year, *month, *day))
            fail(lineNumber, "даты " + std::string(line.substr(0, 10)) + " не существует");
        return {static_cast<std::uint16_t>(*year), static_cast<std::uint16_t>(*month),
                static_cast<std::uint16_t>(*day)};
    }

    // Lines in date order mostly share the month of the line before; the month given is checked.
    TDateTime firstOfMonth(unsigned year, unsigned month) {
        if (year != lastMonth.year || month != lastMonth.month)
            lastMonth = {year, month,
                         fromSysDays(std::chrono::sys_days{std::chrono::year_month_day{
                             std::chrono::year{static_cast<int>(year)}, std::chrono::month{month},
                             std::chrono::day{1}}})};
        return lastMonth.first;
    }

    struct MonthStart {
        unsigned year = 0;
        unsigned month = 0;
        TDateTime first = 0;
    };

    std::string_view fileName;
    std::uint16_t modecount;
    KeptDates kept;
    std::uint32_t firstKept;
    std::uint32_t lastKept;
    std::size_t lineNumber = 0;
    int version = kChangesFormatVersion;
    bool anyAbsence = false;
    // The date of the last change line read (dateKey); 0 before the first.
    std::uint32_t previousDate = 0;
    // Change lines read, kept or not.
    std::size_t changeLines = 0;
    MonthStart lastMonth;
    DayChanges changes;
};

} // namespace

DamagedChangesError::DamagedChangesError(std::string_view fileName, std::size_t line,
                                         std::string_view reason, ChangesRepair repair)
    : StoreError(damagedChangesMessage(fileName, line, reason)), lineNumber(line),
      repairKind(repair) {}

std::vector<std::uint8_t> writeChangesFile(const DayChanges& changes) {
    const std::string_view lineEnd = changes.lineEnds() == LineEnds::CrLf ? "\r\n" : "\n";
    std::string text =
        firstLine(changes.hasAbsences() ? kAbsencesFormatVersion : kChangesFormatVersion);
    text += lineEnd;
    text.reserve(text.size() + changes.size() * (kChangesLinePattern.size() + lineEnd.size()));
    for (const DayChange& change : changes.all()) {
        text += fileDateOf(change.date);
        text += ' ';
        if (change.absence)
            text += kindOf(*change.absence).code;
        else
            text += std::to_string(change.mode);
        text += lineEnd;
    }
    return {text.begin(), text.end()};
}

DayChanges readChangesFile(std::span<const std::uint8_t> bytes, std::string_view fileName,
                           std::uint16_t modecount) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ChangesReader(fileName, modecount, KeptDates::all()).read(text);
}

DayChanges readChangesFileBetween(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                  std::uint16_t modecount, TDateTime first, TDateTime last) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ChangesReader(fileName, modecount, KeptDates{first, last}).read(text);
}
