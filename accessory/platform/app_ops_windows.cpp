// Window operations.
#include "accessory/platform/app_binding.h"
#include "accessory/platform/app_ops.h"

// Only one word precedes the rectangle here, so it starts at word 1, not 2 as in win_calc.
int16_t win_create(int16_t kind, Rect largest) {
    app_int_in[0] = kind;
    app_put_rect(1, largest);
    return app_call(OP_WIN_CREATE);
}

void win_open(int16_t handle, Rect outer) {
    app_int_in[0] = handle;
    app_put_rect(1, outer);
    app_call(OP_WIN_OPEN);
}

void win_close(int16_t handle) {
    app_int_in[0] = handle;
    app_call(OP_WIN_CLOSE);
}

void win_delete(int16_t handle) {
    app_int_in[0] = handle;
    app_call(OP_WIN_DELETE);
}

// The reply is returned as a Rect whatever the field; for one that is a single value, such as
// WIN_TOP, the caller reads it from x.
Rect win_get(int16_t handle, int16_t field) {
    app_int_in[0] = handle;
    app_int_in[1] = field;
    app_call(OP_WIN_GET);
    return app_out_rect();
}

// What w1 to w4 mean depends on the field: WIN_OUTER takes x, y, w, h, while dispatch_message
// passes four zeros with WIN_TOP.
void win_set(int16_t handle, int16_t field, int16_t w1, int16_t w2, int16_t w3, int16_t w4) {
    app_int_in[0] = handle;
    app_int_in[1] = field;
    app_int_in[2] = w1;
    app_int_in[3] = w2;
    app_int_in[4] = w3;
    app_int_in[5] = w4;
    app_call(OP_WIN_SET);
}

// Calls come in pairs: shell_pass brackets its event handling with UPDATE_BEGIN and UPDATE_END.
void win_update(int16_t mode) {
    app_int_in[0] = mode;
    app_call(OP_WIN_UPDATE);
}

Rect win_calc(int16_t direction, int16_t kind, Rect rect) {
    app_int_in[0] = direction;
    app_int_in[1] = kind;
    app_put_rect(2, rect);
    app_call(OP_WIN_CALC);
    return app_out_rect();
}
