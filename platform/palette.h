#pragma once

#include <store/colors.h>

// The three fixed colours of the windows and the calendar picture.
inline constexpr TColor kTextColor = 1586693;        // 5, 54, 24
inline constexpr TColor kBackgroundColor = 12244692; // 212, 214, 186: windows and picture
inline constexpr TColor kFieldColor = 14215660;      // 236, 233, 216: fields, lists, mode picture
