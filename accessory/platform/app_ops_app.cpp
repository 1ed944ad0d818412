// Application, event, character-cell and mouse operations.
#include <cstddef>
#include <cstring>

#include "accessory/platform/app_binding.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/segment.h"

int16_t app_attach(int16_t& app_id) {
    // Binding comes first because app_call traps with the address that app_bind_block stores.
    app_bind_block();
    app_id = app_call(OP_APP_ATTACH);
    // Read only after the call, through the global array the block points to; before that it is
    // still zero.
    return app_global[10];
}

void app_send(int16_t destination, const MessageBuffer* message) {
    app_int_in[0] = destination;
    app_int_in[1] = sizeof(MessageBuffer);
    app_addr_in[0] = far_of(message);
    app_call(OP_APP_SEND);
}

void wait_timer(uint32_t milliseconds) {
    // The 32-bit time travels as two words, low word first: 70000 ms is 0x11170, sent as 0x1170
    // and 1.
    app_int_in[0] = static_cast<int16_t>(milliseconds & 0xffff);
    app_int_in[1] = static_cast<int16_t>(milliseconds >> 16);
    app_call(OP_WAIT_TIMER);
}

static_assert(offsetof(WaitParams, clicks) == 2 && offsetof(WaitParams, button_mask) == 4 &&
              offsetof(WaitParams, button_state) == 6 && offsetof(WaitParams, rect1) == 8 &&
              offsetof(WaitParams, rect2) == 18 && sizeof(WaitParams) <= 2 * APP_INT_IN_WORDS);

int16_t wait_events(const WaitParams& params, MessageBuffer* buffer, uint32_t timer_ms,
                    WaitResult& result) {
    // i0 to i13 are the parameters word for word, copied at once: this call is the poll.
    std::memcpy(app_int_in.data(), &params, sizeof params);
    app_int_in[14] = static_cast<int16_t>(timer_ms & 0xffff);
    app_int_in[15] = static_cast<int16_t>(timer_ms >> 16);
    app_addr_in[0] = far_of(buffer);
    result.events = app_call(OP_WAIT_EVENTS);
    result.mouse_x = app_int_out[1];
    result.mouse_y = app_int_out[2];
    result.button = app_int_out[3];
    result.shift = app_int_out[4];
    result.key = app_int_out[5];
    result.clicks = app_int_out[6];
    return result.events;
}

int16_t menu_add_accessory(int16_t app_id, const char* text) {
    app_int_in[0] = app_id;
    app_addr_in[0] = far_of(text);
    return app_call(OP_MENU_ADD_ACCESSORY);
}

void char_metrics(int16_t& char_w, int16_t& char_h, int16_t& box_w, int16_t& box_h) {
    app_call(OP_CHAR_METRICS);
    char_w = app_int_out[1];
    char_h = app_int_out[2];
    box_w = app_int_out[3];
    box_h = app_int_out[4];
}

void mouse_form(int16_t form) {
    app_int_in[0] = form;
    // The control record announces one address, so the slot is cleared rather than passing on
    // whatever an earlier call left there.
    app_addr_in[0] = FAR_NULL;
    app_call(OP_MOUSE_FORM);
}

void mouse_state(int16_t& x, int16_t& y, int16_t& button, int16_t& shift) {
    // Takes no inputs; word 0 of the output is ignored and the results start at word 1.
    app_call(OP_MOUSE_STATE);
    x = app_int_out[1];
    y = app_int_out[2];
    button = app_int_out[3];
    shift = app_int_out[4];
}
