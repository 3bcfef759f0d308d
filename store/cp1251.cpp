#include "cp1251.h"

#include "store_error.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

constexpr const char* kNoConverter =
    "Не удаётся перекодировать текст: в системе нет кодировки Windows-1251.";
constexpr const char* kConversionFailed = "Не удаётся перекодировать текст в Windows-1251.";

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter openConverter(const char* to, const char* from) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        throw StoreError(kNoConverter);
    return Converter(handle);
}

// Length of the input unit to skip after an unconvertible sequence.
std::size_t skipLength(const char* input, std::size_t left, bool utf8Input) {
    if (!utf8Input)
        return 1;
    const auto lead = static_cast<unsigned char>(*input);
    std::size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return length < left ? length : left;
}

// Converts the whole input; each unit that the target lacks becomes one '?'. No unit grows to
// more than three bytes either way.
std::string convert(std::string_view input, const char* to, const char* from, bool utf8Input) {
    Converter converter = openConverter(to, from);
    std::string output(input.size() * 3, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    while (inLeft > 0) {
        if (iconv(static_cast<iconv_t>(converter.get()), &in, &inLeft, &out, &outLeft) !=
            static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            throw StoreError(kConversionFailed);
        const std::size_t skip = skipLength(in, inLeft, utf8Input);
        in += skip;
        inLeft -= skip;
        *out++ = '?';
        --outLeft;
        iconv(static_cast<iconv_t>(converter.get()), nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(static_cast<std::size_t>(out - output.data()));
    return output;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

std::vector<std::uint8_t> toCp1251(std::string_view text) {
    return bytesOf(convert(text, "CP1251", "UTF-8", true));
}

std::string fromCp1251(std::span<const std::uint8_t> bytes) {
    return convert({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, "UTF-8", "CP1251",
                   false);
}

std::vector<std::uint8_t> encodeCut(std::string_view text, std::size_t maxBytes) {
    std::vector<std::uint8_t> encoded = toCp1251(text);
    if (encoded.size() > maxBytes)
        encoded.resize(maxBytes);
    return encoded;
}

std::string storedForm(std::string_view text, std::size_t maxBytes) {
    return fromCp1251(encodeCut(text, maxBytes));
}

std::string controlsAsSpaces(std::string_view text) {
    // UTF-8 uses these bytes for nothing but the control characters themselves.
    std::string result(text);
    for (char& byte : result)
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            byte = ' ';
    return result;
}
