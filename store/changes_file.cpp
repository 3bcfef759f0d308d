#include "changes_file.h"

#include "dates.h"

#include <charconv>
#include <chrono>
#include <cstdio>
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

// Reads one file's lines, throwing the first fault with its line number.
class ChangesReader {
public:
    ChangesReader(std::string_view fileName, std::uint16_t modecount)
        : fileName(fileName), modecount(modecount) {}

    DayChanges read(std::string_view text) {
        changes.setLineEnds(formOf(text));
        const std::size_t maxBytes = maxChangesFileBytes(changes.lineEnds(), versionForLimit(text));
        if (text.size() > maxBytes)
            fail(0, "он больше " + std::to_string(maxBytes) + " байт");
        changes.reserve(text.size() / (kChangesLinePattern.size() + 1));
        std::size_t start = 0;
        while (start < text.size() || lineNumber == 0) {
            ++lineNumber;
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

    void readChangeLine(std::string_view line) {
        const TDateTime date = dateOf(line);
        const std::string_view mark = line.substr(11);
        const std::optional<Absence> absence =
            version == kAbsencesFormatVersion ? absenceOfCode(mark) : std::nullopt;
        const std::optional<unsigned> mode = absence ? std::nullopt : numberOf(mark);
        if (!absence && !mode)
            failShape();
        if (mode && *mode > modecount)
            fail(lineNumber, "режима " + std::to_string(*mode) + " у расписания нет (режимов " +
                                 std::to_string(modecount) + ")");
        if (!changes.empty() && date <= changes.all().back().date)
            fail(lineNumber, date == changes.all().back().date
                                 ? "дата повторяется"
                                 : "дата раньше даты предыдущей строки");
        // Absence lines are longer than mode lines: the size limit alone does not bound them.
        if (changes.size() == kMaxDayChanges)
            fail(lineNumber, "изменений больше " + std::to_string(kMaxDayChanges));
        if (absence)
            changes.append(date, *absence);
        else
            changes.append(date, static_cast<std::uint16_t>(*mode));
        anyAbsence = anyAbsence || absence;
    }

    TDateTime dateOf(std::string_view line) {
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
        // Every month has 28 days; only a later day needs the month's length.
        if (*month < 1 || *month > 12 || *day < 1 ||
            (*day > 28 && *day > MonthDays(static_cast<std::uint16_t>(*month),
                                           static_cast<std::uint16_t>(*year))))
            fail(lineNumber, "даты " + std::string(line.substr(0, 10)) + " не существует");
        return firstOfMonth(*year, *month) + (*day - 1);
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
    std::size_t lineNumber = 0;
    int version = kChangesFormatVersion;
    bool anyAbsence = false;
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
        const DateParts parts = DecodeDate(change.date);
        char line[32];
        const int length =
            std::snprintf(line, sizeof line, "%04u-%02u-%02u ", parts.year, parts.month, parts.day);
        text.append(line, static_cast<std::size_t>(length));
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
    return ChangesReader(fileName, modecount).read(text);
}
