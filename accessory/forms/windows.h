#pragma once
// Drawing a form in its window, and the rectangle arithmetic of windows. Drawing goes through
// the window's list of visible rectangles; nothing is drawn for a closed window (handle 0).
#include <cstdint>

#include "accessory/platform/app_types.h"
#include "accessory/platform/far.h"

// Draws objects `first` to `depth` of `tree`, shown in window `handle`, inside `area`,
// rectangle by rectangle of the visible list, with the mouse hidden.
void window_redraw(int16_t handle, FarAddr tree, int16_t first, int16_t depth, Rect area);

// The x position on the 16-pixel grid: a remainder of 0 to 3 goes down, 4 to 15 goes up.
int16_t align_x16(int16_t x);
// Clips r to (x, y, w, h), even when the result is empty; 1 if it is not empty.
int16_t rect_intersect(int16_t x, int16_t y, int16_t w, int16_t h, Rect& r);
