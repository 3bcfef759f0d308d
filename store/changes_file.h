#pragma once

#include "day_changes.h"
#include "store_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The changes file of a schedule, "raspN.chg" beside its "raspN.skd": text a person can read,
//
//     smenograd-changes 1
//     2027-01-14 2
//     2027-01-15 0
//
// a first line naming the format and its version, then one change a line (date, a space, the mode
// number, 0 for "без режима"), in date order, one line per date, every line ending in a line
// break: all in "\n", or all in "\r\n" (the form the first line has). A schedule without changes
// has no such file.
//
// Changes among which there is an absence are written in version 2, which is version 1 with a
// change line that may name an absence by its ASCII word (absence.h) instead of a mode number:
//
//     smenograd-changes 2
//     2027-01-14 leave
//     2027-01-15 0
//
// Version 2 is written only then, so that a program that knows version 1 alone keeps reading
// every file without absences; a version 2 file without an absence breaks the format.
inline constexpr std::string_view kChangesFormatName = "smenograd-changes";
inline constexpr int kChangesFormatVersion = 1;
inline constexpr int kAbsencesFormatVersion = 2;

constexpr std::size_t lineEndBytes(LineEnds form) {
    return form == LineEnds::CrLf ? 2 : 1;
}
// The largest sound file of the form and version: the first line and kMaxDayChanges of the
// longest lines a version 2 file has, or for version 1 of one-digit modes. No change line of
// version 1 is shorter, so a file within it holds at most kMaxDayChanges changes.
constexpr std::size_t maxChangesFileBytes(LineEnds form, int version = kChangesFormatVersion) {
    const std::size_t longestMark = version == kChangesFormatVersion ? 1 : longestAbsenceCode();
    return kChangesFormatName.size() + 2 + lineEndBytes(form) +
           kMaxDayChanges *
               (std::string_view("YYYY-MM-DD ").size() + longestMark + lineEndBytes(form));
}
// The largest sound file of any form and version.
inline constexpr std::size_t kMaxChangesFileBytes =
    maxChangesFileBytes(LineEnds::CrLf, kAbsencesFormatVersion);

// What may be done with a damaged file: replaced once the user agreed, or only mended by hand,
// when it may hold every change in a readable form and a replacement would lose them.
enum class ChangesRepair { Replace, ByHand };

// A changes file that breaks the format: "Файл изменений "rasp3.chg" повреждён: строка 7: ...".
// Reading one throws it; a write refuses to replace one unless the user agreed, and one to mend
// by hand always.
class DamagedChangesError : public StoreError {
public:
    // line 0: the file as a whole (its size).
    DamagedChangesError(std::string_view fileName, std::size_t line, std::string_view reason,
                        ChangesRepair repair = ChangesRepair::Replace);
    std::size_t line() const { return lineNumber; }
    ChangesRepair repair() const { return repairKind; }

private:
    std::size_t lineNumber;
    ChangesRepair repairKind;
};

// The file's bytes, with the changes' line ends, in version 2 when an absence is among them.
// Every date lies in years 1 to 9999, every mode is at most modecount.
std::vector<std::uint8_t> writeChangesFile(const DayChanges& changes);
// The changes the bytes hold, with their line ends; throws DamagedChangesError naming fileName
// and the first bad line. Reads nothing outside the bytes given.
DayChanges readChangesFile(std::span<const std::uint8_t> bytes, std::string_view fileName,
                           std::uint16_t modecount);
// As readChangesFile, every line checked as strictly, keeping only the changes from first to last
// (whole days in years 1 to 9999, first not after last): for a view of a few months, which then
// counts no date outside them.
DayChanges readChangesFileBetween(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                  std::uint16_t modecount, TDateTime first, TDateTime last);
