#pragma once

#include <platform/dialogs.h>
#include <store/dates.h>
#include <store/schedule_store.h>
#include <viewer/picture_menus.h>

class QWidget;

// The one place where the viewer's windows store a change of days that the user chose: the day
// or the run of days gets the mode, no mode or the cycle's again, and a damaged changes file is
// replaced only when the user agrees. False when the user kept the damaged file and nothing was
// written; throws as ScheduleStore::setDayChanges, StaleEntryError among it.
bool storeDayChanges(Dialogs& dialogs, QWidget* parent, const ScheduleStore& store,
                     const ScheduleEntry& entry, TDateTime first, TDateTime last, ModeChoice mode);
