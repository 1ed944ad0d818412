#include "accessory/shell/shell_state.h"

#include "accessory/platform/segment.h"

ACC_DATA constinit int16_t app_id = 0;
ACC_DATA constinit int16_t colour_planes = 0;
ACC_DATA constinit int16_t char_width = 0;
ACC_DATA constinit int16_t char_height = 0;
ACC_DATA constinit int16_t calc_menu_id = 0;
ACC_DATA constinit int16_t clock_menu_id = 0;
ACC_DATA constinit int16_t spool_menu_id = 0;
ACC_DATA constinit Rect desk_area = {};
ACC_DATA constinit FarAddr calc_tree = {};
ACC_DATA constinit FarAddr clock_tree = {};
ACC_DATA constinit FarAddr spool_tree = {};
ACC_DATA constinit int16_t calc_window = 0;
ACC_DATA constinit int16_t clock_window = 0;
ACC_DATA constinit int16_t spool_window = 0;
ACC_DATA constinit int16_t top_window = 0;
ACC_DATA constinit MessageBuffer message_buffer = {};
ACC_DATA constinit uint16_t pace_counter = 0;
