#include "accessory/platform/app_binding.h"

#include "accessory/platform/cpu_calls.h"
#include "accessory/platform/segment.h"

namespace {

// The wait-events row is the largest and fills app_int_in (16 words) and app_int_out (7) exactly,
// so a larger count needs larger arrays too.
struct OpcodeCounts {
    int16_t opcode, in, out, addr_in, addr_out;
};

// clang-format off
constexpr OpcodeCounts app_opcode_counts[] = {
    // opcode              in out ain aout
    {OP_APP_ATTACH,          0, 1, 0, 0},
    {OP_APP_SEND,            2, 1, 1, 0},
    {OP_WAIT_TIMER,          2, 1, 0, 0},
    {OP_WAIT_EVENTS,        16, 7, 1, 0},
    {OP_MENU_ADD_ACCESSORY,  1, 1, 1, 0},
    {OP_OBJ_DRAW,            6, 1, 1, 0},
    {OP_OBJ_FIND,            4, 1, 1, 0},
    {OP_OBJ_OFFSET,          1, 3, 1, 0},
    {OP_OBJ_CHANGE,          8, 1, 1, 0},
    {OP_ALERT_SHOW,          1, 1, 1, 0},
    {OP_BOX_RUBBER,          4, 3, 0, 0},
    {OP_BOX_GROW,            8, 1, 0, 0},
    {OP_BOX_SHRINK,          8, 1, 0, 0},
    {OP_BOX_WATCH,           4, 1, 1, 0},
    {OP_CHAR_METRICS,        0, 5, 0, 0},
    {OP_MOUSE_FORM,          1, 1, 1, 0},
    {OP_MOUSE_STATE,         0, 5, 0, 0},
    {OP_FILE_SELECT,         0, 2, 2, 0},
    {OP_WIN_CREATE,          5, 1, 0, 0},
    {OP_WIN_OPEN,            5, 1, 0, 0},
    {OP_WIN_CLOSE,           1, 1, 0, 0},
    {OP_WIN_DELETE,          1, 1, 0, 0},
    {OP_WIN_GET,             2, 5, 0, 0},
    {OP_WIN_SET,             6, 1, 0, 0},
    {OP_WIN_UPDATE,          1, 1, 0, 0},
    {OP_WIN_CALC,            6, 5, 0, 0},
    {OP_OBJ_FIX,             1, 1, 1, 0},
};
// clang-format on

// Rows of opcodes that are not used hold their opcode and zero counts.
constexpr std::array<ControlRecord, APP_OPCODES> app_make_control_table() {
    std::array<ControlRecord, APP_OPCODES> table{};
    for (int n = 0; n < APP_OPCODES; ++n) table[n] = {static_cast<int16_t>(n), 0, 0, 0, 0};
    // Must follow the numbering loop, which would otherwise wipe the counts. The table is a
    // compile-time constant, so a listed opcode outside 0 to 129 fails to build.
    for (const auto& c : app_opcode_counts)
        table[c.opcode] = {c.opcode, c.in, c.out, c.addr_in, c.addr_out};
    return table;
}

}  // namespace

ACC_DATA constinit std::array<ControlRecord, APP_OPCODES> control_table = app_make_control_table();
ACC_DATA constinit ParamBlock app_block = {};
ACC_DATA constinit std::array<int16_t, APP_GLOBAL_WORDS> app_global = {};
ACC_DATA constinit std::array<int16_t, APP_INT_IN_WORDS> app_int_in = {};
ACC_DATA constinit std::array<int16_t, APP_INT_OUT_WORDS> app_int_out = {};
ACC_DATA constinit std::array<FarAddr, APP_ADDR_IN> app_addr_in = {};
ACC_DATA constinit std::array<FarAddr, APP_ADDR_OUT> app_addr_out = {};
// The block's own far address, remembered at attach for all later traps.
ACC_DATA constinit FarAddr app_block_address = {};

// Leaves control alone, since app_call sets it anew for each opcode.
void app_bind_block() {
    app_block.global = far_of(app_global.data());
    app_block.int_in = far_of(app_int_in.data());
    app_block.int_out = far_of(app_int_out.data());
    app_block.addr_in = far_of(app_addr_in.data());
    app_block.addr_out = far_of(app_addr_out.data());
    app_block_address = far_of(&app_block);
}

void app_trap(FarAddr block) {
    CpuRegs regs = {};
    regs.cx = 200;
    regs.dx = 0;
    regs.es = block.segment;
    regs.bx = block.offset;
    cpu_interrupt(0xEF, regs);
}

// Fills first_word to first_word + 3, so first_word may be at most 12.
void app_put_rect(int first_word, Rect r) {
    app_int_in[first_word] = r.x;
    app_int_in[first_word + 1] = r.y;
    app_int_in[first_word + 2] = r.w;
    app_int_in[first_word + 3] = r.h;
}

Rect app_out_rect() {
    return {app_int_out[1], app_int_out[2], app_int_out[3], app_int_out[4]};
}
