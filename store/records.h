#pragma once

#include "dates.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kRezhrecSize = 56;
inline constexpr std::size_t kRasprecSize = 440;
inline constexpr std::size_t kRaspslotSize = 113;
inline constexpr std::size_t kSlotCount = 30;
inline constexpr std::size_t kIndexSize = kSlotCount * kRaspslotSize; // 3390
inline constexpr int kMaxCycleLength = 16;
inline constexpr int kMaxModes = 7;
inline constexpr std::size_t kModeNameBytes = 50;
inline constexpr std::size_t kScheduleNameBytes = 100;
inline constexpr std::size_t kFileNameBytes = 10;

// A length-prefixed Windows-1251 byte string in a field of N bytes. The bytes after the length
// are kept as read, so that a rewrite passes them on; a length over N counts as N.
template <std::size_t N> struct ShortString {
    std::uint8_t length = 0;
    std::array<std::uint8_t, N> bytes{};

    // The counted bytes.
    std::span<const std::uint8_t> value() const { return {bytes.data(), length < N ? length : N}; }
    // Sets the length and the first bytes; the rest of the field stays as it was.
    void assign(std::span<const std::uint8_t> encoded) {
        const std::size_t count = encoded.size() < N ? encoded.size() : N;
        length = static_cast<std::uint8_t>(count);
        std::copy_n(encoded.begin(), count, bytes.begin());
    }
    // The counted bytes decoded to UTF-8.
    std::string text() const;
};

// One work mode: a name of up to 50 bytes and a colour (red in the lowest byte).
struct rezhrec {
    ShortString<kModeNameBytes> name;
    std::uint32_t color = 0;
};

// One schedule file.
struct rasprec {
    TDateTime startdate = 0;
    std::uint16_t cyclelen = 0;
    std::array<std::uint16_t, kMaxCycleLength> cycle{};
    std::array<rezhrec, kMaxModes> modes{};
    std::uint16_t modecount = 0;
};

// One slot of the index file.
struct raspslot {
    std::uint8_t used = 0;
    ShortString<kScheduleNameBytes> name;
    ShortString<kFileNameBytes> filename;
};

using IndexSlots = std::array<raspslot, kSlotCount>;

// A fresh mode record: the name encoded and cut to 50 bytes, zeros after it.
rezhrec makeMode(std::string_view name, std::uint32_t color);

// The one check of a schedule record against the format's limits: cycle length 1 to 16, 1 to 7
// modes, used cycle entries naming a mode, names of at most 50 bytes, a whole start day in
// years 1 to 9999. The first limit broken, as a Russian phrase; nullopt when it keeps them all.
std::optional<std::string> scheduleFault(const rasprec& record);

std::array<std::uint8_t, kRasprecSize> writeRasprec(const rasprec& record);
// Throws StoreError naming fileName when the bytes are fewer than 440 or break the format's
// limits (scheduleFault). Reads nothing outside the bytes given.
rasprec readRasprec(std::span<const std::uint8_t> bytes, std::string_view fileName);

// A new name of a mode as stored: Windows-1251, control characters as spaces, cut to 50 bytes.
std::vector<std::uint8_t> encodedModeName(std::string_view name);

// One mode's name (its length and the bytes up to it) or colour set in a schedule file's bytes
// (at least 440), every other byte as it was. Mode 1 to 7; the name is cut to 50 bytes.
void writeModeName(std::span<std::uint8_t> fileBytes, int mode,
                   std::span<const std::uint8_t> encoded);
void writeModeColor(std::span<std::uint8_t> fileBytes, int mode, std::uint32_t color);
// The start date set in a schedule file's bytes (at least 440), every other byte as it was.
void writeStartDate(std::span<std::uint8_t> fileBytes, TDateTime start);

// Missing bytes of a short index read as 0 (free slots); bytes past 3390 are not read.
IndexSlots readIndex(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kIndexSize> writeIndex(const IndexSlots& slots);
// One slot's name (its length and the bytes up to it) set in the index's bytes (at least 3390),
// every other byte as it was. Slot 1 to 30; the name is cut to 100 bytes.
void writeSlotName(std::span<std::uint8_t> indexBytes, int slot,
                   std::span<const std::uint8_t> encoded);
