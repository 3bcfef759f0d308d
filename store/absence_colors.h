#pragma once

#include "absence.h"
#include "colors.h"

#include <array>

class SettingsFile;

// The colour each absence shows in, as the user chose it: the settings file's section "absences"
// keeps one colour a changed absence under its ASCII word, so that every program shows the same.
using AbsenceColors = std::array<TColor, kAbsenceCount>;

// The default colours for a missing, unreadable or out-of-range value; a settings file that cannot
// be read at all gives the defaults too, since colours are no reason to refuse to show a schedule.
AbsenceColors readAbsenceColors(const SettingsFile& settings);
// Throws StoreError when the settings cannot be written.
void writeAbsenceColor(const SettingsFile& settings, Absence absence, TColor color);
// Compare-and-set of an absence's colour: only while the settings give it expected, as
// readAbsenceColors reads it, does it become the replacement; false, with nothing written,
// otherwise.
bool swapAbsenceColor(const SettingsFile& settings, Absence absence, TColor expected,
                      TColor replacement);

inline AbsenceColors defaultAbsenceColors() {
    AbsenceColors colors{};
    for (const AbsenceKind& kind : kAbsenceKinds)
        colors[indexOf(kind.absence)] = kind.defaultColor;
    return colors;
}
