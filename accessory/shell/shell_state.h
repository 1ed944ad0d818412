#pragma once
// Shell state read by several subsystems: the accessory's identity on the desktop, the screen's
// character cell and colour planes, the three forms and their windows (0 = closed), the window
// on top as last read (never 0 once read: a 0 is stored as -1), and the one message buffer.
#include <cstdint>

#include "accessory/platform/app_types.h"
#include "accessory/platform/far.h"

extern int16_t app_id;
extern int16_t colour_planes;
extern int16_t char_width, char_height;
extern int16_t calc_menu_id, clock_menu_id, spool_menu_id;
extern Rect desk_area;
extern FarAddr calc_tree, clock_tree, spool_tree;
extern int16_t calc_window, clock_window, spool_window;
extern int16_t top_window;
extern MessageBuffer message_buffer;
extern uint16_t pace_counter;
