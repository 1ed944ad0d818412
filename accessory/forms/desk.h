#pragma once
// What the desktop tells the accessory at start-up and every part reads: the accessory's
// application id, the screen's colour planes and character cell, and the desk's work area.
#include <cstdint>

#include "accessory/platform/app_types.h"

extern int16_t app_id;
extern int16_t colour_planes;
extern int16_t char_width, char_height;
extern Rect desk_area;
