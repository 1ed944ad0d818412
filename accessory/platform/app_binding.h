#pragma once
// The calling mechanism of the desktop's application services: fixed parameter arrays, a
// parameter block pointing at them, and software interrupt 0xEF with CX = 200. Every call
// shares the arrays, so calls follow one another.
#include <array>
#include <cstddef>
#include <cstdint>

#include "accessory/platform/app_types.h"
#include "accessory/platform/far.h"
#include "accessory/platform/segment.h"

struct ParamBlock {
    FarAddr control;
    FarAddr global;
    FarAddr int_in;
    FarAddr int_out;
    FarAddr addr_in;
    FarAddr addr_out;
};
static_assert(sizeof(ParamBlock) == 24);
static_assert(offsetof(ParamBlock, control) == 0 && offsetof(ParamBlock, global) == 4 &&
              offsetof(ParamBlock, int_in) == 8 && offsetof(ParamBlock, int_out) == 12 &&
              offsetof(ParamBlock, addr_in) == 16 && offsetof(ParamBlock, addr_out) == 20);

struct ControlRecord {
    int16_t opcode;
    int16_t int_in_count;
    int16_t int_out_count;
    int16_t addr_in_count;
    int16_t addr_out_count;
};
static_assert(sizeof(ControlRecord) == 10);

inline constexpr int APP_OPCODES = 130;
inline constexpr int APP_GLOBAL_WORDS = 15;
inline constexpr int APP_INT_IN_WORDS = 16;
inline constexpr int APP_INT_OUT_WORDS = 7;
inline constexpr int APP_ADDR_IN = 4;
inline constexpr int APP_ADDR_OUT = 3;

// The shared arrays; the operations write int_in and addr_in and read int_out.
extern std::array<ControlRecord, APP_OPCODES> control_table;
extern ParamBlock app_block;
extern std::array<int16_t, APP_GLOBAL_WORDS> app_global;
extern std::array<int16_t, APP_INT_IN_WORDS> app_int_in;
extern std::array<int16_t, APP_INT_OUT_WORDS> app_int_out;
extern std::array<FarAddr, APP_ADDR_IN> app_addr_in;
extern std::array<FarAddr, APP_ADDR_OUT> app_addr_out;
// The block's own far address, remembered at attach for all later traps.
extern FarAddr app_block_address;

// Raises interrupt 0xEF with CX = 200, DX = 0 and ES:BX = the block.
void app_trap(FarAddr block);
// Points the block at row `opcode` of control_table, traps, and returns o0. Inline: the
// opcode is known where it is called, and the event loop's poll makes one a pass.
inline int16_t app_call(int16_t opcode) {
    app_block.control = far_of(&control_table[static_cast<uint16_t>(opcode) % APP_OPCODES]);
    app_trap(app_block_address);
    return app_int_out[0];
}
// Points the block at the shared arrays and remembers its own address (done by app_attach).
void app_bind_block();
// Rectangles travel as four consecutive words.
void app_put_rect(int first_word, Rect r);
Rect app_out_rect();  // o1 to o4
