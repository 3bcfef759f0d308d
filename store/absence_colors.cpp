/*
 * Reads and writes the colour of each absence in the settings, one integer under its code. A value
 * that is missing or out of range counts as the default colour, both when reading and when
 * comparing for a swap.
 */
#include "absence_colors.h"

#include "settings.h"
#include "store_error.h"

#include <string_view>

namespace {

constexpr std::string_view kAbsenceSection = "absences";
// Fails isColor, so a missing key is handled like a bad value.
constexpr int kMissing = -1;

bool isColor(int value) {
    return value >= 0 && static_cast<TColor>(value) <= makeColor(255, 255, 255);
}

} // namespace

AbsenceColors readAbsenceColors(const SettingsFile& settings) {
    AbsenceColors colors = defaultAbsenceColors();
    for (const AbsenceKind& kind : kAbsenceKinds) {
        try {
            const int value = settings.readInteger(kAbsenceSection, kind.code, kMissing);
            if (isColor(value))
                colors[indexOf(kind.absence)] = static_cast<TColor>(value);
        } catch (const StoreError&) {
            // Drops colours already read too: one failed read gives all the defaults.
            return defaultAbsenceColors();
        }
    }
    return colors;
}

void writeAbsenceColor(const SettingsFile& settings, Absence absence, TColor color) {
    settings.writeInteger(kAbsenceSection, kindOf(absence).code, static_cast<int>(color));
}

bool swapAbsenceColor(const SettingsFile& settings, Absence absence, TColor expected,
                      TColor replacement) {
    const auto shows = [absence, expected](std::optional<int> stored) {
        // Compares the colour in effect, so an expected default matches a file with no entry.
        const TColor shown = stored && isColor(*stored) ? static_cast<TColor>(*stored)
                                                        : kindOf(absence).defaultColor;
        return shown == expected;
    };
    return settings.replaceInteger(kAbsenceSection, kindOf(absence).code, shows,
                                   static_cast<int>(replacement));
}
