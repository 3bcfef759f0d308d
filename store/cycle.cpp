#include "cycle.h"

#include <cmath>

namespace {

// Whole days from start to date; both are whole day counts.
long long daysBetween(TDateTime start, TDateTime date) {
    return std::llround(date - start);
}

// The remainder from 0 to divisor − 1, also for days before the start.
long long floorMod(long long value, long long divisor) {
    const long long rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

} // namespace

TDateTime AlignCycleStart(std::uint16_t cycleLength, TDateTime start, TDateTime target) {
    if (cycleLength == 0) // no cycle to align: the start stays, rather than a search without end
        return start;
    return target - static_cast<TDateTime>(floorMod(daysBetween(start, target), cycleLength));
}

int cycleDayOf(const rasprec& schedule, TDateTime date) {
    if (schedule.cyclelen == 0)
        return 1;
    return static_cast<int>(floorMod(daysBetween(schedule.startdate, date), schedule.cyclelen)) + 1;
}

int cycleDayAfter(const rasprec& schedule, int cycleDay) {
    return schedule.cyclelen == 0 ? 1 : cycleDay % schedule.cyclelen + 1;
}

int modeOfCycleDay(const rasprec& schedule, int cycleDay) {
    return schedule.cycle[static_cast<std::size_t>(cycleDay - 1) % schedule.cycle.size()];
}

int ModeOf(const rasprec& schedule, TDateTime date) {
    return modeOfCycleDay(schedule, cycleDayOf(schedule, date));
}
