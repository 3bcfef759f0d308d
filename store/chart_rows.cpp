/*
 * Stores the chart's row order and visibility as signed integers in the settings, and reconciles a
 * stored order with the slots in use. Reading tolerates bad entries and may return repeated slots;
 * arrangedRows is what removes the repeats.
 */
#include "chart_rows.h"

#include "records.h"
#include "settings.h"
#include "store_error.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kChartSection = "chart";
constexpr std::string_view kRowCountKey = "rows";

std::string rowKey(std::size_t index) {
    return "row" + std::to_string(index + 1);
}

// The sign carries visibility: -7 gives slot 7 hidden, 7 gives it shown. Zero, also the default
// for an absent row, has no sign to carry and is rejected.
std::optional<ChartRowChoice> choiceOf(int stored) {
    const int slot = std::abs(stored);
    if (slot < 1 || slot > static_cast<int>(kSlotCount))
        return std::nullopt;
    return ChartRowChoice{slot, stored > 0};
}

} // namespace

std::vector<ChartRowChoice> readChartRows(const SettingsFile& settings) {
    std::vector<ChartRowChoice> rows;
    try {
        // Clamping bounds the loop whatever number is stored; a negative count reads no rows.
        const int count = std::clamp(settings.readInteger(kChartSection, kRowCountKey, 0), 0,
                                     static_cast<int>(kSlotCount));
        for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k)
            if (const auto choice = choiceOf(settings.readInteger(kChartSection, rowKey(k), 0)))
                rows.push_back(*choice);
    } catch (const StoreError&) {
        // Rows already collected are dropped too, so a failure midway never yields a partial
        // order.
        return {};
    }
    return rows;
}

void writeChartRows(const SettingsFile& settings, std::span<const ChartRowChoice> rows) {
    for (std::size_t k = 0; k < rows.size(); ++k)
        settings.writeInteger(kChartSection, rowKey(k),
                              rows[k].shown ? rows[k].slot : -rows[k].slot);
    // Written after the rows, so the count is not raised if a row write throws. Shrinking from
    // five rows to three leaves row4 and row5 unread.
    settings.writeInteger(kChartSection, kRowCountKey, static_cast<int>(rows.size()));
}

std::vector<ChartRowChoice> arrangedRows(std::span<const ChartRowChoice> kept,
                                         std::span<const int> usedSlots) {
    std::vector<ChartRowChoice> rows;
    // Searches the result built so far, so it serves both passes below.
    const auto listed = [&rows](int slot) {
        return std::ranges::any_of(rows,
                                   [slot](const ChartRowChoice& row) { return row.slot == slot; });
    };
    // Kept 7 hidden, 2, 7 shown with used 2, 5, 7 gives 7 hidden, 2, then 5 shown.
    for (const ChartRowChoice& choice : kept)
        if (std::ranges::find(usedSlots, choice.slot) != usedSlots.end() && !listed(choice.slot))
            rows.push_back(choice);
    for (const int slot : usedSlots)
        if (!listed(slot))
            rows.push_back({slot, true});
    return rows;
}
