#pragma once

// The pages that the viewer prints and saves (the year, the hours and norm, the shift chart), in
// units of their own: an A4 sheet on its side, four units to the millimetre.
inline constexpr double kLandscapePageWidth = 1188;
inline constexpr double kLandscapePageHeight = 840;
