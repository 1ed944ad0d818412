// One pass of the event loop. While the spooler has work (jobs queued, or a form feed owed)
// the wait's timer is 0, so the loop becomes a busy poll: a pass with only the timer prints a
// few characters and, except for one pass in 16000 and the one that ends the spooler's work,
// ends there without taking the screen.
#include "accessory/shell/event_loop.h"

#include "accessory/clock/clock.h"
#include "accessory/forms/object_tree.h"
#include "accessory/platform/segment.h"
#include "accessory/shell/accessory_main.h"
#include "accessory/shell/shell_state.h"
#include "accessory/shell/tool_windows.h"
#include "accessory/shell/tools.h"
#include "accessory/spooler/spooler.h"

ACC_DATA constinit WaitParams loop_wait = {};
ACC_DATA constinit WaitResult loop_result = {};

static constexpr uint16_t LOOP_FULL_PASS_EVERY = 16000;
static constexpr int32_t LOOP_MINUTE_JUST_BEGUN_MS = 58000;

static void shell_read_top() {
    top_window = win_get(0, WIN_TOP).x;
    if (top_window == 0) top_window = -1;
}

// The Clock is paced by the same rule as the wait's timer: while the spooler has work the loop
// polls, and the Clock shows the time again only when its minute changed.
void shell_minute_check() {
    const int16_t printing = spool_work();
    if (static_cast<int32_t>(clock_timer_interval(printing)) > LOOP_MINUTE_JUST_BEGUN_MS)
        clock_tick(printing);
}

// Redraws object k of a tree in the given state, clipped to its own rectangle. An object
// number from the desktop that lies outside the data segment draws nothing.
static void shell_show_state(FarAddr tree, int16_t k, int16_t state) {
    const FormObject* object = tree_object(tree, k);
    if (!object) return;
    int16_t x = 0, y = 0;
    obj_offset(tree, k, x, y);
    obj_change(tree, k, {x, y, object->width, object->height}, state);
}

void shell_key_step(int16_t character) {
    const ShellTool* tool = shell_tool_of_window(top_window);
    if (tool == nullptr || tool->key == nullptr) return;
    if (tool->ticks_first) shell_minute_check();
    const int16_t k = tool->key(character);
    if (k == 0) return;
    shell_show_state(*tool->tree, k, OS_SELECTED);
    wait_timer(0);
    shell_show_state(*tool->tree, k, 0);
    tool->press(k);
}

void shell_button_step() {
    const ShellTool* tool = shell_tool_of_window(top_window);
    if (tool == nullptr) return;
    if (tool->ticks_first) shell_minute_check();
    const FarAddr tree = *tool->tree;
    const int16_t k = obj_find(tree, 0, 8, loop_result.mouse_x, loop_result.mouse_y);
    if (k >= -1 && k <= tool->background_last) {
        if (k >= 0 && tool->background_click != nullptr)
            tool->background_click(loop_result.mouse_x, loop_result.mouse_y, loop_result.button,
                                   loop_result.shift);
        return;
    }
    if (box_watch(tree, k, OS_SELECTED, 0) == 0) {
        // Released outside: the object is left in the outside state; a tool that shows
        // something by an object's state (the Clock's alarm switch) draws it again.
        if (tool->released_outside != nullptr) tool->released_outside(k);
        return;
    }
    shell_show_state(tree, k, 0);
    tool->press(k);
}

void shell_pass() {
    const uint32_t timer = clock_timer_interval(spool_work());
    int16_t events = wait_events(loop_wait, &message_buffer, timer, loop_result);

    if (events == EV_TIMER && spool_work() != 0) {
        if (spool_count == 0) {
            spool_pay_owed();
        } else if (spool_print_step() == 0) {
            spool_next_file();
        }
        const uint16_t n = pace_counter++;
        // The pass that ends the spooler's work is processed fully too: the Clock has had no
        // tick since the last full pass, and would otherwise show the old minute (and miss an
        // alarm in this one) until the next minute's timer.
        if (n % LOOP_FULL_PASS_EVERY != 0 && spool_work() != 0) events = 0;
    }
    if (events == 0) return;

    win_update(UPDATE_BEGIN);
    shell_read_top();
    if (events & EV_TIMER) clock_tick(spool_work());
    if (events & EV_MESSAGE) dispatch_message();
    if (events & EV_KEY) shell_key_step(static_cast<int16_t>(loop_result.key & 0xff));
    if (events & EV_BUTTON) shell_button_step();
    shell_read_top();
    win_update(UPDATE_END);
}
