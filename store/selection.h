#pragma once

#include <cstddef>

// The list position that the viewer's saved selection (SettingsFile::savedSelection) stands for
// among count schedules: the saved number, or the first position when it lies outside the list
// (as any setting out of range).
std::size_t restoredPosition(int saved, std::size_t count);
