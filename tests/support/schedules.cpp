/*
 * Builds the schedules, day changes and working hours that tests share. The schedules go through
 * makeSchedule, and the numbered ones carry their index in the start date, so that a record read
 * back tells which one it was. numberedWriteBack derives its day changes and hours from the same
 * index, so parts of two different writes can be told apart.
 */
#include "schedules.h"

#include <algorithm>
#include <fstream>
#include <iterator>

rasprec makeSchedule(TDateTime start, std::initializer_list<std::uint16_t> cycle,
                     const std::vector<ModeSpec>& modes) {
    rasprec record;
    record.startdate = start;
    record.cyclelen = static_cast<std::uint16_t>(cycle.size());
    // Nothing here checks lengths: the caller keeps the cycle and the modes within the record's
    // arrays.
    std::copy(cycle.begin(), cycle.end(), record.cycle.begin());
    for (std::size_t k = 0; k < modes.size(); ++k)
        record.modes[k] = makeMode(modes[k].name, modes[k].color);
    record.modecount = static_cast<std::uint16_t>(modes.size());
    return record;
}

TColor modeColor(int mode) {
    static const TColor colors[] = {makeColor(230, 60, 50),  makeColor(40, 110, 220),
                                    makeColor(250, 200, 40), makeColor(60, 170, 80),
                                    makeColor(150, 70, 180), makeColor(240, 130, 30),
                                    makeColor(120, 120, 120)};
    // Mode 1 is at index 0; a number outside 1 to 7 would read outside the table.
    return colors[mode - 1];
}

std::vector<ModeSpec> numberedModes(int count, std::string_view prefix) {
    std::vector<ModeSpec> modes;
    for (int k = 1; k <= count; ++k)
        modes.push_back({std::string(prefix) + std::to_string(k), modeColor(k)});
    return modes;
}

rasprec workedExample2008() {
    return makeSchedule(EncodeDate(2008, 1, 1), {1, 1, 2},
                        {{"в день", makeColor(255, 0, 0)}, {"выходной", makeColor(0, 0, 255)}});
}

std::vector<std::uint8_t> workedExample2008File() {
    std::ifstream file(WORKED_EXAMPLE_FILE, std::ios::binary);
    // The iterators do not convert to bytes, so the braces pick the vector's range constructor. A
    // file that does not open gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

rasprec workedExampleView() {
    return makeSchedule(EncodeDate(2010, 3, 1), {1, 1, 2, 3}, numberedModes(3));
}

rasprec dayNightRestSchedule() {
    return makeSchedule(EncodeDate(2009, 6, 10), {1, 2, 3, 3},
                        {{"день", makeColor(200, 10, 10)},
                         {"ночь", makeColor(10, 10, 120)},
                         {"отдых", makeColor(10, 200, 10)}});
}

rasprec oneDaySchedule() {
    return makeSchedule(EncodeDate(2010, 5, 1), {1}, {{"день", 0x00FF00}});
}

rasprec sixteenDaysSevenModes(TDateTime start) {
    return makeSchedule(start, {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 7, 1}, numberedModes(7));
}

namespace {
// numberedSchedule adds n to this and numberOfSchedule takes it off again: n = 5 starts on day
// 40005, which gives back 5.
constexpr TDateTime kFirstNumberedStart = 40000;
}

rasprec numberedSchedule(int n) {
    return sixteenDaysSevenModes(kFirstNumberedStart + n);
}

int numberOfSchedule(const rasprec& schedule) {
    return static_cast<int>(schedule.startdate - kFirstNumberedStart);
}

ScheduleWithSideFiles numberedWriteBack(int n) {
    ScheduleWithSideFiles written{.schedule = numberedSchedule(n), .changes = {}, .hours = {}};
    const auto first = static_cast<std::size_t>(n);
    // The remainder of n by 3 picks the case: 0 sets two day changes and hours, 1 sets nothing, 2
    // sets one day change. For n = 3 the changes are 4 January 2030 with mode 3 and 5 January with
    // mode 0.
    if (n % 3 != 1)
        written.changes.set(numberedChange(first).date, numberedChange(first).mode);
    if (n % 3 == 0) {
        written.changes.set(numberedChange(first + 1).date, numberedChange(first + 1).mode);
        // The first value moves with n: 63 gives 480 + 3 = 483. It repeats every 60.
        written.hours.modes[0] = WorkingTime{8 * 60 + n % 60, 20 * 60, 60};
    }
    return written;
}

DayChange numberedChange(std::size_t n) {
    static const TDateTime kFirstDay = EncodeDate(2030, 1, 1);
    return {kFirstDay + static_cast<double>(n), static_cast<std::uint16_t>(n % 4)};
}

std::string numberedScheduleName(int n) {
    return "график " + std::to_string(n);
}

rasprec sixteenDaysSevenLongNames(TDateTime start) {
    std::vector<ModeSpec> modes;
    for (int k = 1; k <= 7; ++k)
        modes.push_back(
            {std::to_string(k) + "-я смена с очень длинным названием, во всё поле режима",
             modeColor(k)});
    return makeSchedule(start, {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 7, 1}, modes);
}

std::string repeated(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}
