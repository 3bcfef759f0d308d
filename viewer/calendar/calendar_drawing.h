#pragma once

#include "view.h"

#include <platform/canvas.h>

inline constexpr int kPictureWidth = 649;
inline constexpr int kPictureHeight = 193;

void DrawView(Canvas& canvas, const ris& view);
void DrawMonth(Canvas& canvas, int x, int y, const monthblock& block);
void DrawLegend(Canvas& canvas, int x, int y, const ris& view);
