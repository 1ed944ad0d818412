#pragma once
// Where an application may draw: its clip, less the desktop's own menu bar and the Desk menu
// while it is open, which always stay on top of what applications draw.
#include "desktop/desktop.h"
#include "desktop/windows/region.h"

namespace desktop {

inline RectList drawable_parts(Desktop& d, Rect clip) {
    RectList parts = subtract(RectList{clip}, d.menu_bar().bar());
    if (d.menu_bar().is_open()) parts = subtract(parts, d.menu_bar().drop_down());
    return parts;
}

}  // namespace desktop
