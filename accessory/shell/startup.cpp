// Start-up: attach, menu entries, the forms and their first positions, a first calculation,
// and the printer vector; then the loop.
#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/desk.h"
#include "accessory/forms/object_tree.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/printer.h"
#include "accessory/platform/segment.h"
#include "accessory/shell/accessory_main.h"
#include "accessory/shell/event_loop.h"
#include "accessory/shell/shell_state.h"
#include "accessory/spooler/spooler.h"

void shell_start() {
    colour_planes = app_attach(app_id);
    int16_t box_w = 0, box_h = 0;
    char_metrics(char_width, char_height, box_w, box_h);
    calc_menu_id = menu_add_accessory(app_id, calc_menu_text);
    clock_menu_id = menu_add_accessory(app_id, clock_menu_text);
    spool_menu_id = menu_add_accessory(app_id, spool_menu_text);
    desk_area = win_get(0, WIN_WORK_AREA);
    mouse_form(MOUSE_ARROW);

    calc_tree = calc_init_form();
    clock_tree = clock_init_form();
    spool_tree = spool_init_form();

    // Where each tool's work area lies when its window first opens; the desk area's origin
    // is not added.
    FormObject& calc_root = *tree_objects(calc_tree);
    calc_root.x = static_cast<int16_t>((desk_area.w - calc_root.width) / 2);
    calc_root.y = static_cast<int16_t>((desk_area.h - calc_root.height) / 2);
    FormObject& clock_root = *tree_objects(clock_tree);
    clock_root.x = 6;
    clock_root.y = static_cast<int16_t>(clock_root.height + 2);
    FormObject& spool_root = *tree_objects(spool_tree);
    spool_root.x = 6;
    spool_root.y = static_cast<int16_t>(desk_area.h - spool_root.height);

    loop_wait.event_mask = EV_KEY | EV_BUTTON | EV_MESSAGE | EV_TIMER;
    loop_wait.clicks = 1;
    loop_wait.button_mask = 1;
    loop_wait.button_state = 1;
    alarm_on = 0;
    alarm_hour = 0;
    alarm_minute = 0;

    // A complete first computation, 0 * 0 =, with the window closed so nothing is drawn.
    calc_reset();
    calc_press(22);
    calc_press(5);
    calc_press(22);
    calc_press(27);

    top_window = 0;
    spool_window = 0;
    clock_window = 0;
    calc_window = 0;
    clock_field = 0;
    printer_init();
}

void accessory_main() {
    shell_start();
    for (;;) shell_pass();
}
