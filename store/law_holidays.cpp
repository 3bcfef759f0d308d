#include "law_holidays.h"

#include "calendar_file_rules.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <string_view>

namespace {

struct LawHoliday {
    unsigned month = 1;
    unsigned day = 1;
    std::string_view name;
    bool movesDayOff = false; // when it falls on a Saturday or Sunday
};

struct CountryLaw {
    std::span<const LawHoliday> holidays; // in date order
    bool shortensEve = false;             // the working day before a holiday is an hour shorter
};

constexpr std::string_view kRussianNewYear = "Новогодние каникулы";
// The January days off are moved by the yearly decree alone, the others by the law itself.
constexpr std::array kRussianHolidays = {
    LawHoliday{1, 1, kRussianNewYear},
    LawHoliday{1, 2, kRussianNewYear},
    LawHoliday{1, 3, kRussianNewYear},
    LawHoliday{1, 4, kRussianNewYear},
    LawHoliday{1, 5, kRussianNewYear},
    LawHoliday{1, 6, kRussianNewYear},
    LawHoliday{1, 7, "Рождество Христово"},
    LawHoliday{1, 8, kRussianNewYear},
    LawHoliday{2, 23, "День защитника Отечества", true},
    LawHoliday{3, 8, "Международный женский день", true},
    LawHoliday{5, 1, "Праздник Весны и Труда", true},
    LawHoliday{5, 9, "День Победы", true},
    LawHoliday{6, 12, "День России", true},
    LawHoliday{11, 4, "День народного единства", true},
};

constexpr std::string_view kBelarusianNewYear = "Новый год";
// The law as it stands, with 2 January; Radunitsa, which follows Easter, is left out.
constexpr std::array kBelarusianHolidays = {
    LawHoliday{1, 1, kBelarusianNewYear},
    LawHoliday{1, 2, kBelarusianNewYear},
    LawHoliday{1, 7, "Рождество Христово (православное Рождество)"},
    LawHoliday{3, 8, "День женщин"},
    LawHoliday{5, 1, "Праздник труда"},
    LawHoliday{5, 9, "День Победы"},
    LawHoliday{7, 3, "День Независимости Республики Беларусь (День Республики)"},
    LawHoliday{11, 7, "День Октябрьской революции"},
    LawHoliday{12, 25, "Рождество Христово (католическое Рождество)"},
};

constexpr std::string_view kKazakhNewYear = "Новый год";
constexpr std::string_view kNauryz = "Наурыз мейрамы";
// Kurban Ait, which follows the lunar calendar, is left out; the religious feasts move no day
// off.
constexpr std::array kKazakhHolidays = {
    LawHoliday{1, 1, kKazakhNewYear, true},
    LawHoliday{1, 2, kKazakhNewYear, true},
    LawHoliday{1, 7, "Православное Рождество"},
    LawHoliday{3, 8, "Международный женский день", true},
    LawHoliday{3, 21, kNauryz, true},
    LawHoliday{3, 22, kNauryz, true},
    LawHoliday{3, 23, kNauryz, true},
    LawHoliday{5, 1, "Праздник единства народа Казахстана", true},
    LawHoliday{5, 7, "День защитника Отечества", true},
    LawHoliday{5, 9, "День Победы", true},
    LawHoliday{7, 6, "День Столицы", true},
    LawHoliday{8, 30, "День Конституции Республики Казахстан", true},
    LawHoliday{10, 25, "День Республики", true},
    LawHoliday{12, 16, "День Независимости", true},
};

CountryLaw lawOf(CalendarCountry country) {
    switch (country) {
    case CalendarCountry::Russia:
        return {kRussianHolidays, true};
    case CalendarCountry::Belarus:
        return {kBelarusianHolidays, true};
    case CalendarCountry::Kazakhstan:
        return {kKazakhHolidays, false};
    case CalendarCountry::None:
        break;
    }
    return {};
}

const LawHoliday* holidayOn(const CountryLaw& law, TDateTime date) {
    const std::chrono::year_month_day parts{toSysDays(date)};
    const auto month = static_cast<unsigned>(parts.month());
    const auto day = static_cast<unsigned>(parts.day());
    for (const LawHoliday& holiday : law.holidays)
        if (holiday.month == month && holiday.day == day)
            return &holiday;
    return nullptr;
}

// Whether a holiday of the year on a Saturday or Sunday moves its day off onto the date: each to
// the first working day after it that no earlier one took.
bool isMovedDayOff(const CountryLaw& law, int year, TDateTime date) {
    std::array<TDateTime, kKazakhHolidays.size()> taken{};
    std::size_t takenCount = 0;
    const auto isTaken = [&](TDateTime day) {
        return std::find(taken.begin(), taken.begin() + takenCount, day) !=
               taken.begin() + takenCount;
    };
    for (const LawHoliday& holiday : law.holidays) {
        const TDateTime holidayDate =
            *existingDate(static_cast<unsigned>(year), holiday.month, holiday.day);
        if (holidayDate >= date)
            break;
        if (!holiday.movesDayOff || !isSaturdayOrSunday(holidayDate))
            continue;
        TDateTime target = holidayDate + 1;
        while (isSaturdayOrSunday(target) || holidayOn(law, target) || isTaken(target))
            ++target;
        if (target == date)
            return true;
        taken[takenCount++] = target;
    }
    return false;
}

} // namespace

CalendarDayFacts lawDayOf(CalendarCountry country, TDateTime date) {
    const CountryLaw law = lawOf(country);
    if (const LawHoliday* holiday = holidayOn(law, date))
        return {DayKind::Holiday, holiday->name};
    if (isSaturdayOrSunday(date))
        return {DayKind::Weekend, {}};
    if (isMovedDayOff(law, DecodeDate(date).year, date))
        return {DayKind::DayOff, {}};
    if (law.shortensEve && holidayOn(law, date + 1))
        return {DayKind::Shortened, {}};
    return {DayKind::Working, {}};
}
