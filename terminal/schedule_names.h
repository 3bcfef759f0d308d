#pragma once

#include <store/schedule_store.h>
#include <string>
#include <vector>

// The listed schedules that the user's word names, tried in turn: a used slot's number, an exact
// name, a name that differs from the word in case alone, then the names that the word begins, in
// any case. The first of these that names any gives them all; one exact name, though, is taken
// even when another schedule has it too. Empty when none does.
std::vector<ScheduleEntry> schedulesNamed(const std::vector<ScheduleEntry>& entries,
                                          const std::string& word);
