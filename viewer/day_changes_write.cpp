#include "day_changes_write.h"

#include <platform/qt_text.h>
#include <store/changes_file.h>

namespace {

const QString kReplaceDamagedQuestion =
    QStringLiteral("%1\n\nЗаменить повреждённый файл? Изменения дней, которые в нём были, "
                   "пропадут.");

void write(const ScheduleStore& store, const ScheduleEntry& entry, TDateTime first, TDateTime last,
           ModeChoice mode, DamagedChanges damaged) {
    if (first == last)
        store.setDayChange(entry, first, mode, damaged);
    else
        store.setDayChanges(entry, first, last, mode, damaged);
}

} // namespace

bool storeDayChanges(Dialogs& dialogs, QWidget* parent, const ScheduleStore& store,
                     const ScheduleEntry& entry, TDateTime first, TDateTime last, ModeChoice mode) {
    try {
        write(store, entry, first, last, mode, DamagedChanges::Refuse);
    } catch (const DamagedChangesError& damaged) {
        // Its changes may all be sound: it is told, and never offered for replacing.
        if (damaged.repair() == ChangesRepair::ByHand)
            throw;
        if (!dialogs.confirm(parent, kReplaceDamagedQuestion.arg(toQString(damaged.what()))))
            return false;
        write(store, entry, first, last, mode, DamagedChanges::Replace);
    }
    return true;
}
