/*
 * Zero-initialised storage for the start-up values, which hold nothing useful until filled in.
 */
#include "accessory/forms/desk.h"

#include "accessory/platform/segment.h"

ACC_DATA constinit int16_t app_id = 0;
ACC_DATA constinit int16_t colour_planes = 0;
ACC_DATA constinit int16_t char_width = 0;
ACC_DATA constinit int16_t char_height = 0;
ACC_DATA constinit Rect desk_area = {};
