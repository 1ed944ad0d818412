// The dispatch of desktop messages: redraw, topped, closed and moved for the tools' windows,
// the accessory menu's open and close, and print requests handed to the spooler.
#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/object_tree.h"
#include "accessory/forms/windows.h"
#include "accessory/platform/app_ops.h"
#include "accessory/shell/shell_state.h"
#include "accessory/shell/tool_windows.h"
#include "accessory/spooler/spooler.h"

// The tree of the tool whose window is `handle`; null for any other window.
static const FarAddr* dispatch_tree_of(int16_t handle) {
    if (handle == 0) return nullptr;
    if (handle == calc_window) return &calc_tree;
    if (handle == clock_window) return &clock_tree;
    if (handle == spool_window) return &spool_tree;
    return nullptr;
}

// The root of the tool whose window is `handle`; null for any other window.
static FormObject* dispatch_root_of(int16_t handle) {
    const FarAddr* tree = dispatch_tree_of(handle);
    return tree != nullptr ? tree_objects(*tree) : nullptr;
}

static void dispatch_closed(int16_t handle) {
    window_close_shrink(handle);
    win_delete(handle);
    if (handle == 0) return;
    if (handle == calc_window) {
        calc_window = 0;
        calc_reset();
    } else if (handle == clock_window) {
        clock_window = 0;
        clock_mode_reset();
    } else if (handle == spool_window) {
        spool_window = 0;  // printing goes on
    }
}

static void dispatch_moved(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h) {
    win_set(handle, WIN_OUTER, align_x16(x), y, w, h);
    const Rect work = win_get(handle, WIN_WORK_AREA);
    if (FormObject* root = dispatch_root_of(handle)) {
        root->x = work.x;
        root->y = work.y;
    }
}

// The desktop has already taken every accessory window away itself.
static void dispatch_acc_close(int16_t menu_id) {
    calc_window = clock_window = spool_window = 0;
    if (menu_id == clock_menu_id) {
        clock_mode_reset();
    } else if (menu_id == calc_menu_id) {
        calc_reset();
        calc_memory_clear_indicator();
    }
}

void dispatch_message() {
    // Handlers read the words as they arrived.
    const MessageBuffer m = message_buffer;
    const int16_t* w = m.word;
    switch (w[0]) {
        case MSG_REDRAW:
            if (const FarAddr* tree = dispatch_tree_of(w[3]))
                window_redraw(w[3], *tree, 0, 8, {w[4], w[5], w[6], w[7]});
            if (w[3] != 0 && w[3] == clock_window) clock_show_fields();
            break;
        case MSG_TOPPED:
            win_set(w[3], WIN_TOP, 0, 0, 0, 0);
            break;
        case MSG_CLOSED:
            dispatch_closed(w[3]);
            break;
        case MSG_MOVED:
            dispatch_moved(w[3], w[4], w[5], w[6], w[7]);
            break;
        case MSG_ACC_OPEN:
            if (tool_show(w[4], calc_menu_id, calc_window, calc_tree, calc_title) == 1)
                calc_reset();
            tool_show(w[4], clock_menu_id, clock_window, clock_tree, clock_title);
            tool_show(w[4], spool_menu_id, spool_window, spool_tree, spool_title);
            break;
        case MSG_ACC_CLOSE:
            dispatch_acc_close(w[4]);
            break;
        case MSG_PRINT_FILE:
            spool_request(w[3], {static_cast<uint16_t>(w[4]), static_cast<uint16_t>(w[5])}, w[6],
                          w[7], w[2]);
            spool_reply(w[1]);  // answered whatever became of the request
            break;
        default:
            break;
    }
    message_buffer.word[0] = 0;
}
