#pragma once
// Packed digits to binary numbers and back, for multiplication and division, which compute in
// binary and give their digits back packed. Every step works on all lanes of a 64-bit word at
// once: going in, each pair of neighbouring lanes of digits becomes one lane of twice the
// width holding their binary value; going out, each lane is split into its upper and lower
// halves of decimal digits by a multiplication by a reciprocal. The digits must be 0 to 9.
#include <cstdint>

#include "accessory/decimal/dec_packed.h"

#if defined(__x86_64__) && !defined(DEC_PORTABLE)
#include <emmintrin.h>
#define DEC_PACK_SSE2 1
#else
#define DEC_PACK_SSE2 0
#endif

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

// Binary numbers below 10^4 in the two 32-bit lanes of x as four packed digits each, in the
// low 16 bits of each lane. With f1, f2, f3 the lane over 10, 100 and 1000, its packed digits
// are lane + 6 x (f1 + 16 f2 + 256 f3); each quotient is a multiplication by a reciprocal
// (6554 / 2^16, 5243 / 2^19, 8389 / 2^23), exact below 10^4, and the three are independent.
// Example: 1458 + 6 x (145 + 16 x 14 + 256 x 1) = 5208 = 0x1458.
inline uint64_t dec_packed_lanes(uint64_t x) {
    const uint64_t tens = ((x * 6554) >> 16) & 0x000003ff000003ff;
    const uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007f0000007f;
    const uint64_t thousands = ((x * 8389) >> 23) & 0x0000000f0000000f;
    return x + (tens + (hundreds << 4) + (thousands << 8)) * 6;
}

// A binary number below 10^8 as 8 packed digits.
inline uint64_t dec_packed8(uint64_t value) {
    const uint64_t lanes = dec_packed_lanes((value / 10000) << 32 | (value % 10000));
    return (lanes | (lanes >> 16)) & 0xffffffff;
}

// A binary number below 10^4 as 4 packed digits.
inline uint64_t dec_packed4(uint64_t value) {
    // One lane: nothing from another to mask off.
    const uint64_t tens = (value * 6554) >> 16;
    const uint64_t hundreds = (value * 5243) >> 19;
    const uint64_t thousands = (value * 8389) >> 23;
    return value + (tens + (hundreds << 4) + (thousands << 8)) * 6;
}

#if DEC_PACK_SSE2
// The same for eight 16-bit lanes at once (SSE2, on every x86-64 processor), with the
// quotients taken one from the other: f2 = f1 x 6554 / 2^16 is f1 / 10, exact below 16384.
inline __m128i dec_packed_columns(__m128i c) {
    const __m128i tenth = _mm_set1_epi16(6554);
    const __m128i tens = _mm_mulhi_epu16(c, tenth);
    const __m128i hundreds = _mm_mulhi_epu16(tens, tenth);
    const __m128i thousands = _mm_mulhi_epu16(hundreds, tenth);
    const __m128i adjust = _mm_add_epi16(_mm_add_epi16(tens, _mm_slli_epi16(hundreds, 4)),
                                         _mm_slli_epi16(thousands, 8));
    return _mm_add_epi16(c, _mm_mullo_epi16(adjust, _mm_set1_epi16(6)));
}

// A limb below 10^8 as its lower four digits in the low 16 bits and its upper four in the high
// 16: with h = limb / 10^4, limb - 10^4 h + 2^16 h.
inline uint64_t dec_split_limb(uint64_t limb) {
    return limb + uint64_t(uint32_t(limb) / 10000u) * (65536 - 10000);
}
#endif

// Four binary limbs below 10^8, least significant first, as 32 packed digits.
inline DecWord dec_packed32(uint64_t l0, uint64_t l1, uint64_t l2, uint64_t l3) {
#if DEC_PACK_SSE2
    const __m128i lanes = _mm_set_epi64x(int64_t(dec_split_limb(l3) << 32 | dec_split_limb(l2)),
                                         int64_t(dec_split_limb(l1) << 32 | dec_split_limb(l0)));
    const __m128i packed = dec_packed_columns(lanes);
    return dec_word(uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(packed, packed))),
                    uint64_t(_mm_cvtsi128_si64(packed)));
#else
    return dec_word(dec_packed8(l3) << 32 | dec_packed8(l2),
                    dec_packed8(l1) << 32 | dec_packed8(l0));
#endif
}

// A binary number below 10^8 x 10^8 x 10^4 in three limbs, least significant first, as 20
// packed digits.
inline DecWord dec_packed20(uint64_t low, uint64_t middle, uint64_t top) {
    return dec_packed32(low, middle, top, 0);
}
