#pragma once

#include "calendar_drawing.h"
#include "kept_calendar.h"

#include <memory>
#include <optional>
#include <platform/canvas.h>
#include <store/absence_colors.h>
#include <store/day_changes.h>
#include <store/kept_changes.h>
#include <store/schedule_store.h>
#include <string>

// A drawn view: what it shows and where the drawing put each thing.
struct ShownView {
    ScheduleEntry entry{};
    int monthIndex = 0; // 0 = January
    int year = 1;
    rasprec schedule{};
    // Shared with the kept changes of the window, which a step to another month does not copy.
    std::shared_ptr<const DayChanges> changes = std::make_shared<const DayChanges>();
    // The message of a damaged changes file; the picture then shows the schedule without changes.
    std::optional<std::string> changesFault{};
    // The calendar drawn from, which holds the names of the holidays shown.
    std::shared_ptr<const ProductionCalendar> calendar = std::make_shared<ProductionCalendar>();
    // The message of a damaged hours or calendar file; the picture then shows no holidays.
    std::optional<std::string> calendarFault{};
    PictureLayout layout{};
};

// Reads the entry's schedule file (the shown entry keeps its bytes), its changes (those kept
// unless their file changed) and its production calendar (kept while the schedule is shown),
// computes the view of the chosen month (0 = January) and year, absences in their colours, and
// draws it, today marked. A failure (file, damaged record, date out of range) throws before
// anything is drawn, so the picture keeps what it showed.
ShownView BuildView(const ScheduleStore& store, KeptChanges& keptChanges,
                    KeptCalendar& keptCalendar, const ScheduleEntry& entry, int monthIndex,
                    int year, TDateTime today, Canvas& canvas,
                    const AbsenceColors& absenceColors = defaultAbsenceColors());
// The same with changes and calendar read afresh.
ShownView BuildView(const ScheduleStore& store, const ScheduleEntry& entry, int monthIndex,
                    int year, TDateTime today, Canvas& canvas,
                    const AbsenceColors& absenceColors = defaultAbsenceColors());
