#include "cp1251.h"

#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter openConverter(const char* to, const char* from) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert between UTF-8 and CP1251");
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

// Converts the whole input; each unit that the target lacks becomes one '?'.
QByteArray convert(const QByteArray& input, const char* to, const char* from, bool utf8Input) {
    Converter converter = openConverter(to, from);
    QByteArray output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.constData());
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = output.data();
    std::size_t outLeft = static_cast<std::size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(static_cast<iconv_t>(converter.get()), &in, &inLeft, &out, &outLeft) !=
            static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            throw std::runtime_error("iconv failed");
        const std::size_t skip = skipLength(in, inLeft, utf8Input);
        in += skip;
        inLeft -= skip;
        *out++ = '?';
        --outLeft;
        iconv(static_cast<iconv_t>(converter.get()), nullptr, nullptr, nullptr, nullptr);
    }
    output.truncate(static_cast<int>(out - output.data()));
    return output;
}

} // namespace

QByteArray ToCp1251(const QString& text) {
    return convert(text.toUtf8(), "CP1251", "UTF-8", true);
}

QString FromCp1251(const QByteArray& bytes) {
    return QString::fromUtf8(convert(bytes, "UTF-8", "CP1251", false));
}

QByteArray EncodeCut(const QString& text, int maxBytes) {
    return ToCp1251(text).left(maxBytes);
}

QString StoredForm(const QString& text, int maxBytes) {
    return FromCp1251(EncodeCut(text, maxBytes));
}
