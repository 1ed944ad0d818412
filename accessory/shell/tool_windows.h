#pragma once
// The tools' windows and the dispatch of desktop messages. A tool's window is open while its
// handle is not 0; while it is open the root of its form holds the window's work area, and
// after it closes the root keeps it, so the window reopens where it was.
#include <cstdint>

#include "accessory/platform/app_types.h"
#include "accessory/platform/far.h"

void dispatch_message();  // handles message_buffer, then sets its word 0 to 0

// Opens the tool's window if `chosen` is its menu id and it is closed (returns 1), or tops it
// if it is open (returns 0). A window the desktop cannot give leaves the tool closed.
int16_t tool_show(int16_t chosen, int16_t tool_menu_id, int16_t& handle, FarAddr tree,
                  const char* title);
// Creates and opens a window around the tree's root, on the 16-pixel grid; -1 if none free.
int16_t tool_window_open(FarAddr tree, const char* title);
void window_open_grow(int16_t handle, Rect outer);
void window_close_shrink(int16_t handle);
