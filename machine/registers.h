#pragma once
// The 8086 register file as a software interrupt or a far call sees it.
#include <cstdint>

namespace machine {

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    bool carry = false;

    constexpr uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    constexpr uint8_t al() const { return static_cast<uint8_t>(ax); }
    constexpr void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00ff) | (v << 8)); }
    constexpr void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xff00) | v); }
    constexpr uint8_t dl() const { return static_cast<uint8_t>(dx); }
};

}  // namespace machine
