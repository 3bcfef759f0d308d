/*
 * Stores the mark with damaged files refused at first, and only after the user's consent repeats
 * the same call with replacement allowed.
 */
#include "day_changes_write.h"

#include <platform/qt_text.h>
#include <store/changes_file.h>

namespace {

const QString kReplaceDamagedQuestion =
    QStringLiteral("%1\n\nЗаменить повреждённый файл? Изменения дней, которые в нём были, "
                   "пропадут.");

} // namespace

std::optional<MarkedDays> storeDayChanges(Dialogs& dialogs, QWidget* parent,
                                          const ScheduleStore& store, const ScheduleEntry& entry,
                                          TDateTime first, TDateTime last, const DayMark& mark) {
    try {
        return store.markDays(entry, first, last, mark, DamagedChanges::Refuse);
    } catch (const DamagedChangesError& damaged) {
        // Its changes may all be sound: it is told, and never offered for replacing.
        if (damaged.repair() == ChangesRepair::ByHand)
            throw;
        if (!dialogs.confirm(parent, kReplaceDamagedQuestion.arg(toQString(damaged.what()))))
            return std::nullopt;
        // An error from this second attempt is not caught by the handler it runs in, so it reaches
        // the caller, as do errors of other types from the first.
        return store.markDays(entry, first, last, mark, DamagedChanges::Replace);
    }
}
