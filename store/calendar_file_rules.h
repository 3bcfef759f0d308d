#pragma once

#include "production_calendar.h"

#include <optional>
#include <string>
#include <string_view>

// What the readers of the calendar files share: their message, and the rules of a listed day.

// where: "строка 5", or "строка 5, элемент <day>"; empty for the file as a whole.
[[noreturn]] void throwDamagedCalendar(std::string_view fileName, std::string_view where,
                                       std::string_view reason);

// Why a text of a file (a holiday's name, an origin) cannot be kept: not UTF-8, or a control
// character in it; nullopt when it can.
std::optional<std::string> textFault(std::string_view text);
// The text with each byte that textFault would refuse as "?".
std::string keepableText(std::string_view text);

// Why the day cannot follow the one before it (nullptr for the first) in a calendar: a repeated
// or earlier date, or a working weekend day that is no Saturday or Sunday; nullopt when it can.
std::optional<std::string> listedDayFault(const ProductionDay& day, const ProductionDay* previous);

// The date of the parts when it exists in years 1 to 9999.
std::optional<TDateTime> existingDate(unsigned year, unsigned month, unsigned day);

bool isSaturdayOrSunday(TDateTime date);
