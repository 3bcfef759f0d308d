#pragma once

#include "calendar_day.h"
#include "dates.h"
#include "store_error.h"
#include "working_times.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One listed day of a calendar file.
struct ProductionDay {
    TDateTime date = 0;
    DayKind kind = DayKind::DayOff; // Holiday, DayOff, Shortened or WorkingWeekend
    std::string holiday;            // UTF-8, for a Holiday
    std::optional<TDateTime> movedFrom;

    friend bool operator==(const ProductionDay&, const ProductionDay&) = default;
};

// A calendar file that breaks its form: "Файл производственного календаря "x.tsv" повреждён:
// строка 5: ..." (for the XML form "строка 5, элемент <day>: ...").
class DamagedCalendarError : public StoreError {
public:
    using StoreError::StoreError;
};

// The largest calendar file read, of either form: the shipped ones are a few kilobytes.
inline constexpr std::size_t kMaxCalendarFileBytes = 1024 * 1024;

// The shipped form (tab-separated UTF-8, see the data's README), and the common XML form
// (<calendar year="2027"><holidays>..</holidays><days><day d="01.01" t="1" h="1" f=".."/>..).
// Both in date order, at least one day; throw DamagedCalendarError.
std::vector<ProductionDay> readCalendarTable(std::span<const std::uint8_t> bytes,
                                             std::string_view fileName);
std::vector<ProductionDay> readCalendarXml(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName);

// A table with what a kept year says of where it came from: a line "# источник: <origin>"
// after the column line.
struct CalendarTable {
    std::vector<ProductionDay> days;
    std::string origin; // empty without that line

    friend bool operator==(const CalendarTable&, const CalendarTable&) = default;
};
CalendarTable readCalendarTableWithOrigin(std::span<const std::uint8_t> bytes,
                                          std::string_view fileName);
// The days in date order; whatever the table reader accepts, this writes back byte for byte. The
// origin line is written when an origin is given.
std::vector<std::uint8_t> writeCalendarTable(std::span<const ProductionDay> days,
                                             std::string_view origin = {});
// A file that the user adds, of either form: XML when its first sign, past a byte order mark and
// white space, is "<", else the table.
std::vector<ProductionDay> readCalendarFile(std::span<const std::uint8_t> bytes,
                                            std::string_view fileName);

// Where a year's days come from.
enum class YearSource { Data, UserFile, Law, None };
// Shown wherever a year known only from the law is shown.
inline constexpr std::string_view kLawHolidaysNote = "праздники по закону, без переносов";

// The production calendar of one country: its shipped years, the user's added years (which
// outrank them), and for other years the fixed holidays of the country's law.
class ProductionCalendar {
public:
    // No calendar: every weekday a working day, no holidays.
    ProductionCalendar() = default;
    // Reads the country's shipped file from shippedFolder and the user's kept years from
    // userFolder. A missing file or folder (or an empty path) is no data; a damaged file throws
    // DamagedCalendarError, an unreadable one FileError.
    static ProductionCalendar load(CalendarCountry country,
                                   const std::filesystem::path& shippedFolder,
                                   const std::filesystem::path& userFolder);

    CalendarCountry country() const { return whose; }
    CalendarDayFacts day(TDateTime date) const;
    YearSource sourceOf(int year) const;
    // For a UserFile year: the file it was added from, as the user named it.
    std::string originOf(int year) const;

private:
    struct KeptYear {
        int year = 0;
        YearSource source = YearSource::Data;
        std::string origin;
    };
    const KeptYear* keptYear(int year) const;
    CalendarDayFacts listedDay(TDateTime date) const;

    CalendarCountry whose = CalendarCountry::None;
    std::vector<KeptYear> years;       // in year order
    std::vector<ProductionDay> listed; // the listed days of those years, in date order
};

// The shipped file of a country: "production-calendar-ru.tsv".
std::string shippedCalendarFileName(CalendarCountry country);
// A user's kept year of a country: "production-calendar-ru-2027.tsv".
std::string userCalendarFileName(CalendarCountry country, int year);

// The folder of the shipped calendars, beside the programs: share/smenograd/calendars of the
// folder above the programs' (the build's bin, the installed bin), else of the folder two above
// (the installed companions' own folder). Empty for an unknown (empty) program folder.
std::filesystem::path shippedCalendarFolder(const std::filesystem::path& programFolder);
// The user's added years: <store>/calendars.
std::filesystem::path userCalendarFolder(const std::filesystem::path& storeFolder);
// Keeps the years of a file that the user added for the country (not None), replacing only those
// years, each as a table with the origin: all or nothing. The days must be in date order, as the
// readers give them. Returns the years added.
std::vector<int> addUserCalendar(const std::filesystem::path& userFolder, CalendarCountry country,
                                 std::span<const ProductionDay> days, std::string_view origin);
