#pragma once
// The desktop's screen and the fixed measures of its look.
#include <cstdint>

namespace desktop {

struct Rect {
    int16_t x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr bool contains(int x0, int y0) const {
        return x0 >= x && y0 >= y && x0 < x + w && y0 < y + h;
    }
};

inline constexpr int16_t SCREEN_WIDTH = 640;
inline constexpr int16_t SCREEN_HEIGHT = 400;
inline constexpr int16_t CELL_WIDTH = 8;
inline constexpr int16_t CELL_HEIGHT = 16;
inline constexpr int16_t MENU_BAR_HEIGHT = CELL_HEIGHT + 3;
// The part of the screen below the menu bar, where windows live.
inline constexpr Rect WORK_AREA = {0, MENU_BAR_HEIGHT, SCREEN_WIDTH,
                                   SCREEN_HEIGHT - MENU_BAR_HEIGHT};

}  // namespace desktop
