#pragma once

#include "colors.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A day on which the person does not work the shift of the schedule.
enum class Absence : std::uint8_t { Leave, SickLeave, BusinessTrip, DayOff, Study };

inline constexpr std::string_view kLeaveName = "отпуск";
inline constexpr std::string_view kSickLeaveName = "больничный";
inline constexpr std::string_view kBusinessTripName = "командировка";
inline constexpr std::string_view kDayOffName = "отгул";
inline constexpr std::string_view kStudyName = "учёба";

struct AbsenceKind {
    Absence absence;
    std::string_view name;   // as the programs show it
    std::string_view letter; // the terminal's mark of such a day, one Cyrillic capital
    std::string_view code;   // its ASCII word in the store's files
    // Light enough for the view's dark text, apart from each other and from black, the editor's
    // first colour of a mode.
    TColor defaultColor;
};

inline constexpr std::array<AbsenceKind, 5> kAbsenceKinds = {{
    {Absence::Leave, kLeaveName, "О", "leave", makeColor(120, 200, 120)},
    {Absence::SickLeave, kSickLeaveName, "Б", "sick", makeColor(240, 128, 128)},
    {Absence::BusinessTrip, kBusinessTripName, "К", "trip", makeColor(240, 190, 70)},
    {Absence::DayOff, kDayOffName, "Г", "off", makeColor(120, 190, 235)},
    {Absence::Study, kStudyName, "У", "study", makeColor(215, 155, 235)},
}};
inline constexpr std::size_t kAbsenceCount = kAbsenceKinds.size();
static_assert(std::ranges::all_of(kAbsenceKinds,
                                  [](const AbsenceKind& kind) {
                                      return &kind ==
                                             &kAbsenceKinds[static_cast<std::size_t>(kind.absence)];
                                  }),
              "kAbsenceKinds is in the order of Absence");

constexpr std::size_t indexOf(Absence absence) {
    return static_cast<std::size_t>(absence);
}
constexpr const AbsenceKind& kindOf(Absence absence) {
    return kAbsenceKinds[indexOf(absence)];
}
// The absence with that ASCII word; nullopt for any other text.
constexpr std::optional<Absence> absenceOfCode(std::string_view code) {
    for (const AbsenceKind& kind : kAbsenceKinds)
        if (kind.code == code)
            return kind.absence;
    return std::nullopt;
}
// The longest ASCII word, which bounds the length of a file's line.
constexpr std::size_t longestAbsenceCode() {
    std::size_t longest = 0;
    for (const AbsenceKind& kind : kAbsenceKinds)
        longest = std::max(longest, kind.code.size());
    return longest;
}
