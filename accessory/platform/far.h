#pragma once
// A far address as the accessory stores it: offset word, then segment word.
#include <cstddef>
#include <cstdint>

struct FarAddr {
    uint16_t offset;
    uint16_t segment;
};
static_assert(sizeof(FarAddr) == 4);
static_assert(offsetof(FarAddr, offset) == 0 && offsetof(FarAddr, segment) == 2);

inline constexpr FarAddr FAR_NULL = {0, 0};
inline constexpr bool far_is_null(FarAddr a) {
    return a.offset == 0 && a.segment == 0;
}
inline constexpr bool far_equal(FarAddr a, FarAddr b) {
    return a.offset == b.offset && a.segment == b.segment;
}
