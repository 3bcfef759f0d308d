#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of the shared settings file, in the INI form that Qt's settings class reads and
// writes on Linux, so that files written by either read the same in both. Only what the two
// integer settings need is understood; everything else in a file is carried through unchanged.

// A setting as the file holds it.
struct SettingValue {
    enum class Kind {
        Missing, // no such key, or a value that reads as nothing ("@Invalid()")
        Text,
        OtherType, // a list, a byte array, a rectangle, a stored variant, ...
    };
    Kind kind = Kind::Missing;
    std::string text;   // UTF-8, for Text
    std::string stored; // the value's bytes in the file, to tell one wrong value from another
};

// The key's value in the section; of several, the last counts. Sections and keys are matched
// exactly, after their %XX escapes; the value's quotes and escapes are undone.
SettingValue findSetting(std::string_view fileText, std::string_view section, std::string_view key);

// The file's text with the key set to a plain value (digits and a sign): the last occurrence's
// value is replaced; a missing key goes at the end of the section's last block, a missing section
// at the end of the file. Every other byte stays as it is. nullopt when the value would not read
// back (a file that ends inside quotes or after a backslash).
std::optional<std::string> withSetting(std::string_view fileText, std::string_view section,
                                       std::string_view key, std::string_view plainValue);

// The key set to a text (UTF-8), written as the settings class writes a text, with the same
// placement and check as withSetting.
std::optional<std::string> withTextSetting(std::string_view fileText, std::string_view section,
                                           std::string_view key, std::string_view text);

// Plain decimal only, counted up to the first NUL: an optional minus sign, then digits, within
// 32 bits.
std::optional<int> parseDecimal(std::string_view text);
