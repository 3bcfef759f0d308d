/*
 * Matches a word against the listed schedules by four rules, from the strictest to the loosest.
 * schedulesNamed builds the rules around the word and runs namedBy with each in turn, stopping at
 * the first that finds something. The schedules found keep the order of the list.
 */
#include "schedule_names.h"

#include <algorithm>
#include <array>
#include <functional>
#include <store/cp1251.h>

namespace {

struct Rule {
    std::function<bool(const ScheduleEntry&)> names;
    // Slots are unique, and of two schedules with one name the first was always taken.
    bool firstOnly;
};

bool isSlotNumber(const std::string& text) {
    return !text.empty() && text.size() <= 2 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<ScheduleEntry> namedBy(const std::vector<ScheduleEntry>& entries, const Rule& rule) {
    std::vector<ScheduleEntry> found;
    for (const ScheduleEntry& entry : entries) {
        if (!rule.names(entry))
            continue;
        found.push_back(entry);
        if (rule.firstOnly)
            break;
    }
    return found;
}

} // namespace

std::vector<ScheduleEntry> schedulesNamed(const std::vector<ScheduleEntry>& entries,
                                          const std::string& word) {
    // Two digits at most fit an int, so "07" gives 7; "2024" is no slot number and leaves 0.
    const int slot = isSlotNumber(word) ? std::stoi(word) : 0;
    const std::string lowerWord = lowerCase(word);
    // An empty word begins every name: it names none.
    const bool comparable = !word.empty();
    // The order decides: "12" gives slot 12 even when another schedule is called "12", which is
    // found by its name only if slot 12 is not listed.
    const std::array<Rule, 4> rules = {{
        {[slot](const ScheduleEntry& e) { return e.slot == slot; }, true},
        {[&word](const ScheduleEntry& e) { return e.name == word; }, true},
        {[&](const ScheduleEntry& e) { return comparable && lowerCase(e.name) == lowerWord; },
         false},
        {[&](const ScheduleEntry& e) {
             return comparable && lowerCase(e.name).starts_with(lowerWord);
         },
         false},
    }};
    for (const Rule& rule : rules)
        if (std::vector<ScheduleEntry> found = namedBy(entries, rule); !found.empty())
            return found;
    return {};
}
