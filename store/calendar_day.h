#pragma once

#include <cstdint>
#include <string_view>

// What the production calendar says of a day.
enum class DayKind : std::uint8_t {
    Working,        // a weekday, full working day
    Weekend,        // a Saturday or Sunday off
    Holiday,        // a non-working holiday, named
    DayOff,         // another non-working weekday: a day off moved onto it, or decreed
    Shortened,      // a working day one hour shorter, before a holiday
    WorkingWeekend, // a Saturday or Sunday that is a working day
};

constexpr bool isWorkingDay(DayKind kind) {
    return kind == DayKind::Working || kind == DayKind::Shortened ||
           kind == DayKind::WorkingWeekend;
}

struct CalendarDayFacts {
    DayKind kind = DayKind::Working;
    std::string_view holiday; // the holiday's name, UTF-8; empty unless kind is Holiday
};
