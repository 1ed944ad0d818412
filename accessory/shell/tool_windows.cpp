// Opening and closing the tools' windows.
#include "accessory/shell/tool_windows.h"

#include "accessory/forms/desk.h"
#include "accessory/forms/object_tree.h"
#include "accessory/forms/windows.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/segment.h"

// The small box at the menu bar that the open and close animations start from or end in.
static Rect window_menu_box() {
    // With 8-pixel characters the box starts at x 16 and is 32 wide.
    return {static_cast<int16_t>(2 * char_width), 0, static_cast<int16_t>(4 * char_width),
            char_height};
}

void window_open_grow(int16_t handle, Rect outer) {
    mouse_form(MOUSE_BUSY);
    box_grow(window_menu_box(), outer);
    win_open(handle, outer);
    mouse_form(MOUSE_ARROW);
}

void window_close_shrink(int16_t handle) {
    mouse_form(MOUSE_BUSY);
    // Read before the close, while the window still has its frame; the shrink animation needs the
    // rectangle afterwards.
    const Rect outer = win_get(handle, WIN_OUTER);
    win_close(handle);
    box_shrink(window_menu_box(), outer);
    mouse_form(MOUSE_ARROW);
}

int16_t tool_window_open(FarAddr tree, const char* title) {
    FormObject* root = tree_objects(tree);
    // Checked before a window is created, so an unresolvable tree leaves no window behind.
    if (root == nullptr) return -1;
    const int16_t handle = win_create(TOOL_WINDOW_KIND, desk_area);
    if (handle == -1) return -1;
    // The title is handed over as an address split into two words, so its text has to stay in
    // place.
    const FarAddr title_address = far_of(title);
    win_set(handle, WIN_TITLE, static_cast<int16_t>(title_address.offset),
            static_cast<int16_t>(title_address.segment), 0, 0);
    Rect outer =
        win_calc(WCALC_OUTER, TOOL_WINDOW_KIND, {root->x, root->y, root->width, root->height});
    // Moving the frame also moves its work area, so that is computed again and stored in the root.
    // The form is then drawn where the window really lies, and a later opening starts from this
    // position.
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
    // The failure value -1 must not stay in the handle: anything but 0 counts as open, and the
    // next menu choice would try to top window -1.
    if (handle == -1) {
        handle = 0;
        return 0;
    }
    return 1;
}
