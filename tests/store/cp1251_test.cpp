#include "store/cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

TEST(Cp1251, CyrillicRoundTrips) {
    const std::string alphabet =
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    const std::vector<std::uint8_t> encoded = toCp1251(alphabet);
    EXPECT_EQ(encoded.size(), 66u);
    EXPECT_EQ(fromCp1251(encoded), alphabet);
    EXPECT_EQ(toCp1251("в день"), bytes("\xE2\x20\xE4\xE5\xED\xFC"));
    EXPECT_EQ(toCp1251("Ёё№€"), bytes("\xA8\xB8\xB9\x88"));
}

TEST(Cp1251, CharactersItLacksBecomeOneQuestionMarkEach) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    for (const Case& c : {Case{"ä", "?"}, Case{"a中b", "a?b"}, Case{"😀день", "?\xE4\xE5\xED\xFC"},
                          Case{"ж😀😀", "\xE6??"}, Case{"\xED\xA0\x80x", "?x"}, Case{"a\x80z", "a?z"},
                          Case{"ж\xD0", "\xE6?"}})
        EXPECT_EQ(toCp1251(c.text), bytes(c.bytes)) << c.text;
}

TEST(Cp1251, UndefinedByteReadsAsQuestionMark) {
    EXPECT_EQ(fromCp1251(bytes("a\x98z")), "a?z");
    EXPECT_EQ(fromCp1251(bytes(std::string_view("\0b", 2))), std::string("\0b", 2));
}

TEST(Cp1251, CutsByBytesAfterEncoding) {
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "ш";
    EXPECT_EQ(encodeCut(sixty, 50), std::vector<std::uint8_t>(50, 0xF8));
    EXPECT_EQ(encodeCut("中中中", 2), bytes("??"));
    EXPECT_EQ(encodeCut("абв", 10), bytes("\xE0\xE1\xE2"));
    EXPECT_EQ(storedForm(std::string(49, 'x') + "яя", 50), std::string(49, 'x') + "я");
}

TEST(Cp1251, ControlCharactersBecomeSpaces) {
    EXPECT_EQ(controlsAsSpaces(std::string_view("a\0b\nc\r\td\x1F\x7F", 10)), "a b c  d  ");
    EXPECT_EQ(controlsAsSpaces(" смена ~ё№"), " смена ~ё№");
    EXPECT_EQ(controlsAsSpaces(""), "");
}
