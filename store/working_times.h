#pragma once

#include "day_changes.h"
#include "records.h"
#include "store_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// When a mode is worked: from start to end, in minutes after midnight. An end at or before the
// start lies on the next day, so 20:00-08:00 is a night shift and 08:00-08:00 a day and a night.
struct WorkingTime {
    int start = 0;        // 0 to 1439
    int end = 0;          // 0 to 1439
    int breakMinutes = 0; // unpaid, taken from the shift's middle; shorter than the shift

    int shiftMinutes() const { return end > start ? end - start : end + 24 * 60 - start; }

    friend bool operator==(const WorkingTime&, const WorkingTime&) = default;
};

// A time of day as the programs show it: "08:00".
std::string clockText(int minutes);
// A working time as the programs show it: "20:00–08:00".
std::string spanText(const WorkingTime& time);

// The production calendar that a schedule follows.
enum class CalendarCountry { Russia, Belarus, Kazakhstan, None };
// Their short names, in that order, as the hours file and the calendar files name them.
inline constexpr std::array<std::string_view, 4> kCalendarCountryCodes = {"ru", "by", "kz", "none"};
// Over how long overtime and shortfall are summed.
enum class AccountingPeriod { Month, Quarter, HalfYear, Year };
// The months of one accounting period: 1, 3, 6 or 12.
int monthsOfPeriod(AccountingPeriod period);
// The working weeks that the norm knows, in hours.
inline constexpr std::array<int, 3> kWeekHours = {40, 36, 24};

// What a schedule keeps of hours: its modes' working times, its calendar, its working week and
// its accounting period. The default is what a schedule without an hours file has.
struct ScheduleHours {
    std::array<std::optional<WorkingTime>, kMaxModes> modes{}; // mode 1 first
    CalendarCountry country = CalendarCountry::Russia;
    int weekHours = 40;
    AccountingPeriod period = AccountingPeriod::Month;
    // The form of the file read, so that a rewrite keeps it: its line ends, and which of the
    // lines that may be left out it had.
    LineEnds lineEnds = LineEnds::Lf;
    bool countryLine = false;
    bool weekLine = false;
    bool periodLine = false;

    const std::optional<WorkingTime>& timeOf(int mode) const {
        return modes[static_cast<std::size_t>(mode - 1)];
    }
    // Nothing that needs a file: no working time, and every setting as by default.
    bool isDefault() const;

    friend bool operator==(const ScheduleHours&, const ScheduleHours&) = default;
};

// The hours file of a schedule, "raspN.hrs" beside its "raspN.skd": text a person can read,
//
//     smenograd-hours 1
//     calendar ru
//     week 40
//     period quarter
//     1 08:00 20:00 60
//     2 20:00 08:00 60
//
// the first line naming the format and its version; then, each optional and in this order, the
// production calendar (ru, by, kz or none), the working week (40, 36 or 24) and the accounting
// period (month, quarter, half-year or year); then one line a mode with a working time, in mode
// order: its number, start, end (HH:MM, 00:00 to 23:59) and unpaid break in minutes. Every line
// ends in "\n", or every line in "\r\n". A schedule with default hours has no such file.
inline constexpr std::string_view kHoursFormatName = "smenograd-hours";
inline constexpr int kHoursFormatVersion = 1;

// The largest sound file of the form: every optional line at its longest and a mode line for each
// mode with a four-digit break, so that a reader needs to look at no more.
constexpr std::size_t maxHoursFileBytes(LineEnds form) {
    const std::size_t lineEnd = form == LineEnds::CrLf ? 2 : 1;
    const std::size_t lines[] = {
        kHoursFormatName.size() + 2, std::string_view("calendar none").size(),
        std::string_view("week 40").size(), std::string_view("period half-year").size()};
    std::size_t total = 0;
    for (const std::size_t line : lines)
        total += line + lineEnd;
    return total + kMaxModes * (std::string_view("N HH:MM HH:MM 1439").size() + lineEnd);
}
// The largest sound file of either form.
inline constexpr std::size_t kMaxHoursFileBytes = maxHoursFileBytes(LineEnds::CrLf);

// A hours file that breaks the format: "Файл часов "rasp3.hrs" повреждён: строка 2: ...".
class DamagedHoursError : public StoreError {
public:
    // line 0: the file as a whole (its size).
    DamagedHoursError(std::string_view fileName, std::size_t line, std::string_view reason);
    std::size_t line() const { return lineNumber; }

private:
    std::size_t lineNumber;
};

// Why the working time cannot be kept (a time outside the day, a break that is negative or not
// shorter than the shift), as the part of a sentence; nullopt when it can.
std::optional<std::string> workingTimeProblem(const WorkingTime& time);
// Why the hours cannot be kept for a schedule of modecount modes: a working time that
// workingTimeProblem refuses or of a mode it does not have, or a working week not in kWeekHours.
std::optional<std::string> hoursProblem(const ScheduleHours& hours, std::uint16_t modecount);
// The hours without the working times of the modes past the first keptModes, which are gone or
// others in their places.
ScheduleHours hoursOfKeptModes(ScheduleHours hours, int keptModes);

// Whatever readHoursFile accepts, this writes back byte for byte. The hours are ones that
// hoursProblem lets through.
std::vector<std::uint8_t> writeHoursFile(const ScheduleHours& hours);
// Refuses 24:00 or later, minutes of 60 or more, a break that is negative or not shorter than the
// shift, a mode above modecount, a mode listed twice or out of order, and lines out of order,
// naming fileName and the first bad line.
ScheduleHours readHoursFile(std::span<const std::uint8_t> bytes, std::string_view fileName,
                            std::uint16_t modecount);

// The words of the file's calendar and period lines, which the transfer file writes too.
std::string_view calendarWord(CalendarCountry country);
std::string_view periodWord(AccountingPeriod period);
// nullopt for a word that the file does not have.
std::optional<CalendarCountry> calendarOfWord(std::string_view word);
std::optional<AccountingPeriod> periodOfWord(std::string_view word);
