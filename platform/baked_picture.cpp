/*
 * Turns a picture into a 12-byte header followed by its raw pixel words, and back. Both directions
 * share Header and the RGB32 layout, so a change to either must be made on both sides and the
 * pictures baked again.
 */
#include "baked_picture.h"

#include "platform_error.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::array<char, 4> kMagic{'S', 'P', 'X', '1'};
// As for the JPEG sources: larger sides are not ours, and refusing them keeps a damaged header
// from describing gigabytes.
constexpr std::uint32_t kMaxSide = 4096;

struct Header {
    std::array<char, 4> magic;
    std::uint32_t width;
    std::uint32_t height;
};
// Keeps the pixels on a word bound whenever the whole file lies on one.
static_assert(sizeof(Header) % sizeof(std::uint32_t) == 0);

[[noreturn]] void refuse(const QString& pictureName) {
    throw unreadablePicture(pictureName, QStringLiteral("это не подготовленная картинка"));
}

} // namespace

QByteArray bakePicture(const QImage& picture) {
    const QImage words = picture.convertToFormat(QImage::Format_RGB32);
    const Header header{kMagic, static_cast<std::uint32_t>(words.width()),
                        static_cast<std::uint32_t>(words.height())};
    // Rows of 32-bit words follow one another without padding.
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(words.constBits()), words.sizeInBytes());
    return bytes;
}

QImage bakedPicture(QByteArrayView bytes, const QString& pictureName) {
    Header header{};
    if (bytes.size() < static_cast<qsizetype>(sizeof header))
        refuse(pictureName);
    std::memcpy(&header, bytes.data(), sizeof header);
    // The size must match exactly: a 2 by 3 picture takes 12 + 4 * 2 * 3 = 36 bytes. 4ULL keeps
    // the product in 64 bits.
    if (header.magic != kMagic || header.width == 0 || header.height == 0 ||
        header.width > kMaxSide || header.height > kMaxSide ||
        bytes.size() != static_cast<qsizetype>(sizeof header + 4ULL * header.width * header.height))
        refuse(pictureName);
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.data()) + sizeof header;
    const QImage picture(pixels, static_cast<int>(header.width), static_cast<int>(header.height),
                         static_cast<qsizetype>(header.width) * 4, QImage::Format_RGB32);
    // QImage needs its rows on a 32-bit bound when it paints from foreign memory; copy() moves the
    // pixels into memory of its own.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) == 0)
        return picture;
    return picture.copy();
}
