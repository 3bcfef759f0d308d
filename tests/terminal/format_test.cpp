// The small rules of the output: letters, contrast, colour choice, text columns, JSON strings,
// the locale's encoding.
#include <gtest/gtest.h>
#include <store/colors.h>
#include <store/mode_letters.h>
#include <terminal/colour_output.h>
#include <terminal/json_output.h>
#include <terminal/locale_text.h>
#include <terminal/terminal_text.h>

namespace {

using Names = std::vector<std::string>;

// Letters are handed out in the order of the names, and each keeps the case it has in its name. In
// the second case "в день" takes "в", "в ночь" skips that and the space and gets "н", and
// "выходной" finds "в" taken and gets "ы".
TEST(ModeLetters, FirstLetterElseAFreeOneOfTheSameName) {
    struct Case {
        Names names;
        Names letters;
    };
    // A failure is labelled with the first name, so each case needs at least one.
    for (const Case& c : {
             Case{{"день", "ночь", "отдых"}, {"д", "н", "о"}},
             Case{{"в день", "в ночь", "выходной"}, {"в", "н", "ы"}},
             // Case aside: "Д" is taken by "день".
             Case{{"день", "Дежурство"}, {"д", "е"}},
             Case{{"Ёлка", "ёж"}, {"Ё", "ж"}},
             // Digits and signs are never letters; a name without a free letter gets A, B...
             Case{{"8.00-17.00", "20:00", "а", "а"}, {"A", "B", "а", "C"}},
             Case{{"", "Б", "б"}, {"A", "Б", "B"}},
             Case{{"1-я смена", "2-я смена"}, {"я", "с"}},
         })
        EXPECT_EQ(modeLetters(c.names), c.letters) << c.names.front();
}

// Green weighs most and blue least: pure red has luminance 0.213 and gets black text, pure blue
// 0.072 and gets white. The greys 117 and 118 come to about 0.178 and 0.181, on either side of the
// limit.
TEST(Contrast, BlackOrWhiteTextByLuminance) {
    struct Case {
        TColor background;
        bool black;
    };
    for (const Case& c :
         {Case{makeColor(255, 255, 255), true}, Case{makeColor(0, 0, 0), false},
          Case{makeColor(250, 200, 40), true}, Case{makeColor(30, 60, 230), false},
          Case{makeColor(255, 0, 0), true}, Case{makeColor(0, 0, 255), false},
          Case{makeColor(0, 128, 0), false}, Case{makeColor(0, 200, 0), true},
          // Luminance 0.179 is where both contrasts meet.
          Case{makeColor(117, 117, 117), false}, Case{makeColor(118, 118, 118), true}})
        EXPECT_EQ(blackTextOn(c.background), c.black)
            << redOf(c.background) << ',' << greenOf(c.background) << ',' << blueOf(c.background);
}

// The arguments after the choice are whether the output is a terminal, then the values of NO_COLOR
// and TERM, with nullptr for an unset variable.
TEST(ColourChoice, AutoOnlyOnATerminalWithoutNoColourOrADumbTerminal) {
    EXPECT_TRUE(usesColour(ColourChoice::Auto, true, nullptr, "xterm-256color"));
    EXPECT_TRUE(usesColour(ColourChoice::Auto, true, "", nullptr)) << "an empty NO_COLOR";
    EXPECT_FALSE(usesColour(ColourChoice::Auto, false, nullptr, "xterm"));
    EXPECT_FALSE(usesColour(ColourChoice::Auto, true, "1", "xterm"));
    EXPECT_FALSE(usesColour(ColourChoice::Auto, true, nullptr, "dumb"));
    // All three conditions speak against colour here, and the explicit choice still wins.
    EXPECT_TRUE(usesColour(ColourChoice::Always, false, "1", "dumb"));
    EXPECT_FALSE(usesColour(ColourChoice::Never, true, nullptr, "xterm"));
}

TEST(TerminalText, ColumnsCountCharactersAndControlsAreReplaced) {
    // 11 characters but 17 bytes in UTF-8, so counting bytes would misalign Russian headings.
    EXPECT_EQ(columnsOf("Январь 2027"), 11u);
    EXPECT_EQ(centred("Май 2010", 20), "      Май 2010      ");
    // An odd remainder goes to the right: 20 - 11 = 9 spaces, 4 before and 5 after.
    EXPECT_EQ(centred("Январь 2027", 20), "    Январь 2027     ");
    EXPECT_EQ(centred(std::string(25, 'x'), 20), std::string(25, 'x'));
    // The literal is split because "d" is a hex digit and would otherwise join the \x9b escape.
    // The two bytes c2 9b are one control character and give one "?", while the no-break space c2
    // a0 is kept.
    EXPECT_EQ(printable("a\x1b[31mb\nc\x7f\xc2\x9b"
                        "d\xc2\xa0"),
              "a?[31mb?c??d\xc2\xa0");
}

TEST(Json, StringsAreEscapedAndAsciiOnlyWhereAsked) {
    const ShownSchedule schedule{"\"Б\"\\\n\t\x01", {{"€ 😀", makeColor(1, 2, 255)}}};
    const TDateTime date = EncodeDate(2027, 1, 14);
    // Mode numbers count from 1, so 1 picks the first mode in the list.
    EXPECT_EQ(dateJson(date, schedule, {1, false}, {false}),
              "{\"date\": \"2027-01-14\", \"schedule\": \"\\\"Б\\\"\\\\\\n\\t\\u0001\", "
              "\"mode\": {\"number\": 1, \"name\": \"€ 😀\", \"color\": \"#0102ff\"}, "
              "\"changed\": false}\n");
    // Mode 0 stands for no mode and becomes null.
    EXPECT_EQ(dateJson(date, schedule, {0, true}, {true}),
              "{\"date\": \"2027-01-14\", \"schedule\": \"\\\"\\u0411\\\"\\\\\\n\\t\\u0001\", "
              "\"mode\": null, \"changed\": true}\n");
    EXPECT_NE(dateJson(date, schedule, {1, false}, {true}).find("\"\\u20ac \\ud83d\\ude00\""),
              std::string::npos)
        << dateJson(date, schedule, {1, false}, {true});
}

TEST(LocaleText, ConvertsWhereTheLocaleIsNotUtf8) {
    const LocaleText utf8("UTF-8");
    EXPECT_EQ(utf8.toLocale("день"), "день");
    const LocaleText koi8("KOI8-R");
    // KOI8-R has no euro sign, so it becomes "?".
    EXPECT_EQ(koi8.toLocale("день €"), "\xc4\xc5\xce\xd8 ?");
    EXPECT_EQ(koi8.fromLocale("\xda\xc1\xd7\xd4\xd2\xc1"), "завтра");
    const LocaleText ascii("ANSI_X3.4-1968");
    // One "?" for each letter, not for each of its two UTF-8 bytes, so columns keep their width.
    EXPECT_EQ(ascii.toLocale("Май 2010"), "??? 2010");
    EXPECT_EQ(ascii.fromLocale("завтра"), "завтра") << "typed as UTF-8 in the C locale";
}

} // namespace
