#pragma once
// The desktop operations the accessory uses, one typed routine each. A routine writes the
// inputs it lists into the shared arrays (other words keep what an earlier call left), calls
// the service and copies out the results. Trees travel as the far address of their root;
// texts and buffers are records of the data segment.
#include <cstdint>

#include "accessory/platform/app_types.h"
#include "accessory/platform/far.h"

// The fixed inputs of the multi-event wait: i0 to i13.
struct WaitParams {
    int16_t event_mask;
    int16_t clicks;
    int16_t button_mask;
    int16_t button_state;
    int16_t rect1[5];  // flag, x, y, w, h
    int16_t rect2[5];
};
static_assert(sizeof(WaitParams) == 28);

// o0 to o6 of the multi-event wait.
struct WaitResult {
    int16_t events;
    int16_t mouse_x, mouse_y;
    int16_t button;
    int16_t shift;
    int16_t key;
    int16_t clicks;
};
static_assert(sizeof(WaitResult) == 14);

// Application.
int16_t app_attach(int16_t& app_id);  // returns global word 10 (colour planes)
void app_send(int16_t destination, const MessageBuffer* message);
void wait_timer(uint32_t milliseconds);
int16_t wait_events(const WaitParams& params, MessageBuffer* buffer, uint32_t timer_ms,
                    WaitResult& result);
int16_t menu_add_accessory(int16_t app_id, const char* text);

// Objects.
void obj_draw(FarAddr tree, int16_t first, int16_t depth, Rect clip);
int16_t obj_find(FarAddr tree, int16_t first, int16_t depth, int16_t x, int16_t y);
void obj_offset(FarAddr tree, int16_t object, int16_t& x, int16_t& y);
void obj_change(FarAddr tree, int16_t object, Rect clip, int16_t state);
void obj_fix(FarAddr tree, int16_t object);

// Boxes, alerts and the file selector.
int16_t alert_show(int16_t default_button, const char* text);
void box_rubber(int16_t x, int16_t y, int16_t min_w, int16_t min_h, int16_t& w, int16_t& h);
void box_grow(Rect small, Rect large);
void box_shrink(Rect small, Rect large);
int16_t box_watch(FarAddr tree, int16_t object, int16_t inside_state, int16_t outside_state);
int16_t file_select(char* path, char* name);  // exit button: non-zero for OK

// Character cells and the mouse.
void char_metrics(int16_t& char_w, int16_t& char_h, int16_t& box_w, int16_t& box_h);
void mouse_form(int16_t form);
void mouse_state(int16_t& x, int16_t& y, int16_t& button, int16_t& shift);

// Windows.
int16_t win_create(int16_t kind, Rect largest);
void win_open(int16_t handle, Rect outer);
void win_close(int16_t handle);
void win_delete(int16_t handle);
// The field's four words; for WIN_TOP the handle on top is in x.
Rect win_get(int16_t handle, int16_t field);
void win_set(int16_t handle, int16_t field, int16_t w1, int16_t w2, int16_t w3, int16_t w4);
void win_update(int16_t mode);
Rect win_calc(int16_t direction, int16_t kind, Rect rect);
