// The dispatch of desktop messages: redraw, topped, closed and moved for the tools' windows,
// the accessory menu's open and close, and print requests handed to the spooler.
#include "accessory/forms/windows.h"
#include "accessory/platform/app_ops.h"
#include "accessory/shell/shell_state.h"
#include "accessory/shell/tool_windows.h"
#include "accessory/shell/tools.h"
#include "accessory/spooler/spooler.h"

static void dispatch_redraw(int16_t handle, Rect area) {
    const ShellTool* tool = shell_tool_of_window(handle);
    if (tool == nullptr) return;
    window_redraw(handle, *tool->tree, 0, 8, area);
    if (tool->redrawn != nullptr) tool->redrawn();
}

// The window leaves the screen and is deleted first, and the tool's window field is 0 before its
// closed hook runs, so the hook already finds the tool without a window.
static void dispatch_closed(int16_t handle) {
    window_close_shrink(handle);
    win_delete(handle);
    const ShellTool* tool = shell_tool_of_window(handle);
    if (tool == nullptr) return;
    *tool->window = 0;
    if (tool->closed != nullptr) tool->closed();  // the spooler's printing goes on
}

static void dispatch_moved(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h) {
    win_set(handle, WIN_OUTER, align_x16(x), y, w, h);
    // The aligned x can differ from the x in the message, so the work area is read back from the
    // desktop. The root object holds screen positions, and without this update the form would be
    // drawn at the old place.
    const Rect work = win_get(handle, WIN_WORK_AREA);
    if (const ShellTool* tool = shell_tool_of_window(handle)) {
        FormObject* root = tree_objects(*tool->tree);
        root->x = work.x;
        root->y = work.y;
    }
}

static void dispatch_acc_open(int16_t menu_id) {
    for (const ShellTool& tool : shell_tools) {
        if (tool_show(menu_id, *tool.menu_id, *tool.window, *tool.tree, tool.title) == 1 &&
            tool.opened != nullptr)
            tool.opened();
    }
}

// The desktop has already taken every accessory window away itself.
static void dispatch_acc_close(int16_t menu_id) {
    // Every tool forgets its handle, whichever menu entry the message names, and nothing is closed
    // or deleted here. The id only selects the one tool whose hook runs, after all the fields are
    // 0.
    for (const ShellTool& tool : shell_tools) *tool.window = 0;
    for (const ShellTool& tool : shell_tools) {
        if (menu_id != *tool.menu_id) continue;
        if (tool.acc_closed != nullptr) tool.acc_closed();
        break;
    }
}

void dispatch_message() {
    // Handlers read the words as they arrived.
    const MessageBuffer m = message_buffer;
    const int16_t* w = m.word;
    // For the window messages word 3 is the window handle, followed in a redraw or a move by x, y,
    // width and height. The two accessory messages carry the menu id in word 4 instead.
    switch (w[0]) {
        case MSG_REDRAW:
            dispatch_redraw(w[3], {w[4], w[5], w[6], w[7]});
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
            dispatch_acc_open(w[4]);
            break;
        case MSG_ACC_CLOSE:
            dispatch_acc_close(w[4]);
            break;
        case MSG_PRINT_FILE:
            // The words are signed, and the casts recover the address bits: a segment of 0x9000
            // arrives as -28672.
            spool_request(w[PRINT_WORD_PATH_LENGTH],
                          {static_cast<uint16_t>(w[PRINT_WORD_PATH_OFFSET]),
                           static_cast<uint16_t>(w[PRINT_WORD_PATH_SEGMENT])},
                          w[PRINT_WORD_COPIES], w[PRINT_WORD_DELETE], w[PRINT_WORD_OPTIONS]);
            spool_reply(w[1]);  // answered whatever became of the request
            break;
        default:
            break;
    }
    // Message number 0 matches no case, so a further dispatch without a new message does nothing.
    message_buffer.word[0] = 0;
}
