#pragma once

#include "working_times.h"

#include <array>
#include <cstddef>
#include <string_view>

// The production calendars that a schedule may follow, in the order the programs list them.
inline constexpr std::array<CalendarCountry, 4> kCalendarCountries = {
    CalendarCountry::Russia, CalendarCountry::Belarus, CalendarCountry::Kazakhstan,
    CalendarCountry::None};

// The name that the programs show for a schedule's calendar, UTF-8.
constexpr std::string_view calendarCountryName(CalendarCountry country) {
    switch (country) {
    case CalendarCountry::Russia:
        return "Россия";
    case CalendarCountry::Belarus:
        return "Беларусь";
    case CalendarCountry::Kazakhstan:
        return "Казахстан";
    case CalendarCountry::None:
        break;
    }
    return "без календаря";
}
