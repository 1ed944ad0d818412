#pragma once
// Packed digits to binary numbers and back, for multiplication and division, which compute in
// binary and give their digits back packed. Every step works on all lanes of a 64-bit word at
// once: going in, each pair of neighbouring lanes of digits becomes one lane of twice the
// width holding their binary value; going out, each lane is split into its upper and lower
// halves of decimal digits by a multiplication by a reciprocal. The digits must be 0 to 9.
#include <cstdint>

#include "accessory/decimal/dec_packed.h"

inline constexpr uint64_t DEC_E8 = 100000000;  // the radix of the binary limbs: 8 digits

// 16 packed digits as two 32-bit lanes, each the binary value of its eight digits. A lane of
// 2n bits holding h x 2^n + l becomes h x 10^k + l by taking (2^n - 10^k) x h away.
inline uint64_t dec_binary_lanes(uint64_t digits) {
    uint64_t x = digits - ((digits >> 4) & 0x0f0f0f0f0f0f0f0f) * (16 - 10);
    x -= ((x >> 8) & 0x00ff00ff00ff00ff) * (256 - 100);
    x -= ((x >> 16) & 0x0000ffff0000ffff) * (65536 - 10000);
    return x;
}

// Two packed digits (a byte) as their binary value.
inline uint64_t dec_binary_pair(uint64_t pair) {
    return pair - (pair >> 4) * 6;
}

// An 18-digit field in three limbs of 8, 8 and 2 digits, least significant first.
struct DecLimbs {
    uint64_t low, middle, top;
};

inline DecLimbs dec_limbs(DecWord field) {
    const uint64_t lanes = dec_binary_lanes(uint64_t(field));
    return {lanes & 0xffffffff, lanes >> 32, dec_binary_pair(uint64_t(field >> 64) & 0xff)};
}

// An 18-digit field as one binary number, below 10^18.
inline uint64_t dec_binary(DecWord field) {
    const DecLimbs limbs = dec_limbs(field);
    return (limbs.top * DEC_E8 + limbs.middle) * DEC_E8 + limbs.low;
}

// A binary number below 10^4, held in the low lane of 32-bit lanes (the others 0 or below
// 10^4 as well), as packed digits: the lanes split into 16-bit lanes of hundreds, then these
// into BCD pairs, both by multiplications exact over the range (5243 / 2^19 for 1/100 below
// 43699, 103 / 2^10 for 1/10 below 179). The pairs end in the low byte of each 16-bit lane.
inline uint64_t dec_pairs_of_lanes(uint64_t x) {
    const uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007f0000007f;
    x += hundreds * (65536 - 100);
    const uint64_t tens = ((x * 103) >> 10) & 0x000f000f000f000f;
    return x + tens * (16 - 10);
}

// Four BCD pairs, one in the low byte of each 16-bit lane, side by side in 32 bits.
inline uint64_t dec_join_pairs(uint64_t x) {
    x = (x | (x >> 8)) & 0x0000ffff0000ffff;
    return (x | (x >> 16)) & 0xffffffff;
}

// A binary number below 10^8 as 8 packed digits.
inline uint64_t dec_packed8(uint64_t value) {
    return dec_join_pairs(dec_pairs_of_lanes((value / 10000) << 32 | (value % 10000)));
}

// A binary number below 10^4 as 4 packed digits.
inline uint64_t dec_packed4(uint64_t value) {
    return dec_join_pairs(dec_pairs_of_lanes(value));
}

// A binary number below 10^8 x 10^8 x 10^4 in three limbs, least significant first, as 20
// packed digits.
inline DecWord dec_packed20(uint64_t low, uint64_t middle, uint64_t top) {
    return dec_word(dec_packed4(top), dec_packed8(middle) << 32 | dec_packed8(low));
}
