/*
 * Checks the table of absence kinds and the colours kept for them in a settings file. The first
 * test goes through the table itself: unique names, letters and codes, lookups in both directions,
 * and default colours that can be told apart and read. The others write to a settings file in a
 * folder of their own and read it back, including values that are no colour. There,
 * swapAbsenceColor must compare against the same effective colour that readAbsenceColors returns.
 */
#include "store/absence.h"
#include "store/absence_colors.h"
#include "store/colors.h"
#include "store/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The largest difference of one channel: colours that far apart are told apart at a glance.
int channelDistance(TColor a, TColor b) {
    // For (200, 30, 60) and (1, 2, 3) the differences are 199, 27 and 57, so the result is 199.
    return std::max({std::abs(redOf(a) - redOf(b)), std::abs(greenOf(a) - greenOf(b)),
                     std::abs(blueOf(a) - blueOf(b))});
}

TEST(Absence, EachHasItsOwnNameLetterCodeAndColour) {
    std::set<std::string_view> names;
    std::set<std::string_view> letters;
    std::set<std::string_view> codes;
    for (const AbsenceKind& kind : kAbsenceKinds) {
        SCOPED_TRACE(std::string(kind.name));
        names.insert(kind.name);
        letters.insert(kind.letter);
        codes.insert(kind.code);
        EXPECT_EQ(absenceOfCode(kind.code), kind.absence);
        // Addresses are compared, so kindOf must return a reference to the table's own entry, not
        // to an equal copy.
        EXPECT_EQ(&kindOf(kind.absence), &kind);
        for (const AbsenceKind& other : kAbsenceKinds) {
            if (&other != &kind) {
                EXPECT_GE(channelDistance(kind.defaultColor, other.defaultColor), 60) << other.name;
            }
        }
        EXPECT_GE(channelDistance(kind.defaultColor, kBlack), 60) << "the editor's first colour";
        // 4.5 is the lowest contrast WCAG level AA accepts for text of normal size.
        EXPECT_GE(contrastRatio(kind.defaultColor, readableTextColor(kind.defaultColor, kBlack)),
                  4.5);
    }
    EXPECT_EQ(names, (std::set<std::string_view>{"отпуск", "больничный", "командировка", "отгул",
                                                 "учёба"}));
    // A set drops repeats, so a size equal to the number of kinds means no two share a letter.
    EXPECT_EQ(letters.size(), kAbsenceCount);
    EXPECT_EQ(codes.size(), kAbsenceCount);
    // Near misses: wrong case, a trailing space, the displayed name and a number must not be taken
    // for a code.
    for (const char* notACode : {"", "Leave", "leave ", "отпуск", "0"})
        EXPECT_EQ(absenceOfCode(notACode), std::nullopt) << notACode;
}

// A colour the user picked is what every program reads back; a value that is no colour, or a
// settings file that cannot be read, falls back to the defaults instead of refusing the schedule.
TEST(AbsenceColors, ReadBackWhatWasWrittenAndDefaultOtherwise) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "absence_colors";
    // The folder has a fixed name, so files from an earlier run would otherwise spoil the first
    // check, which needs a settings file that does not exist yet.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const SettingsFile settings(folder / "smenograd.conf");
    EXPECT_EQ(readAbsenceColors(settings), defaultAbsenceColors());

    writeAbsenceColor(settings, Absence::SickLeave, makeColor(1, 2, 3));
    AbsenceColors expected = defaultAbsenceColors();
    expected[indexOf(Absence::SickLeave)] = makeColor(1, 2, 3);
    EXPECT_EQ(readAbsenceColors(settings), expected);

    // One value is negative and the other is one above 0xFFFFFF, the largest 24-bit colour.
    for (const int notAColor : {-5, 0x1000000}) {
        settings.writeInteger("absences", "leave", notAColor);
        EXPECT_EQ(readAbsenceColors(settings)[indexOf(Absence::Leave)],
                  kindOf(Absence::Leave).defaultColor)
            << notAColor;
    }

    // One byte over the limit. The temporary stream closes at the end of the statement, so the
    // whole content is on disk before the read.
    std::ofstream(settings.path()) << std::string(Settings::kMaxFileBytes + 1, 'x');
    EXPECT_EQ(readAbsenceColors(settings), defaultAbsenceColors());
}

// Compared as it shows: a missing or wrong value is the default colour.
TEST(AbsenceColors, SwapWritesOnlyOverTheColourExpected) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "absence_colors_swap";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const SettingsFile settings(folder / "smenograd.conf");
    const TColor leave = kindOf(Absence::Leave).defaultColor;
    const TColor red = makeColor(200, 30, 60);

    // Nothing is stored, so the colour in effect is the default, not red: the swap is refused and
    // writes nothing.
    EXPECT_FALSE(swapAbsenceColor(settings, Absence::Leave, red, leave));
    EXPECT_EQ(readAbsenceColors(settings), defaultAbsenceColors());
    EXPECT_TRUE(swapAbsenceColor(settings, Absence::Leave, leave, red));
    EXPECT_EQ(readAbsenceColors(settings)[indexOf(Absence::Leave)], red);
    // The expected colour is out of date, since red was stored just above; red must survive.
    EXPECT_FALSE(swapAbsenceColor(settings, Absence::Leave, leave, makeColor(1, 2, 3)));
    EXPECT_EQ(readAbsenceColors(settings)[indexOf(Absence::Leave)], red);

    // The stored -5 shows as the default, so a swap that expects the default succeeds and replaces
    // the bad value.
    settings.writeInteger("absences", "leave", -5);
    EXPECT_TRUE(swapAbsenceColor(settings, Absence::Leave, leave, red));
    EXPECT_EQ(readAbsenceColors(settings)[indexOf(Absence::Leave)], red);
}

} // namespace
