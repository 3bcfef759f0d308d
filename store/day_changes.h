#pragma once

#include "absence.h"
#include "dates.h"
#include "records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

// The mode number of a change that takes a day out of every mode, and its name wherever such a
// day is shown.
inline constexpr std::uint16_t kNoMode = 0;
inline constexpr std::string_view kNoModeName = "без режима";
// More than a lifetime of swapped shifts, and small enough to read in a few milliseconds.
inline constexpr std::size_t kMaxDayChanges = 20000;

// One date of a schedule given another mode than its cycle's, no mode, or an absence.
struct DayChange {
    TDateTime date = 0;
    std::uint16_t mode = kNoMode; // kNoMode with an absence
    std::optional<Absence> absence{};

    friend bool operator==(const DayChange&, const DayChange&) = default;
};

// What a change gives one or more days: a mode (1 to modecount, or kNoMode), an absence, or
// nullopt for back to the cycle.
using DayMark = std::optional<std::variant<std::uint16_t, Absence>>;

// How the lines of a changes file end: "\n" as the store writes them, or "\r\n" as a Windows
// editor leaves them.
enum class LineEnds { Lf, CrLf };

// The day changes of one schedule: at most one per date, kept in date order.
class DayChanges {
public:
    // Sets or replaces the change of a date; throws StoreError when a new date would exceed
    // kMaxDayChanges.
    void set(TDateTime date, std::uint16_t mode) { set(DayChange{date, mode}); }
    void set(TDateTime date, Absence absence) { set(DayChange{date, kNoMode, absence}); }
    // A change after every one held, as a reader of a file in date order adds them: no search
    // and no shift. Throws StoreError past kMaxDayChanges, std::invalid_argument for a date not
    // after the last.
    void append(TDateTime date, std::uint16_t mode) { append(DayChange{date, mode}); }
    void append(TDateTime date, Absence absence) { append(DayChange{date, kNoMode, absence}); }
    // Back to the cycle; false when the date had no change.
    bool clear(TDateTime date);

    // Room for that many changes, so that a reader of a large file allocates once.
    void reserve(std::size_t count) { changes.reserve(std::min(count, kMaxDayChanges)); }

    // The mode a changed date shows: kNoMode for an absence.
    std::optional<std::uint16_t> modeOn(TDateTime date) const;
    std::optional<Absence> absenceOn(TDateTime date) const;
    bool hasAbsences() const;
    // The changes from first to last, both included.
    std::span<const DayChange> between(TDateTime first, TDateTime last) const;
    std::span<const DayChange> all() const { return changes; }
    std::size_t size() const { return changes.size(); }
    bool empty() const { return changes.empty(); }

    // The form of the file they were read from, so that a rewrite keeps the file's own form.
    LineEnds lineEnds() const { return fileLineEnds; }
    void setLineEnds(LineEnds form) { fileLineEnds = form; }

    // The same changes, whatever the line ends of their files.
    friend bool operator==(const DayChanges& a, const DayChanges& b) {
        return a.changes == b.changes;
    }

private:
    void set(const DayChange& change);
    void append(const DayChange& change) {
        if (!changes.empty() && change.date <= changes.back().date)
            throw std::invalid_argument("a change appended before the last one");
        if (changes.size() >= kMaxDayChanges)
            throwTooManyChanges();
        changes.push_back(change);
    }
    const DayChange* changeOn(TDateTime date) const;
    [[noreturn]] static void throwTooManyChanges();

    std::vector<DayChange> changes;
    LineEnds fileLineEnds = LineEnds::Lf;
};

// What a schedule written back with fewer modes does with the days changed to a mode it no longer
// has: they stay changed, without a mode, or go back to the cycle.
enum class RemovedModeDays { WithoutMode, BackToCycle };
// The changes to a mode past the first keptModes, which are gone or others in their places.
std::size_t countChangesPast(const DayChanges& changes, int keptModes);
// The changes with those of the modes past the first keptModes made as removed says; the rest,
// absences included, and the file's line ends stay.
DayChanges changesOfKeptModes(const DayChanges& changes, int keptModes, RemovedModeDays removed);

// What a day shows: its change if it has one, else the mode its cycle gives.
struct DayMode {
    std::uint16_t mode = kNoMode; // 1 to modecount, or kNoMode (also for an absence)
    bool changed = false;
    std::optional<Absence> absence{};
    // With an absence, the mode its cycle gives the day: the shift the absence takes the place of.
    std::uint16_t plannedMode = kNoMode;

    friend bool operator==(const DayMode&, const DayMode&) = default;
};

DayMode effectiveModeOf(const rasprec& schedule, const DayChanges& changes, TDateTime date);
// The effective modes of the days from first on, one day for each entry of modes: the cycle is
// aligned once, and the changes among those days are taken in one pass.
void effectiveModesFrom(const rasprec& schedule, const DayChanges& changes, TDateTime first,
                        std::span<DayMode> modes);
