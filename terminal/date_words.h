#pragma once

#include <optional>
#include <store/dates.h>
#include <string_view>

// A date as the user writes it: "сегодня", "завтра", "вчера" (counted from today) or ISO
// YYYY-MM-DD. nullopt for anything else and for days outside years 1 to 9999.
std::optional<TDateTime> parseDateWord(std::string_view text, TDateTime today);

// YYYY-MM-DD, the year in four digits.
std::string isoDate(TDateTime date);
