// Opening, closing and redrawing the tools' windows, and the rectangle arithmetic they use.
#include "accessory/platform/app_ops.h"
#include "accessory/platform/segment.h"
#include "accessory/forms/object_tree.h"
#include "accessory/shell/shell_state.h"
#include "accessory/shell/windows.h"

ACC_DATA constinit char calc_title[] = " Calculator ";
ACC_DATA constinit char clock_title[] = " Clock ";
ACC_DATA constinit char spool_title[] = " Print Spooler ";

// A desktop that never ends a rectangle list cannot keep a redraw going for ever.
static constexpr int WINDOW_MAX_RECTS = 1024;

// The small box at the menu bar that the open and close animations start from or end in.
static Rect window_menu_box() {
    return {static_cast<int16_t>(2 * char_width), 0, static_cast<int16_t>(4 * char_width),
            char_height};
}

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

void window_open_grow(int16_t handle, Rect outer) {
    mouse_form(MOUSE_BUSY);
    box_grow(window_menu_box(), outer);
    win_open(handle, outer);
    mouse_form(MOUSE_ARROW);
}

void window_close_shrink(int16_t handle) {
    mouse_form(MOUSE_BUSY);
    const Rect outer = win_get(handle, WIN_OUTER);
    win_close(handle);
    box_shrink(window_menu_box(), outer);
    mouse_form(MOUSE_ARROW);
}

int16_t tool_window_open(FarAddr tree, const char* title) {
    FormObject* root = tree_objects(tree);
    if (root == nullptr) return -1;
    const int16_t handle = win_create(TOOL_WINDOW_KIND, desk_area);
    if (handle == -1) return -1;
    const FarAddr title_address = far_of(title);
    win_set(handle, WIN_TITLE, static_cast<int16_t>(title_address.offset),
            static_cast<int16_t>(title_address.segment), 0, 0);
    Rect outer =
        win_calc(WCALC_OUTER, TOOL_WINDOW_KIND, {root->x, root->y, root->width, root->height});
    outer.x = align_x16(outer.x);
    const Rect work = win_calc(WCALC_WORK, TOOL_WINDOW_KIND, outer);
    root->x = work.x;
    root->y = work.y;
    root->width = work.w;
    root->height = work.h;
    window_open_grow(handle, outer);
    return handle;
}

int16_t tool_show(int16_t chosen, int16_t tool_menu_id, int16_t& handle, FarAddr tree,
                  const char* title) {
    if (chosen != tool_menu_id) return 0;
    if (handle != 0) {
        win_set(handle, WIN_TOP, 0, 0, 0, 0);
        return 0;
    }
    handle = tool_window_open(tree, title);
    if (handle == -1) {
        handle = 0;
        return 0;
    }
    return 1;
}

void window_redraw(int16_t handle, int16_t first, int16_t depth, Rect area) {
    FarAddr tree;
    if (handle == 0) return;
    if (handle == calc_window) {
        tree = calc_tree;
    } else if (handle == clock_window) {
        tree = clock_tree;
    } else if (handle == spool_window) {
        tree = spool_tree;
    } else {
        return;
    }
    mouse_form(MOUSE_HIDE);
    Rect r = win_get(handle, WIN_FIRST_RECT);
    for (int n = 0; r.w != 0 && r.h != 0 && n < WINDOW_MAX_RECTS; ++n) {
        if (rect_intersect(area.x, area.y, area.w, area.h, r) == 1) obj_draw(tree, first, depth, r);
        r = win_get(handle, WIN_NEXT_RECT);
    }
    mouse_form(MOUSE_SHOW);
}
