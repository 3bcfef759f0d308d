#pragma once

#include <optional>
#include <platform/dialogs.h>
#include <store/dates.h>
#include <store/day_changes.h>
#include <store/schedule_store.h>

class QWidget;

// The one place where the viewer's windows store a change of days that the user chose: the day
// or the run of days gets the mark (a mode, no mode, an absence, or the cycle's again), and a
// damaged changes file is replaced only when the user agrees. What the run held before and the
// changes as now stored; nullopt when the user kept the damaged file and nothing was written.
// Throws as ScheduleStore::markDays, StaleEntryError among it.
std::optional<MarkedDays> storeDayChanges(Dialogs& dialogs, QWidget* parent,
                                          const ScheduleStore& store, const ScheduleEntry& entry,
                                          TDateTime first, TDateTime last, const DayMark& mark);
