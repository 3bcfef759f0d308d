#pragma once

#include <cstddef>

// The list position that the viewer's saved selection (Settings::readSelectedIndex) stands for
// among count schedules: the saved number narrowed to 16 bits, or the first position when that
// is past the last.
std::size_t restoredPosition(int saved, std::size_t count);
