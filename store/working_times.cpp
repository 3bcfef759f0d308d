/*
 * Converts a schedule's hours to and from a small line-based text file, and checks them. One table
 * of setting words serves reading, writing and the word lookups, so the three agree. readHoursFile
 * gives the text to a HoursReader, which goes line by line, remembers the last setting and mode to
 * enforce their order, and throws at the first fault. The hours also carry the form of the file
 * read, which writeHoursFile uses to reproduce it. Hours built or changed in memory should pass
 * hoursProblem before they are written, since the writer checks nothing.
 */
#include "working_times.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {

constexpr int kMinutesADay = 24 * 60;
constexpr std::string_view kModeLineShape =
    "строка режима должна иметь вид \"N ЧЧ:ММ ЧЧ:ММ П\" (номер, начало, конец, перерыв в минутах)";
// Shared by the reader, which meets the minus sign in the text, and by workingTimeProblem, which
// meets a negative number.
constexpr std::string_view kNegativeBreak = "перерыв не может быть отрицательным";

// An optional line of the file: its word and the words of its values, in the order of the
// setting's own values.
struct SettingLine {
    std::string_view word;
    std::array<std::string_view, 4> values;
    std::size_t valueCount;
};

// The rows are indexed by SettingKind, and a word's place in its row is the value's index: the
// enumerator for calendar and period, the place in kWeekHours for week. Reordering any of these
// without the others would silently change what existing files mean.
constexpr std::array<SettingLine, 3> kSettingLines = {{
    {"calendar", kCalendarCountryCodes, kCalendarCountryCodes.size()},
    {"week", {"40", "36", "24"}, kWeekHours.size()},
    {"period", {"month", "quarter", "half-year", "year"}, 4},
}};
// The order is also the order of the lines in the file: checkSettingPlace compares kinds with ">".
enum SettingKind : std::size_t { Calendar, Week, Period };

// An unknown week gives kWeekHours.size(), which hoursProblem tests for; it is no index of a
// value.
std::size_t weekIndexOf(int weekHours) {
    return static_cast<std::size_t>(std::find(kWeekHours.begin(), kWeekHours.end(), weekHours) -
                                    kWeekHours.begin());
}

std::size_t valueIndexOf(const ScheduleHours& hours, SettingKind kind) {
    const std::size_t indexes[] = {static_cast<std::size_t>(hours.country),
                                   weekIndexOf(hours.weekHours),
                                   static_cast<std::size_t>(hours.period)};
    return indexes[kind];
}

// Records the line's presence along with the value, so that a file saying "week 40" keeps that
// line on a rewrite although 40 is the default.
void setValue(ScheduleHours& hours, SettingKind kind, std::size_t index) {
    switch (kind) {
    case Calendar:
        hours.country = static_cast<CalendarCountry>(index);
        hours.countryLine = true;
        return;
    case Week:
        hours.weekHours = kWeekHours[index];
        hours.weekLine = true;
        return;
    case Period:
        hours.period = static_cast<AccountingPeriod>(index);
        hours.periodLine = true;
        return;
    }
}

// The place of a value's word among its setting's; nullopt for a word the setting does not have.
std::optional<std::size_t> valueIndexOfWord(SettingKind kind, std::string_view word) {
    const SettingLine& setting = kSettingLines[kind];
    // Week fills three of its four slots. Without the cut, the empty fourth one would match a
    // "week" line that has no value.
    const auto values = std::span(setting.values).first(setting.valueCount);
    const auto found = std::find(values.begin(), values.end(), word);
    if (found == values.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - values.begin());
}

// A setting gets a line when the file read had one or when its value differs from the default, so
// a week changed to 36 in memory is written too. In the reader, which starts from default hours,
// it is true just for settings already read, and so finds repeats.
bool hasLine(const ScheduleHours& hours, SettingKind kind) {
    const bool lines[] = {hours.countryLine, hours.weekLine, hours.periodLine};
    return lines[kind] || valueIndexOf(hours, kind) != valueIndexOf(ScheduleHours{}, kind);
}

std::string damagedHoursMessage(std::string_view fileName, std::size_t line,
                                std::string_view reason) {
    std::string message = "Файл часов \"" + std::string(fileName) + "\" повреждён: ";
    if (line > 0)
        message += "строка " + std::to_string(line) + ": ";
    return message + std::string(reason) + ".";
}

std::string firstLine() {
    return std::string(kHoursFormatName) + " " + std::to_string(kHoursFormatVersion);
}

bool isDigit(char c) {
    // A character below '0' gives a negative difference that wraps to a large unsigned value, so
    // one comparison covers both ends: a space gives -16, which becomes 240.
    return static_cast<unsigned char>(c - '0') <= 9;
}

// A whole decimal number without a sign or leading zeros; nullopt for anything else.
std::optional<unsigned> numberOf(std::string_view text) {
    // "060" is refused because the writer would give it back as "60", and an accepted file must
    // survive a rewrite unchanged.
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first foreign character, so "12a" is caught by the end
    // check, and a number too large for unsigned by the error code.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The line's fields between single spaces; an empty one where two spaces meet or at an end.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        // Without a further space the count is huge and substr cuts it to the rest of the line. "1
        // 08:00" gives "1", "" and "08:00", so a doubled space shows up as a wrong number of
        // fields.
        fields.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos)
            return fields;
        start = space + 1;
    }
}

// Joins the words for a message, with "или" before the last: "40, 36 или 24".
std::string listOf(const SettingLine& setting) {
    std::string list;
    for (std::size_t k = 0; k < setting.valueCount; ++k)
        list += std::string(k == 0                        ? ""
                            : k + 1 == setting.valueCount ? " или "
                                                          : ", ") +
                std::string(setting.values[k]);
    return list;
}

// Reads one file's lines, throwing the first fault with its line number.
class HoursReader {
public:
    HoursReader(std::string_view fileName, std::uint16_t modecount)
        : fileName(fileName), modecount(std::min<std::uint16_t>(modecount, kMaxModes)) {}

    ScheduleHours read(std::string_view text) {
        // Must come first: the size limit depends on the line ends, and withoutLineEnd compares
        // each line with them.
        hours.lineEnds = formOf(text);
        const std::size_t maxBytes = maxHoursFileBytes(hours.lineEnds);
        if (text.size() > maxBytes)
            fail(0, "он больше " + std::to_string(maxBytes) + " байт");
        std::size_t start = 0;
        // The second condition lets an empty text in once, so that it is reported as an empty file
        // instead of being accepted as default hours.
        while (start < text.size() || lineNumber == 0) {
            ++lineNumber;
            const std::size_t end = text.find('\n', start);
            // The last line needs its "\n" too, so a file cut off in the middle of a line is
            // refused even if the remainder would parse.
            if (end == std::string_view::npos)
                fail(text.empty() ? "файл пуст" : "строка не кончается переводом строки");
            readLine(withoutLineEnd(text.substr(start, end - start)));
            start = end + 1;
        }
        return hours;
    }

private:
    // The first line's, which every line must share.
    static LineEnds formOf(std::string_view text) {
        const std::size_t end = text.find('\n');
        // Looks at the byte before the first "\n"; end > 0 guards a text that begins with the line
        // feed. A text without one counts as LF and fails later in read.
        return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? LineEnds::CrLf
                                                                                 : LineEnds::Lf;
    }

    std::string_view withoutLineEnd(std::string_view line) const {
        const LineEnds form = line.ends_with('\r') ? LineEnds::CrLf : LineEnds::Lf;
        if (form != hours.lineEnds)
            fail("строки файла кончаются по-разному: первая — " + nameOf(hours.lineEnds) +
                 ", эта — " + nameOf(form));
        return form == LineEnds::CrLf ? line.substr(0, line.size() - 1) : line;
    }

    static std::string nameOf(LineEnds form) { return form == LineEnds::CrLf ? "CR LF" : "LF"; }

    [[noreturn]] void fail(std::size_t line, std::string_view reason) const {
        throw DamagedHoursError(fileName, line, reason);
    }
    [[noreturn]] void fail(std::string_view reason) const { fail(lineNumber, reason); }

    void readLine(std::string_view line) {
        // No setting word begins with a digit, so the first character is enough to choose. An
        // empty line goes to readSettingLine and is refused there as unknown.
        if (lineNumber == 1)
            readFormatLine(line);
        else if (!line.empty() && isDigit(line.front()))
            readModeLine(line);
        else
            readSettingLine(line);
    }

    void readFormatLine(std::string_view line) const {
        const std::string prefix = std::string(kHoursFormatName) + " ";
        // Separates a foreign file from one of another version: "smenograd-hours 2" passes here
        // and is refused below as an unknown version, while "smenograd-hours x" is no hours file
        // at all.
        if (!line.starts_with(prefix) || !numberOf(line.substr(prefix.size())))
            fail("это не файл часов (первая строка должна быть \"" + firstLine() + "\")");
        if (line != firstLine())
            fail("неизвестная версия формата " + std::string(line.substr(prefix.size())) +
                 " (программа знает версию " + std::to_string(kHoursFormatVersion) + ")");
    }

    void readSettingLine(std::string_view line) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const auto setting = std::find_if(kSettingLines.begin(), kSettingLines.end(),
                                          [&](const SettingLine& s) { return s.word == word; });
        if (setting == kSettingLines.end())
            fail("непонятная строка (бывают строки calendar, week, period и строки режимов)");
        const auto kind = static_cast<SettingKind>(setting - kSettingLines.begin());
        // Has to run before setValue, which sets the very flag that the repeat check reads.
        checkSettingPlace(kind);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        const std::optional<std::size_t> index = valueIndexOfWord(kind, value);
        if (!index)
            fail("у строки " + std::string(word) + " значение \"" + std::string(value) +
                 "\", а бывает " + listOf(*setting));
        setValue(hours, kind, *index);
        lastSetting = kind;
    }

    void checkSettingPlace(SettingKind kind) const {
        const std::string word(kSettingLines[kind].word);
        if (hasLine(hours, kind))
            fail("строка " + word + " повторяется");
        if (lastMode > 0)
            fail("строка " + word + " должна стоять перед строками режимов");
        // Equal kinds were refused above as repeats, so what remains is a true inversion, such as
        // week after period.
        if (lastSetting && *lastSetting > kind)
            fail("строка " + word + " должна стоять перед строкой " +
                 std::string(kSettingLines[*lastSetting].word));
    }

    void readModeLine(std::string_view line) {
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.size() != 4)
            fail(kModeLineShape);
        const std::optional<unsigned> mode = numberOf(fields[0]);
        const std::optional<int> start = minutesOf(fields[1]);
        const std::optional<int> end = minutesOf(fields[2]);
        // A missing value here means a wrong shape; a well-formed but impossible time such as
        // 24:00 has already thrown inside minutesOf with its own message.
        if (!mode || !start || !end)
            fail(kModeLineShape);
        // The number is checked before it is used as an index below, where mode 1 goes to slot 0.
        checkModeNumber(*mode);
        const WorkingTime time{*start, *end, breakOf(fields[3])};
        if (const std::optional<std::string> problem = workingTimeProblem(time))
            fail(*problem);
        hours.modes[*mode - 1] = time;
        lastMode = *mode;
    }

    // Accepts strictly rising numbers from 1 to modecount; gaps are fine, as a mode may have no
    // working time. lastMode is 0 until a mode line is read, and 0 is refused first, so equality
    // means a real repeat.
    void checkModeNumber(unsigned mode) const {
        if (mode == 0)
            fail("режима 0 не бывает (режимы нумеруются с 1)");
        if (mode > modecount)
            fail("режима " + std::to_string(mode) + " у расписания нет (режимов " +
                 std::to_string(modecount) + ")");
        if (mode == lastMode)
            fail("режим " + std::to_string(mode) + " повторяется");
        if (mode < lastMode)
            fail("режим " + std::to_string(mode) + " стоит после режима " +
                 std::to_string(lastMode) + " (режимы идут по порядку)");
    }

    // "HH:MM" within a day; nullopt for another shape.
    std::optional<int> minutesOf(std::string_view text) const {
        // Exactly five characters: "8:00" is refused, since clockText would write it back as
        // "08:00".
        if (text.size() != 5 || text[2] != ':' || !isDigit(text[0]) || !isDigit(text[1]) ||
            !isDigit(text[3]) || !isDigit(text[4]))
            return std::nullopt;
        const int hour = (text[0] - '0') * 10 + (text[1] - '0');
        const int minute = (text[3] - '0') * 10 + (text[4] - '0');
        if (hour >= 24 || minute >= 60)
            fail("времени " + std::string(text) + " не бывает (бывает от 00:00 до 23:59)");
        return hour * 60 + minute;
    }

    // The break in minutes, of at most the four digits that a day's minutes need.
    int breakOf(std::string_view text) const {
        // "-30" gets the message about a negative break, while "-x" falls through to the one about
        // the line's shape.
        if (text.starts_with('-') && numberOf(text.substr(1)))
            fail(kNegativeBreak);
        const std::optional<unsigned> minutes = numberOf(text);
        // Four digits still let 1440 to 9999 through; workingTimeProblem refuses those, since no
        // shift is longer than 1440 minutes. The cast to int cannot overflow.
        if (!minutes || text.size() > 4)
            fail(kModeLineShape);
        return static_cast<int>(*minutes);
    }

    std::string_view fileName;
    std::uint16_t modecount;
    std::size_t lineNumber = 0;
    std::optional<SettingKind> lastSetting;
    // 0 while no mode line has been read, which is also how checkSettingPlace knows that settings
    // may still come.
    unsigned lastMode = 0;
    ScheduleHours hours;
};

constexpr std::string_view kTimeDash = "–";

} // namespace

std::string clockText(int minutes) {
    char text[16];
    // Expects minutes within a day: 485 gives "08:05". Two padded digits are also what minutesOf
    // demands, so the writer can use this text in the file.
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

std::string spanText(const WorkingTime& time) {
    return clockText(time.start) + std::string(kTimeDash) + clockText(time.end);
}

// The line ends and the line flags are left out on purpose of the comparison: a file that merely
// spells out the defaults still counts as default hours.
bool ScheduleHours::isDefault() const {
    const ScheduleHours defaults;
    return std::none_of(modes.begin(), modes.end(),
                        [](const std::optional<WorkingTime>& time) { return time.has_value(); }) &&
           country == defaults.country && weekHours == defaults.weekHours &&
           period == defaults.period;
}

ScheduleHours hoursOfKeptModes(ScheduleHours hours, int keptModes) {
    // A negative count clears every mode, and one past the array clears none. With keptModes 2 the
    // clearing starts at index 2, which is mode 3; the settings stay.
    for (std::size_t k = static_cast<std::size_t>(std::max(keptModes, 0)); k < hours.modes.size();
         ++k)
        hours.modes[k].reset();
    return hours;
}

DamagedHoursError::DamagedHoursError(std::string_view fileName, std::size_t line,
                                     std::string_view reason)
    : StoreError(damagedHoursMessage(fileName, line, reason)), lineNumber(line) {}

std::optional<std::string> workingTimeProblem(const WorkingTime& time) {
    const auto withinDay = [](int minutes) { return minutes >= 0 && minutes < kMinutesADay; };
    // Comes before the break check because shiftMinutes gives a meaningful length just for times
    // within the day.
    if (!withinDay(time.start) || !withinDay(time.end))
        return "начало и конец должны лежать от 00:00 до 23:59";
    if (time.breakMinutes < 0)
        return std::string(kNegativeBreak);
    // 20:00 to 08:00 lasts 480 + 1440 - 1200 = 720 minutes, so a break of 719 passes and one of
    // 720 does not. Equal times make a shift of 1440, so a shift is never empty.
    if (time.breakMinutes >= time.shiftMinutes())
        return "перерыв " + std::to_string(time.breakMinutes) + " мин не короче смены (" +
               std::to_string(time.shiftMinutes()) + " мин)";
    return std::nullopt;
}

std::optional<std::string> hoursProblem(const ScheduleHours& hours, std::uint16_t modecount) {
    // Runs over all slots, not just the first modecount, so that a time left behind for a mode the
    // schedule no longer has is found. The first problem ends the search.
    for (int mode = 1; mode <= kMaxModes; ++mode) {
        const std::optional<WorkingTime>& time = hours.timeOf(mode);
        if (!time)
            continue;
        if (mode > modecount)
            return "режима " + std::to_string(mode) + " у расписания нет (режимов " +
                   std::to_string(modecount) + ")";
        if (const std::optional<std::string> problem = workingTimeProblem(*time))
            return "режим " + std::to_string(mode) + ": " + *problem;
    }
    if (weekIndexOf(hours.weekHours) == kWeekHours.size())
        return "рабочей недели " + std::to_string(hours.weekHours) + " часов не бывает (бывает " +
               listOf(kSettingLines[Week]) + ")";
    return std::nullopt;
}

std::vector<std::uint8_t> writeHoursFile(const ScheduleHours& hours) {
    const std::string_view lineEnd = hours.lineEnds == LineEnds::CrLf ? "\r\n" : "\n";
    std::string text = firstLine();
    text += lineEnd;
    // Settings in this order, then modes by rising number: the reader refuses any other order.
    for (const SettingKind kind : {Calendar, Week, Period}) {
        if (!hasLine(hours, kind))
            continue;
        const SettingLine& setting = kSettingLines[kind];
        // The value index must be a valid one; hoursProblem vouches for the week's.
        text += std::string(setting.word) + " " +
                std::string(setting.values[valueIndexOf(hours, kind)]);
        text += lineEnd;
    }
    for (int mode = 1; mode <= kMaxModes; ++mode) {
        if (const std::optional<WorkingTime>& time = hours.timeOf(mode)) {
            text += std::to_string(mode) + " " + clockText(time->start) + " " +
                    clockText(time->end) + " " + std::to_string(time->breakMinutes);
            text += lineEnd;
        }
    }
    return {text.begin(), text.end()};
}

ScheduleHours readHoursFile(std::span<const std::uint8_t> bytes, std::string_view fileName,
                            std::uint16_t modecount) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The result holds no views into the bytes, so the caller may release them afterwards.
    return HoursReader(fileName, modecount).read(text);
}

std::string_view calendarWord(CalendarCountry country) {
    return kSettingLines[Calendar].values[static_cast<std::size_t>(country)];
}

std::string_view periodWord(AccountingPeriod period) {
    return kSettingLines[Period].values[static_cast<std::size_t>(period)];
}

// The word must match exactly, case included: "ru" is found, "RU" is not.
std::optional<CalendarCountry> calendarOfWord(std::string_view word) {
    const std::optional<std::size_t> index = valueIndexOfWord(Calendar, word);
    if (!index)
        return std::nullopt;
    return static_cast<CalendarCountry>(*index);
}

std::optional<AccountingPeriod> periodOfWord(std::string_view word) {
    const std::optional<std::size_t> index = valueIndexOfWord(Period, word);
    if (!index)
        return std::nullopt;
    return static_cast<AccountingPeriod>(*index);
}

int monthsOfPeriod(AccountingPeriod period) {
    switch (period) {
    case AccountingPeriod::Month:
        return 1;
    case AccountingPeriod::Quarter:
        return 3;
    case AccountingPeriod::HalfYear:
        return 6;
    case AccountingPeriod::Year:
        return 12;
    }
    // Reached just by a value outside the enumeration, which then counts as one month.
    return 1;
}
