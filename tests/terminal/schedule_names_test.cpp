// Which schedule a word after -s names.
#include <gtest/gtest.h>
#include <store/schedule_store.h>
#include <terminal/schedule_names.h>

namespace {

// Keeps the order of the entries, so the comparisons below check the order of the matches as well
// as which they are.
std::vector<int> slotsOf(const std::vector<ScheduleEntry>& entries) {
    std::vector<int> slots;
    for (const ScheduleEntry& entry : entries)
        slots.push_back(entry.slot);
    return slots;
}

// Takes pairs, not a map by name, so that two slots can carry the same name. The entries exist in
// memory alone; no schedule file is written.
std::vector<ScheduleEntry> listed(const std::vector<std::pair<int, std::string>>& slots) {
    std::vector<ScheduleEntry> entries;
    for (const auto& [slot, name] : slots)
        entries.push_back({name, scheduleFileName(slot), static_cast<std::uint16_t>(slot)});
    return entries;
}

// An earlier rule hides the later ones: "12" is slot 12 although "12 часов" begins with it, while
// "12 ч" is no number and finds slot 4 by its beginning. "Смена" is slot 7 alone, though two more
// names begin with it.
TEST(ScheduleNames, SlotThenExactNameThenCaseThenTheOneNameItBegins) {
    const std::vector<ScheduleEntry> entries = listed({{1, "Смена А"},
                                                       {2, "смена б"},
                                                       {3, "Ночная"},
                                                       {4, "12 часов"},
                                                       {5, "Ёлка"},
                                                       {6, "DAY"},
                                                       {7, "Смена"},
                                                       {8, "Ґанок"},
                                                       {12, "Іней"}});
    struct Case {
        const char* word;
        std::vector<int> slots;
    };
    // Spaces count: "смена " fits slots 1 and 2 but not 7, and "Смена А " is longer than the name
    // it resembles. Ё and Е stay different letters, so "елка" finds nothing.
    const Case cases[] = {
        {"3", {3}},        {"12", {12}},   {"1", {1}},     {"31", {}},       {"Ночная", {3}},
        {"нОЧНАЯ", {3}},   {"НОЧ", {3}},   {"ноч", {3}},   {"ночь", {}},     {"ёл", {5}},
        {"ЁЛКА", {5}},     {"елка", {}},   {"ґА", {8}},    {"ІН", {12}},     {"day", {6}},
        {"dA", {6}},       {"Смена", {7}}, {"смена", {7}}, {"СМЕНА А", {1}}, {"смена ", {1, 2}},
        {"См", {1, 2, 7}}, {"12 ч", {4}},  {"", {}},       {" ", {}},        {"Смена А ", {}},
        {"Xyz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slotsOf(schedulesNamed(entries, c.word)), c.slots) << '"' << c.word << '"';
}

// Two schedules may share a name: written exactly it gives the first, as it always did; in other
// case it gives every one, for the user to choose between them.
TEST(ScheduleNames, ExactNameOfTwoSchedulesIsTheFirstsAndOtherCaseGivesBoth) {
    // "смена" equals none of the three exactly, so all three come back, in list order.
    const std::vector<ScheduleEntry> entries = listed({{2, "Смена"}, {5, "Смена"}, {9, "СМЕНА"}});
    EXPECT_EQ(slotsOf(schedulesNamed(entries, "Смена")), std::vector{2});
    EXPECT_EQ(slotsOf(schedulesNamed(entries, "СМЕНА")), std::vector{9});
    EXPECT_EQ(slotsOf(schedulesNamed(entries, "смена")), (std::vector{2, 5, 9}));
}

} // namespace
