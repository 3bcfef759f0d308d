/*
 * Pins the byte layout of two binary records, the 440-byte schedule and the 3390-byte index of 30
 * slots. Tests start from the bytes of a worked example or from a zeroed index, change chosen
 * offsets and read the result. The two readers differ in strictness: a schedule with a bad field
 * in use is refused with a StoreError naming the file and the reason, whereas an index that is
 * short or states an oversized length is still read. Writing the index back shows that its bytes
 * are kept.
 */
#include "store/colors.h"
#include "store/records.h"
#include "store/store_error.h"
#include "store_test_support.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

QByteArray goldenSchedule() {
    return toByteArray(workedExample2008File());
}

// Stores the low byte first, as the record does: 99 goes in as 63 00. Offset + 1 must still lie
// inside the array.
void putU16(QByteArray& bytes, int offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

void putDouble(QByteArray& bytes, double value) {
    std::memcpy(bytes.data(), &value, sizeof value);
}

} // namespace

TEST(ScheduleRecord, WritesTheWorkedExampleByteForByte) {
    const QByteArray golden = goldenSchedule();
    ASSERT_EQ(golden.size(), 440);
    EXPECT_EQ(toByteArray(writeRasprec(workedExample2008())).toHex(' '), golden.toHex(' '));
}

TEST(ScheduleRecord, ReadsTheWorkedExampleBack) {
    const rasprec record = readRasprec(asBytes(goldenSchedule()), "rasp1.skd");
    // 39448 is 1 January 2008, counted in days from 30 December 1899. The cycle entries below are
    // mode numbers from 1, so entry 2 means modes[1].
    EXPECT_EQ(record.startdate, 39448.0);
    EXPECT_EQ(record.cyclelen, 3);
    EXPECT_EQ(record.cycle[0], 1);
    EXPECT_EQ(record.cycle[1], 1);
    EXPECT_EQ(record.cycle[2], 2);
    EXPECT_EQ(record.modecount, 2);
    EXPECT_EQ(record.modes[0].name.text(), "в день");
    EXPECT_EQ(record.modes[0].color, 0x0000FFu);
    EXPECT_EQ(record.modes[1].name.text(), "выходной");
    EXPECT_EQ(record.modes[1].color, 0xFF0000u);
}

TEST(ScheduleRecord, FullRecordRoundTrips) {
    rasprec record;
    record.startdate = EncodeDate(1, 1, 1);
    record.cyclelen = 16;
    record.modecount = 7;
    // Gives 1 to 7, 1 to 7, 1, 2: each entry must name one of the seven modes, or the record would
    // be refused on reading.
    for (std::size_t i = 0; i < 16; ++i)
        record.cycle[i] = static_cast<std::uint16_t>(i % 7 + 1);
    for (std::size_t k = 0; k < 7; ++k)
        record.modes[k] = makeMode(repeated("я", 50), 0xABCDEFu - static_cast<unsigned>(k));
    const auto bytes = writeRasprec(record);
    const rasprec back = readRasprec(bytes, "rasp1.skd");
    EXPECT_EQ(writeRasprec(back), bytes);
    EXPECT_EQ(back.modes[6].name.value().size(), 50u);
    // The seventh mode starts at 44 + 6 × 56 = 380: its length byte, 50 bytes of name up to 430,
    // then the filler at 431 before the colour.
    EXPECT_EQ(bytes[44 + 6 * 56 + 51], 0) << "the filler after a full 50-byte name stays 0";
}

TEST(ScheduleRecord, ModeNameIsCutToFiftyBytes) {
    // The limit counts bytes of the stored single-byte text, in which "ж" is E6, and not the two
    // bytes it takes in UTF-8.
    EXPECT_EQ(toByteArray(makeMode(repeated("ж", 60), 0).name.value()), QByteArray(50, '\xE6'));
    EXPECT_EQ(makeMode(repeated("ж", 50), 0).name.length, 50);
    EXPECT_EQ(makeMode("", 0).name.length, 0);
}

TEST(ScheduleRecord, IgnoresBytesOutsideTheUsedFields) {
    QByteArray bytes = goldenSchedule();
    bytes[42] = '\x7F';                // filler after the cycle
    // Entry 6 lies past the cycle length of 3, so its missing mode 99 must go unnoticed; within
    // the first three entries it would make the record damaged.
    putU16(bytes, 10 + 2 * 5, 99);     // an entry after cyclelen
    bytes[44 + 2 * 56] = '\xFF';       // mode 3's name length, after modecount
    bytes[44 + 51] = '\x01';           // filler after mode 1's name
    bytes[438] = '\x55';               // trailing filler
    bytes.append(QByteArray(20, 'x')); // bytes past the record
    const rasprec record = readRasprec(asBytes(bytes), "rasp1.skd");
    EXPECT_EQ(record.cyclelen, 3);
    EXPECT_EQ(record.modecount, 2);
    EXPECT_EQ(record.modes[0].name.text(), "в день");
}

// The first member becomes part of the test's name, so it must be unique and free of spaces; the
// reason leaves out the full stop that the test adds.
struct DamagedCase {
    const char* what;
    std::function<void(QByteArray&)> damage;
    const char* reason;
};

class DamagedSchedule : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSchedule, FailsWithAnErrorNamingTheFileAndTheReason) {
    QByteArray bytes = goldenSchedule();
    GetParam().damage(bytes);
    try {
        readRasprec(asBytes(bytes), "rasp7.skd");
        FAIL() << "a damaged record was accepted";
    } catch (const StoreError& error) {
        EXPECT_EQ(std::string(error.what()), "Файл расписания \"rasp7.skd\" повреждён: " +
                                                 std::string(GetParam().reason) + ".");
    }
}

constexpr const char* kBadStart = "неверная дата начала";

// Most numbers sit right at the limits, such as 439 bytes, cycle lengths 0 and 17 or a name length
// of 51. Offset 14 is the third cycle entry (10 + 2 × 2), set to mode 3 where two exist. The start
// dates −693594 and 2958466 lie one day outside the accepted range, and 39448.5 is not a whole
// day. NaN needs its own case, as it compares false with both limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSchedule,
    testing::Values(
        DamagedCase{"empty", [](QByteArray& b) { b.clear(); }, "он короче 440 байт"},
        DamagedCase{"short", [](QByteArray& b) { b.truncate(439); }, "он короче 440 байт"},
        DamagedCase{"cyclelen0", [](QByteArray& b) { putU16(b, 8, 0); },
                    "длина цикла 0 вне пределов от 1 до 16"},
        DamagedCase{"cyclelen17", [](QByteArray& b) { putU16(b, 8, 17); },
                    "длина цикла 17 вне пределов от 1 до 16"},
        DamagedCase{"cyclelenMax", [](QByteArray& b) { putU16(b, 8, 0xFFFF); },
                    "длина цикла 65535 вне пределов от 1 до 16"},
        DamagedCase{"modecount0", [](QByteArray& b) { putU16(b, 436, 0); },
                    "число режимов 0 вне пределов от 1 до 7"},
        DamagedCase{"modecount8", [](QByteArray& b) { putU16(b, 436, 8); },
                    "число режимов 8 вне пределов от 1 до 7"},
        DamagedCase{"entryZero", [](QByteArray& b) { putU16(b, 10, 0); },
                    "день цикла 1 указывает на режим 0, которого нет"},
        DamagedCase{"entryPastModes", [](QByteArray& b) { putU16(b, 14, 3); },
                    "день цикла 3 указывает на режим 3, которого нет"},
        DamagedCase{"nameLength51", [](QByteArray& b) { b[44 + 56] = 51; },
                    "название режима 2 длиннее 50 байт"},
        DamagedCase{"nameLength255", [](QByteArray& b) { b[44] = '\xFF'; },
                    "название режима 1 длиннее 50 байт"},
        DamagedCase{"startNaN",
                    [](QByteArray& b) { putDouble(b, std::numeric_limits<double>::quiet_NaN()); },
                    kBadStart},
        DamagedCase{"startInfinity",
                    [](QByteArray& b) { putDouble(b, std::numeric_limits<double>::infinity()); },
                    kBadStart},
        DamagedCase{"startMinusInfinity",
                    [](QByteArray& b) { putDouble(b, -std::numeric_limits<double>::infinity()); },
                    kBadStart},
        DamagedCase{"startFraction", [](QByteArray& b) { putDouble(b, 39448.5); }, kBadStart},
        DamagedCase{"startYear0", [](QByteArray& b) { putDouble(b, -693594.0); }, kBadStart},
        DamagedCase{"startYear10000", [](QByteArray& b) { putDouble(b, 2958466.0); }, kBadStart},
        DamagedCase{"startHuge", [](QByteArray& b) { putDouble(b, 1e300); }, kBadStart}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.what); });

// These are 1 January of year 1 and 31 December 9999, the neighbours of the two refused dates
// above.
TEST(ScheduleRecord, AcceptsTheFirstAndLastStoredDays) {
    for (const double day : {-693593.0, 2958465.0}) {
        QByteArray bytes = goldenSchedule();
        putDouble(bytes, day);
        EXPECT_EQ(readRasprec(asBytes(bytes), "rasp1.skd").startdate, day);
    }
}

namespace {

// Slots count from 1 and take 113 bytes: the used byte, a length and 100 bytes of name, a length
// and 10 bytes of file name. Both fields are passed with their length byte and must not exceed 101
// and 11 bytes, or they would run into what follows.
QByteArray indexWithSlot(int slot, std::uint8_t used, const QByteArray& nameField,
                         const QByteArray& fileNameField) {
    QByteArray bytes(3390, '\0');
    const int offset = (slot - 1) * 113;
    bytes[offset] = static_cast<char>(used);
    bytes.replace(offset + 1, nameField.size(), nameField);
    bytes.replace(offset + 102, fileNameField.size(), fileNameField);
    return bytes;
}

} // namespace

TEST(IndexRecord, ReadsSlotFieldsAndRewritesEveryByte) {
    // JUNK and Z lie past the stated lengths of 3 and 9: they must not show in the values but must
    // survive the rewrite. The literal is split after \x03 because a, b and c would be taken as
    // more hex digits.
    QByteArray bytes = indexWithSlot(4, 7,
                                     QByteArray("\x03"
                                                "abcJUNK",
                                                8),
                                     QByteArray("\x09rasp4.skdZ", 11));
    bytes[3389] = '\x42';
    const IndexSlots slots = readIndex(asBytes(bytes));
    EXPECT_EQ(slots[3].used, 7);
    EXPECT_EQ(toByteArray(slots[3].name.value()), QByteArray("abc"));
    EXPECT_EQ(toByteArray(slots[3].filename.value()), QByteArray("rasp4.skd"));
    EXPECT_EQ(toByteArray(writeIndex(slots)), bytes);
}

TEST(IndexRecord, ShortIndexReadsAsFreeSlots) {
    const QByteArray full = indexWithSlot(2, 1,
                                          QByteArray("\x01"
                                                     "a",
                                                     2),
                                          QByteArray("\x09rasp2.skd", 10));
    // Slot 2 begins at offset 113, so a prefix of 113 bytes ends just before its used byte and
    // reads as free, while 200 bytes include that byte and cut the name field short.
    for (const int size : {0, 1, 113, 200, 3389}) {
        const QByteArray prefix = full.left(size);
        const IndexSlots slots = readIndex(asBytes(prefix));
        QByteArray expected = prefix;
        expected.append(QByteArray(3390 - size, '\0'));
        EXPECT_EQ(toByteArray(writeIndex(slots)), expected) << size;
        EXPECT_EQ(slots[1].used, size > 113 ? 1 : 0) << size;
    }
}

TEST(IndexRecord, LengthOverItsFieldCountsAsTheField) {
    // The stated lengths are 255 and 11 for fields of 100 and 10 bytes; a value stops at its field
    // instead of reading into the next one.
    const QByteArray bytes = indexWithSlot(1, 1, QByteArray("\xFF") + QByteArray(100, 'n'),
                                           QByteArray("\x0B") + QByteArray(10, 'f'));
    const IndexSlots slots = readIndex(asBytes(bytes));
    EXPECT_EQ(toByteArray(slots[0].name.value()), QByteArray(100, 'n'));
    EXPECT_EQ(toByteArray(slots[0].filename.value()), QByteArray(10, 'f'));
    EXPECT_EQ(toByteArray(writeIndex(slots)), bytes) << "the length byte is passed on as read";
}
