#pragma once
// What a multi-event wait asks for: the event mask, the button condition (clicks, button
// mask and state), two mouse rectangles and the timer. Kept with the waiting application so
// that the desktop can tell, without calling into the guest, whether the wait can be answered.
#include <array>
#include <cstdint>

#include "desktop/geometry.h"
#include "desktop/protocol.h"

namespace desktop {

// A mouse rectangle: met while the mouse is inside it (leave = 0) or outside it (leave = 1).
struct MouseRectangle {
    int16_t leave = 0;
    Rect area{};
    bool met(int x, int y) const { return area.contains(x, y) == (leave == 0); }
};

struct WaitRequest {
    int16_t mask = 0;
    int16_t clicks = 1;  // most clicks to count
    int16_t button_mask = 0;
    int16_t button_state = 0;  // the buttons under the mask that a press must show
    std::array<MouseRectangle, 2> rectangles{};
    uint32_t timer_ms = 0;
};

}  // namespace desktop
