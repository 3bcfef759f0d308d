#include "view.h"

#include <platform/qt_text.h>
#include <store/cycle.h>
#include <store/dates.h>
#include <store/store_error.h>

namespace {

const QString kDamagedScheduleMessage = QStringLiteral("Расписание \"%1\" повреждено.");

// The colour sequence is filled by whole cycles until it holds at least this many days, more
// than the last entry that three months can read (the cycle length plus 91).
constexpr int kSequenceMinimum = 110;
constexpr int kSequenceRoom = 130;

struct MonthOfYear {
    int month;
    int year;
};

MonthOfYear monthBefore(MonthOfYear chosen) {
    return chosen.month == 1 ? MonthOfYear{12, chosen.year - 1}
                             : MonthOfYear{chosen.month - 1, chosen.year};
}

MonthOfYear monthAfter(MonthOfYear chosen) {
    return chosen.month == 12 ? MonthOfYear{1, chosen.year + 1}
                              : MonthOfYear{chosen.month + 1, chosen.year};
}

// A record that no reader of this program lets through; checked again here because a cycle
// length of 0 or a mode number outside the modes would otherwise hang or read past them.
void checkSchedule(const rasprec& schedule, const QString& name) {
    bool sound = isValidStoredDate(schedule.startdate) && schedule.cyclelen >= 1 &&
                 schedule.cyclelen <= kMaxCycleLength && schedule.modecount >= 1 &&
                 schedule.modecount <= kMaxModes;
    for (int day = 0; sound && day < schedule.cyclelen; ++day) {
        const int mode = schedule.cycle[static_cast<std::size_t>(day)];
        sound = mode >= 1 && mode <= schedule.modecount;
    }
    if (!sound)
        throw StoreError(toUtf8(kDamagedScheduleMessage.arg(name)));
}

// Entry k (from 1) is the colour of the k-th day counted from an aligned cycle start.
using ColourSequence = std::array<TColor, kSequenceRoom + 1>;

ColourSequence fillSequence(const rasprec& schedule) {
    ColourSequence sequence{};
    int k = 1;
    while (k <= kSequenceMinimum) {
        for (int day = 0; day < schedule.cyclelen; ++day, ++k) {
            const int mode = schedule.cycle[static_cast<std::size_t>(day)];
            sequence[static_cast<std::size_t>(k)] =
                schedule.modes[static_cast<std::size_t>(mode - 1)].color;
        }
    }
    return sequence;
}

monthblock makeBlock(MonthOfYear shown) {
    // Encoding first: a year outside 1 to 9999 fails here, before anything is kept.
    const TDateTime first = EncodeDate(shown.year, shown.month, 1);
    monthblock block;
    block.month = static_cast<std::uint16_t>(shown.month);
    block.year = static_cast<std::uint16_t>(shown.year);
    block.weekday = static_cast<std::uint16_t>(DayOfWeek(first));
    return block;
}

} // namespace

ris ComputeView(const rasprec& schedule, const QString& name, int month, int year) {
    checkSchedule(schedule, name);
    if (month < 1 || month > 12)
        throw StoreError(kDateEncodeError);

    const MonthOfYear first = monthBefore({month, year});
    const MonthOfYear second = monthAfter(first);
    ris view;
    view.name = name;
    view.blocks = {makeBlock(first), makeBlock(second), makeBlock(monthAfter(second))};
    for (int mode = 0; mode < schedule.modecount; ++mode)
        view.modes[static_cast<std::size_t>(mode)] = schedule.modes[static_cast<std::size_t>(mode)];
    view.modecount = schedule.modecount;

    const TDateTime firstDay = EncodeDate(first.year, first.month, 1);
    const TDateTime alignedStart = AlignCycleStart(schedule.cyclelen, schedule.startdate, firstDay);
    const ColourSequence sequence = fillSequence(schedule);
    auto entry = static_cast<std::size_t>(1 + (firstDay - alignedStart));
    for (monthblock& block : view.blocks) {
        const int length = MonthDays(block.month, block.year);
        for (int day = 1; day <= length; ++day)
            block.days[static_cast<std::size_t>(day)] = sequence[entry++];
    }
    return view;
}
