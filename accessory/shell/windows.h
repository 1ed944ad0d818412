#pragma once
// Tool windows and the dispatch of desktop messages.
#include <cstdint>

#include "accessory/platform/app_types.h"

void dispatch_message();  // handles message_buffer, then sets its word 0 to 0
void window_redraw(int16_t handle, int16_t first, int16_t depth, Rect area);
int16_t align_x16(int16_t x);
int16_t rect_intersect(int16_t x, int16_t y, int16_t w, int16_t h, Rect& r);
