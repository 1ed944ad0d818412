#pragma once
// The 8086 register file as a software interrupt or a far call sees it, laid out as the
// accessory's own register blocks are (DOS's order, the carry as a word), so that one record is
// shared by the guest and the routine it calls, never copied.
#include <cstddef>
#include <cstdint>

namespace machine {

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0;
    uint16_t es = 0, ds = 0;
    uint16_t carry = 0;  // 1 when the routine returned with the carry flag set

    constexpr uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    constexpr uint8_t al() const { return static_cast<uint8_t>(ax); }
    constexpr void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00ff) | (v << 8)); }
    constexpr void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xff00) | v); }
    constexpr uint8_t dl() const { return static_cast<uint8_t>(dx); }
};
static_assert(sizeof(Registers) == 18);
static_assert(offsetof(Registers, ax) == 0 && offsetof(Registers, dx) == 6 &&
              offsetof(Registers, si) == 8 && offsetof(Registers, es) == 12 &&
              offsetof(Registers, ds) == 14 && offsetof(Registers, carry) == 16);

}  // namespace machine
