#include "accessory/shell/tools.h"

#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/desk.h"
#include "accessory/spooler/spooler.h"

namespace {

void calc_place(FormObject& root) {  // centred on the desk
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

int16_t clock_key(int16_t character) {
    clock_input(character);
    return 0;
}
void calc_acc_closed() {
    calc_reset();
    calc_memory_clear_indicator();
}

}  // namespace

constinit const std::array<ShellTool, SHELL_TOOLS> shell_tools = {{
    {&calc_tree, &calc_window, calc_title, calc_menu_text, &calc_menu_id, calc_init_form,
     calc_place, CALC_BACKGROUND_LAST, nullptr, true, calc_key, calc_press, nullptr, calc_reset, calc_reset,
     calc_acc_closed, nullptr},
    {&clock_tree, &clock_window, clock_title, clock_menu_text, &clock_menu_id, clock_init_form,
     clock_place, CLOCK_BACKGROUND_LAST, nullptr, false, clock_key, clock_input, clock_watch_outside, nullptr,
     clock_mode_reset, clock_mode_reset, clock_show_fields},
    {&spool_tree, &spool_window, spool_title, spool_menu_text, &spool_menu_id, spool_init_form,
     spool_place, SPOOL_BACKGROUND_LAST, spool_list_click, false, nullptr, spool_button, nullptr,
     nullptr, nullptr, nullptr, nullptr},
}};

const ShellTool* shell_tool_of_window(int16_t handle) {
    if (handle == 0) return nullptr;
    for (const ShellTool& tool : shell_tools)
        if (*tool.window == handle) return &tool;
    return nullptr;
}
