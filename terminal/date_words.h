#pragma once

#include <optional>
#include <store/dates.h>
#include <string_view>

// A date as the user writes it: "сегодня", "завтра", "вчера" or +N and -N days counted from
// today; DD.MM.YYYY, or DD.MM in today's year, the day and month in one or two digits; or ISO
// YYYY-MM-DD. nullopt for anything else, for days that the calendar does not have and for days
// outside years 1 to 9999.
std::optional<TDateTime> parseDateWord(std::string_view text, TDateTime today);

// YYYY-MM-DD, the year in four digits.
std::string isoDate(TDateTime date);
