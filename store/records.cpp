/*
 * Turns schedule files of 440 bytes and the index of 30 slots into records and back, field by
 * field at fixed offsets and low byte first, so the layout of the structs in memory does not
 * matter. A schedule is copied out whole and then judged by scheduleFault, so a record that
 * readRasprec returns keeps the format's limits; the index gets no such check. The whole-record
 * writers start from zeros, while the writers of one name, colour or date patch the caller's bytes
 * in place and leave the rest.
 */
#include "records.h"

#include "cp1251.h"
#include "store_error.h"
#include "texts.h"

#include <bit>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kStartDateOffset = 0;
constexpr std::size_t kCycleOffset = 10;
// The 16 cycle entries of 2 bytes end at 10 + 32 = 42, so bytes 42 and 43 belong to no field. The
// 7 modes of 56 bytes run from 44 to 44 + 392 = 436, where the mode count follows.
constexpr std::size_t kModesOffset = 44;
constexpr std::size_t kModeCountOffset = 436;
// Within a mode: the length byte and 50 name bytes take 0 to 50, byte 51 is a gap, and the colour
// fills 52 to 55.
constexpr std::size_t kColorOffset = 52;
constexpr std::size_t kSlotNameOffset = 1;
constexpr std::size_t kSlotFileNameOffset = 102;

// Low byte first: 34 12 in the file gives 0x1234. The caller must have made sure that both bytes
// are there.
std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(readU16(bytes, offset)) |
           (static_cast<std::uint32_t>(readU16(bytes, offset + 2)) << 16);
}

std::uint64_t readU64(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint64_t>(readU32(bytes, offset)) |
           (static_cast<std::uint64_t>(readU32(bytes, offset + 4)) << 32);
}

// Writes the lowest size bytes of the value, at most 8; higher ones are dropped. 0x1234 with size
// 2 becomes 34 12.
void writeLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, std::uint64_t value,
                       std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t N>
ShortString<N> readShortString(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Copies the whole field whatever the length byte says, so a length over N survives here and
    // modeFault can still see it in a mode's name.
    ShortString<N> result;
    result.length = bytes[offset];
    std::memcpy(result.bytes.data(), bytes.data() + offset + 1, N);
    return result;
}

template <std::size_t N>
void writeShortString(std::span<std::uint8_t> bytes, std::size_t offset,
                      const ShortString<N>& value) {
    bytes[offset] = value.length;
    std::memcpy(bytes.data() + offset + 1, value.bytes.data(), N);
}

// The length and the bytes up to it; the bytes after the length stay.
void writeCountedBytes(std::span<std::uint8_t> field, std::span<const std::uint8_t> encoded) {
    // One byte of the field is the length, so a field of 51 bytes takes at most 50; longer input
    // is cut without an error.
    const std::size_t count = std::min(encoded.size(), field.size() - 1);
    field[0] = static_cast<std::uint8_t>(count);
    std::copy_n(encoded.begin(), count, field.begin() + 1);
}

// Modes count from 1: mode 1 lies at 44 and mode 2 at 100. Mode 0 would wrap around to a huge
// offset, so callers check the number first.
std::size_t modeOffset(int mode) {
    return kModesOffset + static_cast<std::size_t>(mode - 1) * kRezhrecSize;
}

rezhrec readMode(std::span<const std::uint8_t> bytes, std::size_t offset) {
    rezhrec mode;
    mode.name = readShortString<kModeNameBytes>(bytes, offset);
    mode.color = readU32(bytes, offset + kColorOffset);
    return mode;
}

void writeMode(std::span<std::uint8_t> bytes, std::size_t offset, const rezhrec& mode) {
    writeShortString(bytes, offset, mode.name);
    writeLittleEndian(bytes, offset + kColorOffset, mode.color, 4);
}

// Indexes both arrays by the record's own counts, so scheduleFault must have bounded cyclelen and
// modecount before. Cycle entries past cyclelen and modes past modecount are not looked at.
std::string modeFault(const rasprec& record) {
    for (int day = 1; day <= record.cyclelen; ++day) {
        const int mode = record.cycle[static_cast<std::size_t>(day - 1)];
        if (mode < 1 || mode > record.modecount)
            return "день цикла " + std::to_string(day) + " указывает на режим " +
                   std::to_string(mode) + ", которого нет";
    }
    for (int mode = 1; mode <= record.modecount; ++mode) {
        if (record.modes[static_cast<std::size_t>(mode - 1)].name.length > kModeNameBytes)
            return "название режима " + std::to_string(mode) + " длиннее 50 байт";
    }
    return {};
}

} // namespace

template <std::size_t N> std::string ShortString<N>::text() const {
    return fromCp1251(value());
}
// text() is defined in this file alone, so other sources can link it just for the sizes
// instantiated here; a new field size needs a line of its own.
template struct ShortString<kModeNameBytes>;
template struct ShortString<kScheduleNameBytes>;
template struct ShortString<kFileNameBytes>;

std::optional<std::string> scheduleFault(const rasprec& record) {
    if (!isValidStoredDate(record.startdate))
        return "неверная дата начала";
    if (record.cyclelen < 1 || record.cyclelen > kMaxCycleLength)
        return "длина цикла " + std::to_string(record.cyclelen) + " вне пределов от 1 до 16";
    if (record.modecount < 1 || record.modecount > kMaxModes)
        return "число режимов " + std::to_string(record.modecount) + " вне пределов от 1 до 7";
    // Must come after the two count checks above: with a cyclelen of 17, modeFault would read past
    // the 16 cycle entries.
    std::string fault = modeFault(record);
    if (fault.empty())
        return std::nullopt;
    return fault;
}

rezhrec makeMode(std::string_view name, std::uint32_t color) {
    rezhrec mode;
    mode.name.assign(encodeCut(name, kModeNameBytes));
    mode.color = color;
    return mode;
}

// Unlike makeMode, turns control characters into spaces before encoding and cutting.
std::vector<std::uint8_t> encodedModeName(std::string_view name) {
    return encodeCut(controlsAsSpaces(name), kModeNameBytes);
}

std::array<std::uint8_t, kRasprecSize> writeRasprec(const rasprec& record) {
    // Zeros fill the gaps that belong to no field, so equal records give equal bytes and can be
    // compared as files. Nothing is checked here.
    std::array<std::uint8_t, kRasprecSize> bytes{};
    writeStartDate(bytes, record.startdate);
    writeLittleEndian(bytes, 8, record.cyclelen, 2);
    for (std::size_t i = 0; i < record.cycle.size(); ++i)
        writeLittleEndian(bytes, kCycleOffset + 2 * i, record.cycle[i], 2);
    for (std::size_t k = 0; k < record.modes.size(); ++k)
        writeMode(bytes, kModesOffset + k * kRezhrecSize, record.modes[k]);
    writeLittleEndian(bytes, kModeCountOffset, record.modecount, 2);
    return bytes;
}

rasprec readRasprec(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    // Every fixed offset below relies on this check. Bytes past 440 are ignored.
    if (bytes.size() < kRasprecSize)
        throw StoreError(damagedFileMessage(fileName, "он короче 440 байт"));
    rasprec record;
    record.startdate = std::bit_cast<double>(readU64(bytes, kStartDateOffset));
    record.cyclelen = readU16(bytes, 8);
    for (std::size_t i = 0; i < record.cycle.size(); ++i)
        record.cycle[i] = readU16(bytes, kCycleOffset + 2 * i);
    for (std::size_t k = 0; k < record.modes.size(); ++k)
        record.modes[k] = readMode(bytes, kModesOffset + k * kRezhrecSize);
    record.modecount = readU16(bytes, kModeCountOffset);
    if (const std::optional<std::string> fault = scheduleFault(record))
        throw StoreError(damagedFileMessage(fileName, *fault));
    return record;
}

IndexSlots readIndex(std::span<const std::uint8_t> bytes) {
    // A short index is padded with zeros: from a file of 113 bytes, slot 1 is read and slots 2 to
    // 30 come out free. The empty case skips the copy because its data pointer may be null.
    std::array<std::uint8_t, kIndexSize> full{};
    if (!bytes.empty())
        std::memcpy(full.data(), bytes.data(),
                    bytes.size() < kIndexSize ? bytes.size() : kIndexSize);
    IndexSlots slots;
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        const std::size_t offset = n * kRaspslotSize;
        slots[n].used = full[offset];
        slots[n].name = readShortString<kScheduleNameBytes>(full, offset + kSlotNameOffset);
        slots[n].filename = readShortString<kFileNameBytes>(full, offset + kSlotFileNameOffset);
    }
    return slots;
}

std::array<std::uint8_t, kIndexSize> writeIndex(const IndexSlots& slots) {
    std::array<std::uint8_t, kIndexSize> bytes{};
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        const std::size_t offset = n * kRaspslotSize;
        // The used byte goes back as it was read, not normalised to 1.
        bytes[offset] = slots[n].used;
        writeShortString(bytes, offset + kSlotNameOffset, slots[n].name);
        writeShortString(bytes, offset + kSlotFileNameOffset, slots[n].filename);
    }
    return bytes;
}

void writeModeName(std::span<std::uint8_t> fileBytes, int mode,
                   std::span<const std::uint8_t> encoded) {
    writeCountedBytes(fileBytes.subspan(modeOffset(mode), 1 + kModeNameBytes), encoded);
}

void writeModeColor(std::span<std::uint8_t> fileBytes, int mode, std::uint32_t color) {
    writeLittleEndian(fileBytes, modeOffset(mode) + kColorOffset, color, 4);
}

void writeStartDate(std::span<std::uint8_t> fileBytes, TDateTime start) {
    writeLittleEndian(fileBytes, kStartDateOffset, std::bit_cast<std::uint64_t>(start), 8);
}

void writeSlotName(std::span<std::uint8_t> indexBytes, int slot,
                   std::span<const std::uint8_t> encoded) {
    // Slot 2 has its name field at 113 + 1 = 114; the used byte before it is not touched.
    const std::size_t offset = static_cast<std::size_t>(slot - 1) * kRaspslotSize + kSlotNameOffset;
    writeCountedBytes(indexBytes.subspan(offset, 1 + kScheduleNameBytes), encoded);
}
