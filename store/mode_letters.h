#pragma once

#include <string>
#include <string_view>
#include <vector>

// The letter that stands for each mode where there is no colour, in mode order, each a UTF-8
// character: the first letter of the mode's name. When an earlier mode already has that letter
// (case aside), the first letter of a later word of the name is taken, then any later letter of
// it; a name with none left gets the first Latin capital from A that is free. Digits are never
// taken, since the letter stands right after a day's number. No mode takes one of the reserved
// letters as it is written (the absences' capitals shown beside the modes).
std::vector<std::string> modeLetters(const std::vector<std::string>& names,
                                     const std::vector<std::string>& reserved = {});

// What stands for a day without a mode where a mode's letter would.
inline constexpr std::string_view kNoModeLetter = "-";
