#include "locale_text.h"

#include <cerrno>
#include <iconv.h>
#include <utility>

namespace {

bool isUtf8Name(std::string_view name) {
    return name == "UTF-8" || name == "utf8" || name == "UTF8" || name == "utf-8";
}

// The names glibc gives plain ASCII, as in the C locale.
bool isAsciiName(std::string_view name) {
    return name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII";
}

// The length of the input unit to skip after one that cannot be converted: a whole UTF-8
// character when the input is UTF-8, one byte otherwise.
std::size_t unitLength(const char* input, std::size_t left, bool utf8Input) {
    const auto lead = static_cast<unsigned char>(*input);
    std::size_t length = 1;
    if (utf8Input && lead >= 0xF0)
        length = 4;
    else if (utf8Input && lead >= 0xE0)
        length = 3;
    else if (utf8Input && lead >= 0xC0)
        length = 2;
    return length < left ? length : left;
}

// The whole input converted; each unit that cannot be converted becomes one '?'. When the
// converter itself is missing, the input is passed on as it is.
std::string convert(std::string_view input, const char* to, const char* from, bool utf8Input) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string(input);
    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    while (inLeft > 0 &&
           iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        const std::size_t skip = unitLength(in, inLeft, utf8Input);
        in += skip;
        inLeft -= skip;
        *out++ = '?';
        --outLeft;
    }
    iconv(converter, nullptr, nullptr, &out, &outLeft); // a stateful encoding's closing shift
    iconv_close(converter);
    output.resize(static_cast<std::size_t>(out - output.data()));
    return output;
}

} // namespace

LocaleText::LocaleText(std::string name)
    : codeset(std::move(name)), utf8(isUtf8Name(codeset)), ascii(isAsciiName(codeset)) {}

std::string LocaleText::toLocale(std::string_view text) const {
    if (utf8)
        return std::string(text);
    return convert(text, codeset.c_str(), "UTF-8", true);
}

std::string LocaleText::fromLocale(std::string_view text) const {
    if (utf8 || ascii)
        return std::string(text);
    return convert(text, "UTF-8", codeset.c_str(), false);
}
