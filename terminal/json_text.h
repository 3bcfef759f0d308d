#pragma once

#include "shown_schedule.h"

#include <store/colors.h>
#include <string>
#include <string_view>
#include <vector>

// JSON in UTF-8; with asciiOnly every character beyond ASCII is written as a \u escape, so that
// the text reads the same in any locale's encoding. Dates are ISO, colours "#rrggbb".
struct JsonStyle {
    bool asciiOnly = false;
};

// The pieces that every JSON output of smena is made of.
std::string jsonString(std::string_view text, JsonStyle style);
std::string hexColour(TColor colour);
std::string boolean(bool value);
// {"number", "name", "color"}
std::string modeJson(int number, const ShownMode& mode, JsonStyle style);
// Items one a line, indented, between the brackets of a top-level member.
std::string itemLines(const std::vector<std::string>& items);
