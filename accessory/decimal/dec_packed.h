#pragma once
// Packed decimal digits held several to a machine word. A DecWord carries up to 20 BCD digits
// in its low 80 bits, least significant digit in the low nibble: the digit bytes of a Decimal
// read as a little-endian number. Addition and subtraction work nibble by nibble with decimal
// carry and borrow, for all nibbles at once; nothing here turns digits into a binary number.
#include <bit>
#include <cstdint>
#include <cstring>

__extension__ typedef unsigned __int128 DecWord;

inline constexpr DecWord dec_word(uint64_t high, uint64_t low) {
    return (DecWord(high) << 64) | low;
}

// One value per nibble of digits 0-19, and the bit above each of digits 0-19 (4, 8, ... 80).
inline constexpr DecWord DEC_SIXES = dec_word(0x6666, 0x6666666666666666);
inline constexpr DecWord DEC_NINES = dec_word(0x9999, 0x9999999999999999);
inline constexpr DecWord DEC_CARRIES = dec_word(0x11111, 0x1111111111111110);
inline constexpr int DEC_CARRY_BIT = 80;  // the carry out of digit 19

// a + b (+ 1 with carry_in) for a sum below 2 x 10^20; a carry out of the top digit sets
// bit 80. Each nibble gets 6 added first, so that a decimal carry (sum >= 10) is a binary
// carry (sum + 6 >= 16); the 6 is taken back from every nibble that did not carry.
// Example, one digit pair: 0x38 + 0x47: 0x9e + 0x47 = 0xe5, the low nibble carried, the
// high one did not: 0xe5 - 0x60 = 0x85.
inline DecWord dec_add_packed(DecWord a, DecWord b, unsigned carry_in = 0) {
    const DecWord biased = a + DEC_SIXES;
    const DecWord sum = biased + b + carry_in;
    const DecWord carried_in = sum ^ biased ^ b;
    const DecWord no_carry = ~carried_in & DEC_CARRIES;
    return sum - ((no_carry >> 2) | (no_carry >> 3));
}

// a + b for b given as b + DEC_SIXES: the same sum one addition sooner, for a summand that is
// added many times.
inline DecWord dec_add_biased(DecWord a, DecWord biased_b) {
    const DecWord sum = a + biased_b;
    const DecWord carried_in = sum ^ a ^ biased_b;
    const DecWord no_carry = ~carried_in & DEC_CARRIES;
    return sum - ((no_carry >> 2) | (no_carry >> 3));
}

// a - b for a >= b. A nibble that borrowed holds its difference plus 16; taking 6 from it
// leaves the difference plus 10, the decimal borrow.
inline DecWord dec_sub_packed(DecWord a, DecWord b) {
    const DecWord difference = a - b;
    const DecWord borrowed = (a ^ b ^ difference) & DEC_CARRIES;
    return difference - ((borrowed >> 2) | (borrowed >> 3));
}

// The same arithmetic on a 20-digit value kept as two 64-bit halves (digits 0-15 and 16-19),
// for the long chains of additions and subtractions in multiplication and division, where
// two plain words keep in registers better than one 128-bit one. The binary carry between
// the halves is the decimal carry out of digit 15.
struct DecHalves {
    uint64_t low;
    uint64_t high;
};

// The carry bits of a 20-digit value in halves: in the low half the bit above each of digits
// 0-14, in the high half bit 0 for digit 15 (the binary carry between the halves) and the bit
// above each of digits 16-19.
inline constexpr uint64_t DEC_HALF_CARRIES = 0x1111111111111110;
inline constexpr uint64_t DEC_TOP_CARRIES = 0x11111;

inline DecHalves dec_halves(DecWord word) {
    return {uint64_t(word), uint64_t(word >> 64)};
}
inline DecWord dec_whole(DecHalves h) {
    return dec_word(h.high, h.low);
}

// The 6 to take back from each nibble whose carry bit (the bit above it) is marked: the marks
// read as one 128-bit number, moved down a nibble, times 6.
inline DecHalves dec_half_fix(uint64_t low_marks, uint64_t high_marks) {
    return {((low_marks >> 4) | (high_marks << 60)) * 6, (high_marks >> 4) * 6};
}

// a + b, b given as b + DEC_SIXES (as dec_add_biased), for values whose carry bits are those of
// the masks (by default the 20 digits above).
template <uint64_t LOW_MASK = DEC_HALF_CARRIES, uint64_t HIGH_MASK = DEC_TOP_CARRIES>
inline DecHalves dec_add_biased(DecHalves a, DecHalves biased_b) {
    const uint64_t low = a.low + biased_b.low;
    const uint64_t high = a.high + biased_b.high + (low < a.low);
    const DecHalves fix = dec_half_fix(~(low ^ a.low ^ biased_b.low) & LOW_MASK,
                                       ~(high ^ a.high ^ biased_b.high) & HIGH_MASK);
    return {low - fix.low, high - fix.high};
}

// a - b for a >= b (as dec_sub_packed).
template <uint64_t LOW_MASK = DEC_HALF_CARRIES, uint64_t HIGH_MASK = DEC_TOP_CARRIES>
inline DecHalves dec_sub_halves(DecHalves a, DecHalves b) {
    const uint64_t low = a.low - b.low;
    const uint64_t high = a.high - b.high - (a.low < b.low);
    const DecHalves fix =
        dec_half_fix((low ^ a.low ^ b.low) & LOW_MASK, (high ^ a.high ^ b.high) & HIGH_MASK);
    return {low - fix.low, high - fix.high};
}

// b + DEC_SIXES: no nibble of a decimal digit overflows, so each half takes one addition.
inline DecHalves dec_bias(DecHalves b) {
    return {b.low + uint64_t(DEC_SIXES), b.high + uint64_t(DEC_SIXES >> 64)};
}

inline DecHalves dec_add_halves(DecHalves a, DecHalves b) {
    return dec_add_biased(a, dec_bias(b));
}

// 10 x a, for a below 10^19: every digit one place up.
inline DecHalves dec_times_ten(DecHalves a) {
    return {a.low << 4, (a.high << 4) | (a.low >> 60)};
}

// 0 x m to 9 x m, for m below 10^19. Each comes from m, 2m and 10m (a shift) by one addition
// or subtraction of two others, at most three steps from m.
inline void dec_multiples(DecHalves* multiples, DecHalves m) {
    const DecHalves ten = dec_times_ten(m);
    multiples[0] = {0, 0};
    multiples[1] = m;
    multiples[2] = dec_add_halves(m, m);
    multiples[9] = dec_sub_halves(ten, m);
    multiples[3] = dec_add_halves(multiples[2], m);
    multiples[4] = dec_add_halves(multiples[2], multiples[2]);
    multiples[8] = dec_sub_halves(ten, multiples[2]);
    multiples[7] = dec_sub_halves(multiples[9], multiples[2]);
    multiples[5] = dec_add_halves(multiples[3], multiples[2]);
    multiples[6] = dec_sub_halves(multiples[8], multiples[2]);
}

// A nibble above 9 is not a decimal digit: it is read as 9, so that every later step works on
// decimal digits and every stored result is a valid Decimal. A nibble is above 9 when its
// top bit and one of the two below it are set; the test never needs bits from the other half.
inline uint64_t dec_bad_nibbles(uint64_t half) {
    return half & ((half << 1) | (half << 2)) & 0x8888888888888888;
}

inline DecWord dec_clamp_digits(DecWord word) {
    const uint64_t bad_low = dec_bad_nibbles(uint64_t(word));
    const uint64_t bad_high = dec_bad_nibbles(uint64_t(word >> 64));
    if ((bad_low | bad_high) == 0) return word;
    const DecWord mask = (dec_word(bad_high, bad_low) >> 3) * 15;
    return (word & ~mask) | (mask & DEC_NINES);
}

// Two 18-digit fields clamped as dec_clamp_digits does each. Nibbles above 9 are rare: one
// test looks at both before either is touched, the two top bytes side by side in one word.
inline void dec_clamp_pair(DecWord& a, DecWord& b) {
    const uint64_t tops = uint64_t(a >> 64) | uint64_t(b >> 64) << 8;
    if ((dec_bad_nibbles(uint64_t(a)) | dec_bad_nibbles(uint64_t(b)) | dec_bad_nibbles(tops)) != 0)
        [[unlikely]] {
        a = dec_clamp_digits(a);
        b = dec_clamp_digits(b);
    }
}

// a when the condition holds, else b, without a jump.
inline DecWord dec_select(bool condition, DecWord a, DecWord b) {
    const DecWord mask = -DecWord(condition);
    return (a & mask) | (b & ~mask);
}

// The number of leading zero digits of a 20-digit field that is not all zero.
inline int dec_leading_zeros(DecWord field) {
    const auto high = uint64_t(field >> 64);
    const int zero_bits =
        high != 0 ? std::countl_zero(high) - 48 : 16 + std::countl_zero(uint64_t(field));
    return zero_bits / 4;
}

// Little-endian byte strings of up to 16 bytes to and from words, in at most two 64-bit
// halves, so that each half is one load or store.
template <int N>
inline uint64_t dec_get_half(const uint8_t* bytes) {
    static_assert(N <= 8);
    uint64_t half = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&half, bytes, N);
    } else {
        for (int i = N - 1; i >= 0; --i) half = (half << 8) | bytes[i];
    }
    return half;
}

template <int N>
inline void dec_put_half(uint8_t* bytes, uint64_t half) {
    static_assert(N <= 8);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &half, N);
    } else {
        for (int i = 0; i < N; ++i, half >>= 8) bytes[i] = uint8_t(half);
    }
}

template <int N>
inline DecWord dec_get_bytes(const uint8_t* bytes) {
    static_assert(N <= 16);
    if constexpr (N <= 8) {
        return dec_get_half<N>(bytes);
    } else {
        return dec_word(dec_get_half<N - 8>(bytes + 8), dec_get_half<8>(bytes));
    }
}

template <int N>
inline void dec_put_bytes(uint8_t* bytes, DecWord word) {
    static_assert(N <= 16);
    if constexpr (N <= 8) {
        dec_put_half<N>(bytes, uint64_t(word));
    } else {
        dec_put_half<8>(bytes, uint64_t(word));
        dec_put_half<N - 8>(bytes + 8, uint64_t(word >> 64));
    }
}
