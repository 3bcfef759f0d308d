#pragma once

#include <array>
#include <string_view>

// What marks a day wherever smena shows days: the month calendars and the chart.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {"Пн", "Вт", "Ср", "Чт",
                                                                  "Пт", "Сб", "Вс"};
inline constexpr std::string_view kChangedDayName = "изменённый день";
inline constexpr std::string_view kChangedMark = "*";
// Without colour a holiday is marked where a change is, after the day's number.
inline constexpr std::string_view kHolidayMark = "!";
