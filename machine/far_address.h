#pragma once
// A real-mode far address: an offset word and a segment word, the form in which every address
// crosses the boundary between the accessory, the desktop and DOS. Segments are not linear
// paragraphs here: each segment number names one block of the machine's memory.
#include <compare>
#include <cstdint>

namespace machine {

struct FarAddress {
    uint16_t offset = 0;
    uint16_t segment = 0;

    friend constexpr bool operator==(FarAddress, FarAddress) = default;
    constexpr bool is_null() const { return offset == 0 && segment == 0; }
    constexpr FarAddress plus(uint16_t n) const {
        return {static_cast<uint16_t>(offset + n), segment};
    }
    // The 32-bit value as it is stored in memory: offset in the low word.
    constexpr uint32_t packed() const { return (uint32_t{segment} << 16) | offset; }
    static constexpr FarAddress from_packed(uint32_t v) {
        return {static_cast<uint16_t>(v & 0xffff), static_cast<uint16_t>(v >> 16)};
    }
};

}  // namespace machine
