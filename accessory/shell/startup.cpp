// Start-up: attach, menu entries, the forms and their first positions, a first calculation,
// and the printer vector; then the loop.
#include "accessory/calculator/calculator.h"
#include "accessory/forms/desk.h"
#include "accessory/forms/object_tree.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/printer.h"
#include "accessory/platform/segment.h"
#include "accessory/shell/accessory_main.h"
#include "accessory/shell/event_loop.h"
#include "accessory/shell/shell_state.h"
#include "accessory/shell/tools.h"

void shell_start() {
    colour_planes = app_attach(app_id);
    int16_t box_w = 0, box_h = 0;
    char_metrics(char_width, char_height, box_w, box_h);
    for (const ShellTool& tool : shell_tools)
        *tool.menu_id = menu_add_accessory(app_id, tool.menu_text);
    desk_area = win_get(0, WIN_WORK_AREA);
    mouse_form(MOUSE_ARROW);

    for (const ShellTool& tool : shell_tools) *tool.tree = tool.init_form();
    for (const ShellTool& tool : shell_tools) tool.place(*tree_objects(*tool.tree));

    loop_wait.event_mask = EV_KEY | EV_BUTTON | EV_MESSAGE | EV_TIMER;
    loop_wait.clicks = 1;
    loop_wait.button_mask = 1;
    loop_wait.button_state = 1;

    // A complete first computation, 0 * 0 =, with the window closed so nothing is drawn.
    calc_reset();
    calc_press(KEY_0);
    calc_press(KEY_MUL);
    calc_press(KEY_0);
    calc_press(KEY_EQUALS);

    // The windows start closed and top_window 0 as every record starts: a load restores the
    // data segment's initial image.
    printer_init();
}

void accessory_main() {
    shell_start();
    for (;;) shell_pass();
}
