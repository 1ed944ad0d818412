/*
 * Fills the constant table through which the shell drives the calculator, the clock and the
 * spooler, with small adapters where a tool's own routine does not fit the record. Start-up runs
 * init_form for every record before it calls place, so the placing functions work on fixed-up
 * sizes and need desk_area already read. Handles, menu ids and trees are reached by pointer, so
 * the table stays constant while they change.
 */
#include "accessory/shell/tools.h"

#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/desk.h"
#include "accessory/spooler/spooler.h"

namespace {

void calc_place(FormObject& root) {  // centred on the desk
    // On a desk 640 wide, a form 200 wide gets x 220.
    root.x = static_cast<int16_t>((desk_area.w - root.width) / 2);
    root.y = static_cast<int16_t>((desk_area.h - root.height) / 2);
}
void clock_place(FormObject& root) {  // under the menu bar
    root.x = 6;
    root.y = static_cast<int16_t>(root.height + 2);
}
void spool_place(FormObject& root) {  // at the foot of the desk
    root.x = 6;
    root.y = static_cast<int16_t>(desk_area.h - root.height);
}

// The 0 tells the shell to flash and press nothing, as clock_input has already taken the
// character.
int16_t clock_key(int16_t character) {
    clock_input(character);
    return 0;
}
void calc_acc_closed() {
    calc_reset();
    calc_memory_clear_indicator();
}

}  // namespace

// Hooks left out of a record are null; the spooler has no key entry, so typed characters are
// dropped there.
constinit const std::array<ShellTool, SHELL_TOOLS> shell_tools = {{
    {.tree = &calc_tree,
     .window = &calc_window,
     .title = calc_title,
     .menu_text = calc_menu_text,
     .menu_id = &calc_menu_id,
     .init_form = calc_init_form,
     .place = calc_place,
     .background_last = CALC_BACKGROUND_LAST,
     .ticks_first = true,
     .key = calc_key,
     .press = calc_press,
     .opened = calc_reset,
     .closed = calc_reset,
     .acc_closed = calc_acc_closed},
    {.tree = &clock_tree,
     .window = &clock_window,
     .title = clock_title,
     .menu_text = clock_menu_text,
     .menu_id = &clock_menu_id,
     .init_form = clock_init_form,
     .place = clock_place,
     .background_last = CLOCK_BACKGROUND_LAST,
     .key = clock_key,
     .press = clock_input,
     .released_outside = clock_watch_outside,
     .closed = clock_mode_reset,
     .acc_closed = clock_mode_reset,
     .redrawn = clock_show_fields},
    {.tree = &spool_tree,
     .window = &spool_window,
     .title = spool_title,
     .menu_text = spool_menu_text,
     .menu_id = &spool_menu_id,
     .init_form = spool_init_form,
     .place = spool_place,
     .background_last = SPOOL_BACKGROUND_LAST,
     .background_click = spool_list_click,
     .press = spool_button},  // closing its window leaves the printing going
}};

const ShellTool* shell_tool_of_window(int16_t handle) {
    // Closed tools also hold 0, so without this test handle 0 would match the first closed one.
    if (handle == 0) return nullptr;
    for (const ShellTool& tool : shell_tools)
        if (*tool.window == handle) return &tool;
    return nullptr;
}
