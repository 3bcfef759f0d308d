/*
 * Tells what kind of day a date is: from the listed days when its year was loaded from a file,
 * from the country's law for other years, and from the weekday alone when no country is set.
 * Loading merges the shipped table with the user's year files, a user year replacing the shipped
 * one whole, and sorts the two vectors that the lookups search. Adding a user calendar goes the
 * other way: the days are split into one file a year, and these are put in place under a folder
 * lock, with earlier ones restored if a later one fails.
 */
#include "production_calendar.h"

#include "calendar_file_rules.h"
#include "file_access.h"
#include "law_holidays.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace {

constexpr std::string_view kShippedPrefix = "production-calendar-";
constexpr std::string_view kTableSuffix = ".tsv";
constexpr std::string_view kUserFolderName = "calendars";

std::string_view codeOf(CalendarCountry country) {
    if (country == CalendarCountry::None)
        throw std::invalid_argument("a production calendar needs a country");
    // The enum's value is the index, so the codes must stay in the order of CalendarCountry.
    return kCalendarCountryCodes[static_cast<std::size_t>(country)];
}

int yearOf(TDateTime date) {
    return DecodeDate(date).year;
}

CalendarDayFacts weekFacts(TDateTime date) {
    return {isSaturdayOrSunday(date) ? DayKind::Weekend : DayKind::Working, {}};
}

std::optional<CalendarTable> readTableFile(const std::filesystem::path& path) {
    const auto bytes = readReplacedFile(path, kMaxCalendarFileBytes + 1);
    if (!bytes)
        return std::nullopt;
    return readCalendarTableWithOrigin(*bytes, path.filename().string());
}

// The year that a kept file's name gives, for the country: "production-calendar-ru-2027.tsv".
std::optional<int> keptYearOf(std::string_view name, CalendarCountry country) {
    const std::string prefix = std::string(kShippedPrefix) + std::string(codeOf(country)) + "-";
    // The exact size leaves room for four year characters and keeps the substr below within the
    // name. The shipped table's own name, which has no year, is refused here too.
    if (name.size() != prefix.size() + 4 + kTableSuffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(kTableSuffix))
        return std::nullopt;
    int year = 0;
    for (const char c : name.substr(prefix.size(), 4)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        year = year * 10 + (c - '0');
    }
    return isWithinYears(year) ? std::optional<int>(year) : std::nullopt;
}

std::map<int, CalendarTable> readUserYears(const std::filesystem::path& folder,
                                           CalendarCountry country) {
    std::map<int, CalendarTable> years;
    if (folder.empty())
        return years;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A folder that does not exist means no user years. Any other error skips the loop and is
    // thrown after it.
    if (error == std::errc::no_such_file_or_directory)
        return years;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        const std::optional<int> year = keptYearOf(path.filename().string(), country);
        if (!year)
            continue;
        std::optional<CalendarTable> table = readTableFile(path);
        if (!table)
            continue; // removed meanwhile
        // A kept year is answered from its file alone, so a day of another year would end up in
        // the list without its year being marked as kept, or among the days of another file.
        for (const ProductionDay& day : table->days)
            if (yearOf(day.date) != *year)
                throwDamagedCalendar(path.filename().string(), {},
                                     "в нём день " + dateText(day.date) + ", а хранит он " +
                                         std::to_string(*year) + " год");
        years.emplace(*year, std::move(*table));
    }
    // A failed increment also ends the loop, so this check keeps a half-read folder from passing
    // for a complete one.
    if (error)
        throwFileError(kReadAction, folder, error.value());
    return years;
}

// One year's file on its way to disk. The previous bytes are filled in just before the commit;
// nullopt then means that there was no file, and restoring removes the new one.
struct YearFile {
    int year = 0;
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    std::optional<std::vector<std::uint8_t>> previous;
};

std::vector<YearFile> yearFilesOf(const std::filesystem::path& folder, CalendarCountry country,
                                  std::span<const ProductionDay> days, std::string_view origin) {
    std::vector<YearFile> files;
    const std::string keptOrigin = keepableText(origin);
    // Each pass takes one run of days of the same year: days from December 2026 to January 2027
    // make two files. This needs the days in date order, or a year would come up twice under the
    // same file name.
    for (std::size_t first = 0; first < days.size();) {
        const int year = yearOf(days[first].date);
        std::size_t last = first;
        while (last < days.size() && yearOf(days[last].date) == year)
            ++last;
        files.push_back({year, folder / userCalendarFileName(country, year),
                         writeCalendarTable(days.subspan(first, last - first), keptOrigin),
                         std::nullopt});
        first = last;
    }
    return files;
}

// Puts back what the files held before, as far as the system lets: after a failed commit.
void restoreYearFiles(std::span<const YearFile> files) noexcept {
    for (const YearFile& file : files) {
        // The try is inside the loop so that a file that cannot be restored does not keep the
        // others from being put back.
        try {
            if (!file.previous) {
                removeFile(file.path);
                continue;
            }
            ReplacementFile restored(file.path);
            restored.write(*file.previous);
            restored.commit();
        } catch (const StoreError&) {
            // The first failure is the one told.
        }
    }
}

void writeYearFiles(std::vector<YearFile>& files) {
    // Every year written aside before any is put in place: a failed write changes nothing.
    std::vector<std::unique_ptr<ReplacementFile>> replacements;
    for (const YearFile& file : files) {
        replacements.push_back(std::make_unique<ReplacementFile>(file.path));
        replacements.back()->write(file.bytes);
    }
    for (std::size_t k = 0; k < replacements.size(); ++k) {
        try {
            files[k].previous = readReplacedFile(files[k].path, kMaxCalendarFileBytes + 1);
            replacements[k]->commit();
        } catch (const StoreError&) {
            // Only the k files committed before this one are restored: if the third fails, k is 2
            // and files 0 and 1 go back. The error then goes on to the caller.
            restoreYearFiles(std::span<const YearFile>(files).first(k));
            throw;
        }
    }
}

} // namespace

const ProductionCalendar::KeptYear* ProductionCalendar::keptYear(int year) const {
    // The binary search relies on load having sorted the years.
    const auto found = std::lower_bound(years.begin(), years.end(), year,
                                        [](const KeptYear& kept, int y) { return kept.year < y; });
    return found != years.end() && found->year == year ? &*found : nullptr;
}

CalendarDayFacts ProductionCalendar::listedDay(TDateTime date) const {
    const auto found =
        std::lower_bound(listed.begin(), listed.end(), date,
                         [](const ProductionDay& day, TDateTime d) { return day.date < d; });
    // In a kept year a date that is not listed follows its weekday; the law is not asked about it.
    if (found == listed.end() || found->date != date)
        return weekFacts(date);
    switch (found->kind) {
    case DayKind::Holiday:
        // The name belongs to the listed day, so the facts must not be used after the calendar is
        // gone.
        return {DayKind::Holiday, found->holiday};
    case DayKind::DayOff:
        // A listed day off on a Saturday or Sunday is that weekend day.
        return {isSaturdayOrSunday(date) ? DayKind::Weekend : DayKind::DayOff, {}};
    default:
        // Other kinds stand as listed, even on a Saturday or Sunday.
        return {found->kind, {}};
    }
}

CalendarDayFacts ProductionCalendar::day(TDateTime date) const {
    if (whose == CalendarCountry::None)
        return weekFacts(date);
    if (keptYear(yearOf(date)))
        return listedDay(date);
    return lawDayOf(whose, date);
}

YearSource ProductionCalendar::sourceOf(int year) const {
    if (whose == CalendarCountry::None)
        return YearSource::None;
    const KeptYear* kept = keptYear(year);
    return kept ? kept->source : YearSource::Law;
}

std::string ProductionCalendar::originOf(int year) const {
    const KeptYear* kept = keptYear(year);
    return kept && kept->source == YearSource::UserFile ? kept->origin : std::string();
}

ProductionCalendar ProductionCalendar::load(CalendarCountry country,
                                            const std::filesystem::path& shippedFolder,
                                            const std::filesystem::path& userFolder) {
    ProductionCalendar calendar;
    calendar.whose = country;
    if (country == CalendarCountry::None)
        return calendar;
    std::map<int, CalendarTable> userYears = readUserYears(userFolder, country);
    if (std::optional<CalendarTable> shipped =
            shippedFolder.empty()
                ? std::nullopt
                : readTableFile(shippedFolder / shippedCalendarFileName(country))) {
        for (ProductionDay& day : shipped->days) {
            const int year = yearOf(day.date);
            // The user's file replaces the whole year: shipped days of that year are dropped even
            // where the user's file does not list them.
            if (userYears.contains(year))
                continue;
            // Comparing with the last year alone is enough to enter each year once, as long as the
            // shipped days come in date order.
            if (calendar.years.empty() || calendar.years.back().year != year)
                calendar.years.push_back({year, YearSource::Data, {}});
            calendar.listed.push_back(std::move(day));
        }
    }
    for (auto& [year, table] : userYears) {
        calendar.years.push_back({year, YearSource::UserFile, std::move(table.origin)});
        std::move(table.days.begin(), table.days.end(), std::back_inserter(calendar.listed));
    }
    // User years were appended after the shipped ones: shipped 2025 and 2027 with a user's 2026
    // stand as 2025, 2027, 2026 until sorted. The listed days need the same.
    std::sort(calendar.years.begin(), calendar.years.end(),
              [](const KeptYear& a, const KeptYear& b) { return a.year < b.year; });
    std::stable_sort(
        calendar.listed.begin(), calendar.listed.end(),
        [](const ProductionDay& a, const ProductionDay& b) { return a.date < b.date; });
    return calendar;
}

std::string shippedCalendarFileName(CalendarCountry country) {
    return std::string(kShippedPrefix) + std::string(codeOf(country)) + std::string(kTableSuffix);
}

std::string userCalendarFileName(CalendarCountry country, int year) {
    std::string digits = std::to_string(year);
    // Year 987 becomes "0987", since keptYearOf accepts exactly four digits when the file is read
    // back.
    digits.insert(0, 4 - std::min<std::size_t>(4, digits.size()), '0');
    return std::string(kShippedPrefix) + std::string(codeOf(country)) + "-" + digits +
           std::string(kTableSuffix);
}

std::filesystem::path shippedCalendarFolder(const std::filesystem::path& programFolder) {
    // An empty path makes load go without a shipped table.
    if (programFolder.empty())
        return {};
    const std::filesystem::path besideBin =
        (programFolder / SMENOGRAD_CALENDARS_FROM_BIN).lexically_normal();
    std::error_code error;
    // With the error code a failed look counts as no folder instead of throwing, and the second
    // place is returned unchecked.
    if (std::filesystem::is_directory(besideBin, error))
        return besideBin;
    return (programFolder / SMENOGRAD_CALENDARS_FROM_PROGRAMS).lexically_normal();
}

std::filesystem::path userCalendarFolder(const std::filesystem::path& storeFolder) {
    return storeFolder / kUserFolderName;
}

std::vector<int> addUserCalendar(const std::filesystem::path& userFolder, CalendarCountry country,
                                 std::span<const ProductionDay> days, std::string_view origin) {
    // Checked before anything touches the disk, because yearFilesOf depends on this order. The
    // first day has no earlier one to be compared with.
    for (std::size_t k = 0; k < days.size(); ++k)
        if (listedDayFault(days[k], k == 0 ? nullptr : &days[k - 1]))
            throw std::invalid_argument("the days to keep must be in date order");
    std::vector<YearFile> files = yearFilesOf(userFolder, country, days, origin);
    // With no days, neither the folder nor a lock is made.
    if (files.empty())
        return {};
    makeFolder(userFolder);
    // Held until the return, so that it covers both the clearing of leftovers and the writing. The
    // folder has to exist by now.
    const FolderLock lock(userFolder, files.front().path);
    std::vector<std::string> names;
    for (const YearFile& file : files)
        names.push_back(file.path.filename().string());
    // Done before writeYearFiles starts its own replacements for the same names.
    removeLeftoverTemporaries(userFolder, names);
    writeYearFiles(files);
    std::vector<int> added;
    for (const YearFile& file : files)
        added.push_back(file.year);
    return added;
}
