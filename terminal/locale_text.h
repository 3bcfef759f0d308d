#pragma once

#include <string>
#include <string_view>

// The locale's encoding, which the program writes in and reads its arguments in; the program
// itself works in UTF-8.
class LocaleText {
public:
    // The encoding's name as nl_langinfo(CODESET) gives it.
    explicit LocaleText(std::string codeset);

    bool isUtf8() const { return utf8; }
    // UTF-8 text in the locale's encoding; a character that it lacks becomes '?'.
    std::string toLocale(std::string_view text) const;
    // An argument in UTF-8. In a locale of plain ASCII (the C locale) an argument is taken as
    // UTF-8 as typed, since such a locale has no way to write the program's Russian words.
    std::string fromLocale(std::string_view text) const;

private:
    std::string codeset;
    bool utf8;
    bool ascii;
};
