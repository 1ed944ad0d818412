// Object, box, alert and file-selector operations.
#include "accessory/platform/app_binding.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/segment.h"

// The words are laid out as first, depth, then the clip rectangle from word 2 on; the order is the
// desktop's, so it must not change.
void obj_draw(FarAddr tree, int16_t first, int16_t depth, Rect clip) {
    app_addr_in[0] = tree;
    app_int_in[0] = first;
    app_int_in[1] = depth;
    app_put_rect(2, clip);
    app_call(OP_OBJ_DRAW);
}

int16_t obj_find(FarAddr tree, int16_t first, int16_t depth, int16_t x, int16_t y) {
    app_addr_in[0] = tree;
    app_int_in[0] = first;
    app_int_in[1] = depth;
    app_int_in[2] = x;
    app_int_in[3] = y;
    return app_call(OP_OBJ_FIND);
}

// x and y are pure outputs, taken from reply words 1 and 2; their values on entry are not used.
void obj_offset(FarAddr tree, int16_t object, int16_t& x, int16_t& y) {
    app_addr_in[0] = tree;
    app_int_in[0] = object;
    app_call(OP_OBJ_OFFSET);
    x = app_int_out[1];
    y = app_int_out[2];
}

// Words 1 and 7 are fixed at 0 and 1, so a caller chooses only the object, the clip and the new
// state. The rectangle fills words 2 to 5, which is why the state goes into word 6.
void obj_change(FarAddr tree, int16_t object, Rect clip, int16_t state) {
    app_addr_in[0] = tree;
    app_int_in[0] = object;
    app_int_in[1] = 0;
    app_put_rect(2, clip);
    app_int_in[6] = state;
    app_int_in[7] = 1;
    app_call(OP_OBJ_CHANGE);
}

void obj_fix(FarAddr tree, int16_t object) {
    app_addr_in[0] = tree;
    app_int_in[0] = object;
    app_call(OP_OBJ_FIX);
}

// The text must lie in the accessory's data segment: far_of turns a pointer to anything else, such
// as a string literal, into 0:0.
int16_t alert_show(int16_t default_button, const char* text) {
    app_int_in[0] = default_button;
    app_addr_in[0] = far_of(text);
    return app_call(OP_ALERT_SHOW);
}

void box_rubber(int16_t x, int16_t y, int16_t min_w, int16_t min_h, int16_t& w, int16_t& h) {
    app_int_in[0] = x;
    app_int_in[1] = y;
    app_int_in[2] = min_w;
    app_int_in[3] = min_h;
    app_call(OP_BOX_RUBBER);
    w = app_int_out[1];
    h = app_int_out[2];
}

// The two rectangles lie back to back, small in words 0 to 3 and large from word 4.
void box_grow(Rect small, Rect large) {
    app_put_rect(0, small);
    app_put_rect(4, large);
    app_call(OP_BOX_GROW);
}

void box_shrink(Rect small, Rect large) {
    app_put_rect(0, small);
    app_put_rect(4, large);
    app_call(OP_BOX_SHRINK);
}

// The parameters start at word 1, unlike those of the other object calls. shell_button_step takes
// a result of 0 to mean that the button was released outside the object.
int16_t box_watch(FarAddr tree, int16_t object, int16_t inside_state, int16_t outside_state) {
    app_addr_in[0] = tree;
    app_int_in[1] = object;
    app_int_in[2] = inside_state;
    app_int_in[3] = outside_state;
    return app_call(OP_BOX_WATCH);
}

// Both buffers must be in the data segment for far_of to give their addresses. The result is reply
// word 1, not the value app_call returns.
int16_t file_select(char* path, char* name) {
    app_addr_in[0] = far_of(path);
    app_addr_in[1] = far_of(name);
    app_call(OP_FILE_SELECT);
    return app_int_out[1];
}
