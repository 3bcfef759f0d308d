/*
 * Checks how the choice of chart rows, their order and whether each is shown, survives in the
 * settings file and is fitted to the schedules in use. The first test writes and reads through a
 * real file; the table below it runs arrangedRows on plain values.
 */
#include "store/chart_rows.h"
#include "store/settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<ChartRowChoice>;

// Removing the folder first keeps an earlier run's settings out. The settings file itself is not
// created, so the first read meets a missing file.
SettingsFile freshSettings(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return SettingsFile(folder / "smenograd.conf");
}

// The order and the hidden rows come back as written, also after a shorter choice replaced a
// longer one; values that name no slot are skipped, and an unreadable file gives no choice.
TEST(ChartRows, ReadBackWhatWasWritten) {
    const SettingsFile settings = freshSettings("chart_rows");
    EXPECT_TRUE(readChartRows(settings).empty());

    const Rows chosen = {{7, true}, {2, false}, {30, true}, {1, true}};
    writeChartRows(settings, chosen);
    EXPECT_EQ(readChartRows(settings), chosen);

    const Rows fewer = {{30, false}, {7, true}};
    writeChartRows(settings, fewer);
    EXPECT_EQ(readChartRows(settings), fewer);

    // Only the first row is spoilt, and the second must still be read: a bad value is passed over
    // and does not end the list.
    for (const int noSlot : {0, 31, -31, 1000}) {
        settings.writeInteger("chart", "row1", noSlot);
        EXPECT_EQ(readChartRows(settings), (Rows{{7, true}})) << noSlot;
    }

    // The temporary stream is closed at the end of this statement, so the oversized file is on
    // disk before the read.
    std::ofstream(settings.path()) << std::string(Settings::kMaxFileBytes + 1, 'x');
    EXPECT_TRUE(readChartRows(settings).empty());
}

struct ArrangeCase {
    const char* what;
    Rows kept;
    std::vector<int> used;
    Rows expected;
};

class ArrangedRows : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangedRows, KeepTheUsersOrderOfTheSchedulesThatAreThere) {
    const ArrangeCase& c = GetParam();
    EXPECT_EQ(arrangedRows(c.kept, c.used), c.expected) << c.what;
}

// In the third case slot 2 is no longer used and drops out, 4 and 1 keep their order, and 5 is
// appended as shown. For a repeated slot the first entry wins, so 3 stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrangedRows,
    ::testing::Values(
        ArrangeCase{
            "no choice: all, in slot order", {}, {1, 3, 4}, {{1, true}, {3, true}, {4, true}}},
        ArrangeCase{"kept order and hidden rows",
                    {{4, true}, {1, false}, {3, true}},
                    {1, 3, 4},
                    {{4, true}, {1, false}, {3, true}}},
        ArrangeCase{"a deleted schedule drops out, an added one comes last, shown",
                    {{4, true}, {2, false}, {1, false}},
                    {1, 4, 5},
                    {{4, true}, {1, false}, {5, true}}},
        ArrangeCase{"a slot kept twice counts once", {{3, false}, {3, true}}, {3}, {{3, false}}},
        ArrangeCase{"no schedules", {{1, true}}, {}, {}}));

} // namespace
