#pragma once

#include <span>
#include <vector>

class SettingsFile;

// One schedule of the shift chart, in the order the user put the rows in.
struct ChartRowChoice {
    int slot = 1; // 1 to 30
    bool shown = true;

    friend bool operator==(const ChartRowChoice&, const ChartRowChoice&) = default;
};

// The rows as the user last arranged them, kept in the settings file's section "chart": "rows"
// counts them, and "row1" onwards hold the slot (1 to 30) of a shown schedule and its negative for
// a hidden one. A file that cannot be read, or holds none, gives none: then every schedule is
// shown.
std::vector<ChartRowChoice> readChartRows(const SettingsFile& settings);
// Throws StoreError when the settings cannot be written.
void writeChartRows(const SettingsFile& settings, std::span<const ChartRowChoice> rows);

// The rows of the schedules in the used slots: those kept, in their order, then the slots the
// choice does not know (a schedule added since), shown, in slot order. Kept slots that are no
// longer used are dropped, and a slot kept twice counts once.
std::vector<ChartRowChoice> arrangedRows(std::span<const ChartRowChoice> kept,
                                         std::span<const int> usedSlots);
