/*
 * Holds the conversion between UTF-8 and code page 1251 to the behaviour of iconv, and the case
 * folding to that of Qt. ReferenceConverter wraps iconv with the replacement rule the store needs,
 * and the comparison tests run it beside fromCp1251 and toCp1251 over a wide set of inputs, broken
 * ones included. The remaining tests fix single results as literals, among them cutting by encoded
 * length and blanking control characters.
 */
#include "store/cp1251.h"

#include <QString>
#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

// A plain literal converts to a view that stops at its first zero byte, so text containing one has
// to come with an explicit length.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The C library's converter, as the store used it before its table: each unit that cannot be
// converted becomes '?', and as many bytes as its lead byte announces are passed over.
class ReferenceConverter {
public:
    // iconv_open takes the target encoding first. It can fail when a code page is not available,
    // so callers check isOpen before converting.
    ReferenceConverter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
    ~ReferenceConverter() {
        if (isOpen())
            iconv_close(handle);
    }
    // A copy would share the handle and close it a second time.
    ReferenceConverter(const ReferenceConverter&) = delete;
    ReferenceConverter& operator=(const ReferenceConverter&) = delete;

    bool isOpen() const { return handle != reinterpret_cast<iconv_t>(-1); }

    std::string convert(std::string_view input, bool utf8Input) {
        // Three times the input is enough in both directions: one byte of the code page becomes at
        // most three in UTF-8, as the euro sign does, and encoding never lengthens the text.
        std::string output(input.size() * 3, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* out = output.data();
        std::size_t outLeft = output.size();
        // When iconv fails it has already moved the input pointer to the unit it could not convert
        // and kept the output so far, so the loop replaces that unit and goes on from there.
        while (inLeft > 0 && iconv(handle, &in, &inLeft, &out, &outLeft) == std::size_t(-1)) {
            const auto lead = static_cast<unsigned char>(*in);
            std::size_t skip = 1;
            // The length comes from the lead byte alone, without looking at the bytes passed over:
            // 0xD0 skips 2 even when a plain letter follows, and a stray 0x80 skips 1.
            if (utf8Input)
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            // A sequence cut off by the end of the input announces more bytes than are left;
            // without this bound inLeft would wrap around.
            skip = std::min(skip, inLeft);
            in += skip;
            inLeft -= skip;
            *out++ = '?';
            --outLeft;
            // Puts the converter back into its initial state after the failure.
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
        }
        output.resize(static_cast<std::size_t>(out - output.data()));
        return output;
    }

private:
    iconv_t handle;
};

// Surrogates are encoded like other codes, which gives sequences that are not valid UTF-8 and so
// serve as broken input. For a valid example, U+044F gives 0xC0 | 0x11 = 0xD1 and 0x80 | 0x0F =
// 0x8F.
std::string utf8Of(char32_t code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Every character up to U+FFFF and a few beyond; every sequence of one and two bytes; three-
// and four-byte sequences over every lead byte with continuation bytes at their edges and
// bytes that break them; each alone and followed by a letter.
std::vector<std::string> encoderInputs() {
    std::vector<std::string> inputs;
    for (char32_t code = 0; code < 0x10000; ++code)
        inputs.push_back(utf8Of(code));
    for (const char32_t code : {0x10000, 0x1F600, 0x10FFFF})
        inputs.push_back(utf8Of(code));
    for (int first = 0; first < 256; ++first) {
        inputs.push_back(std::string(1, static_cast<char>(first)));
        for (int second = 0; second < 256; ++second)
            inputs.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
    // 0x80 and 0xBF are the ends of the continuation range, with 0x7F and 0xC0 just outside it.
    // The pairs 0x8F, 0x90 and 0x9F, 0xA0 lie where UTF-8 narrows the second byte after E0, ED, F0
    // and F4.
    const std::string edges = "\x41\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xFF";
    for (int lead = 0xE0; lead < 256; ++lead)
        for (const char second : edges)
            for (const char third : edges) {
                inputs.push_back({static_cast<char>(lead), second, third});
                for (const char fourth : edges)
                    inputs.push_back({static_cast<char>(lead), second, third, fourth});
            }
    // The count is taken before the loop because the loop itself makes the list grow.
    const std::size_t count = inputs.size();
    for (std::size_t k = 0; k < count; ++k)
        inputs.push_back(inputs[k] + "x");
    return inputs;
}

} // namespace

TEST(Cp1251, DecodesEveryByteAsTheCLibraryDoes) {
    ReferenceConverter reference("UTF-8", "CP1251");
    ASSERT_TRUE(reference.isOpen());
    for (int byte = 0; byte < 256; ++byte) {
        // The letter after the byte shows that decoding carries on correctly past it.
        const std::vector<std::uint8_t> one{static_cast<std::uint8_t>(byte), 'x'};
        EXPECT_EQ(fromCp1251(one),
                  reference.convert({reinterpret_cast<const char*>(one.data()), 2}, false))
            << "byte " << byte;
    }
}

TEST(Cp1251, EncodesAsTheCLibraryDoesOverCharactersAndBrokenSequences) {
    ReferenceConverter reference("CP1251", "UTF-8");
    ASSERT_TRUE(reference.isOpen());
    int mismatches = 0;
    for (const std::string& input : encoderInputs()) {
        const std::vector<std::uint8_t> encoded = toCp1251(input);
        // The counter rises only on a difference, and only the first ten are printed, since one
        // wrong rule could otherwise flood the output with many thousands of messages.
        if (encoded != bytes(reference.convert(input, true)) && ++mismatches <= 10) {
            // Despite its name this collects decimal values: byte 0xD0 appears as 208.
            std::string hex;
            for (const char c : input)
                hex += std::to_string(static_cast<unsigned char>(c)) + ' ';
            ADD_FAILURE() << "input bytes " << hex;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp1251, CyrillicRoundTrips) {
    const std::string alphabet =
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    const std::vector<std::uint8_t> encoded = toCp1251(alphabet);
    // 33 letters in two cases, one byte each, against 132 bytes in UTF-8.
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
    // A whole unit gives one mark, whatever its length: the three bytes of an encoded surrogate
    // become a single one, as does a lead byte with nothing after it.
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
    // The limit counts encoded bytes: 50 letters remain, where cutting the UTF-8 text at 50 bytes
    // would leave 25.
    EXPECT_EQ(encodeCut(sixty, 50), std::vector<std::uint8_t>(50, 0xF8));
    EXPECT_EQ(encodeCut("中中中", 2), bytes("??"));
    EXPECT_EQ(encodeCut("абв", 10), bytes("\xE0\xE1\xE2"));
    // 49 + 2 letters are one byte over the limit, so one я goes and the other comes back whole as
    // UTF-8.
    EXPECT_EQ(storedForm(std::string(49, 'x') + "яя", 50), std::string(49, 'x') + "я");
}

TEST(Cp1251, ControlCharactersBecomeSpaces) {
    // Each control character gives its own space, so CR and tab side by side become two and the
    // length stays 10.
    EXPECT_EQ(controlsAsSpaces(std::string_view("a\0b\nc\r\td\x1F\x7F", 10)), "a b c  d  ");
    EXPECT_EQ(controlsAsSpaces(" смена ~ё№"), " смена ~ё№");
    EXPECT_EQ(controlsAsSpaces(""), "");
}

// Every character of the code page as Qt lowers it; outside the code page, as it was.
TEST(Cp1251, LowerCaseAgreesWithQtOverTheCodePage) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string character = fromCp1251(std::vector{static_cast<std::uint8_t>(byte)});
        EXPECT_EQ(lowerCase(character), QString::fromStdString(character).toLower().toStdString())
            << "byte " << byte;
    }
    for (const auto& [text, lower] :
         {std::pair<std::string_view, std::string_view>{"Смена ДНЁМ, Day 2", "смена днём, day 2"},
          {"\xC0\xFF\xD0\x90\xD0", "\xC0\xFF\xD0\xB0\xD0"}, // broken UTF-8 kept byte for byte
          {"😀Я", "😀я"},
          {"ΣΩ", "ΣΩ"},
          {"", ""}})
        EXPECT_EQ(lowerCase(text), lower) << text;
}
