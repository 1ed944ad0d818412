// Drawing a form through its window's visible rectangles, and the rectangle arithmetic.
#include "accessory/forms/windows.h"

#include "accessory/platform/app_ops.h"

// A desktop that never ends a rectangle list cannot keep a redraw going for ever.
static constexpr int WINDOW_MAX_RECTS = 1024;

int16_t align_x16(int16_t x) {
    const auto u = static_cast<uint16_t>(x);
    const uint16_t down = u & 0xfff0;
    return static_cast<int16_t>((u & 0x000c) != 0 ? down + 16 : down);
}

int16_t rect_intersect(int16_t x, int16_t y, int16_t w, int16_t h, Rect& r) {
    // Sums in full int: coordinates near the ends of the 16-bit range do not wrap around.
    const int right = r.x + r.w < x + w ? r.x + r.w : x + w;
    const int bottom = r.y + r.h < y + h ? r.y + r.h : y + h;
    const int left = r.x > x ? r.x : x;
    const int top = r.y > y ? r.y : y;
    r = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
         static_cast<int16_t>(bottom - top)};
    return right > left && bottom > top ? 1 : 0;
}

void window_redraw(int16_t handle, FarAddr tree, int16_t first, int16_t depth, Rect area) {
    if (handle == 0) return;
    mouse_form(MOUSE_HIDE);
    Rect r = win_get(handle, WIN_FIRST_RECT);
    for (int n = 0; r.w != 0 && r.h != 0 && n < WINDOW_MAX_RECTS; ++n) {
        if (rect_intersect(area.x, area.y, area.w, area.h, r) == 1) obj_draw(tree, first, depth, r);
        r = win_get(handle, WIN_NEXT_RECT);
    }
    mouse_form(MOUSE_SHOW);
}
