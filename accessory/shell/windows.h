#pragma once
// Tool windows and the dispatch of desktop messages. A tool's window is open while its handle
// is not 0; while it is open the root of its form holds the window's work area, and after it
// closes the root keeps it, so the window reopens where it was. Drawing goes through the
// window's list of visible rectangles; nothing is drawn for a closed window.
#include <cstdint>

#include "accessory/platform/app_types.h"
#include "accessory/platform/far.h"

// The window titles, texts of the data segment that stay in place while the window is open.
extern char calc_title[];
extern char clock_title[];
extern char spool_title[];

void dispatch_message();  // handles message_buffer, then sets its word 0 to 0

// Opens the tool's window if `chosen` is its menu id and it is closed (returns 1), or tops it
// if it is open (returns 0). A window the desktop cannot give leaves the tool closed.
int16_t tool_show(int16_t chosen, int16_t tool_menu_id, int16_t& handle, FarAddr tree,
                  const char* title);
// Creates and opens a window around the tree's root, on the 16-pixel grid; -1 if none free.
int16_t tool_window_open(FarAddr tree, const char* title);
void window_open_grow(int16_t handle, Rect outer);
void window_close_shrink(int16_t handle);

// Draws objects `first` to `depth` of the window's tree inside `area`, rectangle by rectangle
// of the visible list, with the mouse hidden. A handle that is no open tool window does nothing.
void window_redraw(int16_t handle, int16_t first, int16_t depth, Rect area);

// The x position on the 16-pixel grid: a remainder of 0 to 3 goes down, 4 to 15 goes up.
int16_t align_x16(int16_t x);
// Clips r to (x, y, w, h), even when the result is empty; 1 if it is not empty.
int16_t rect_intersect(int16_t x, int16_t y, int16_t w, int16_t h, Rect& r);
