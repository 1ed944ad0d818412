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
inline constexpr DecWord DEC_EIGHTS = dec_word(0x8888, 0x8888888888888888);
inline constexpr DecWord DEC_CARRIES = dec_word(0x11111, 0x1111111111111110);
inline constexpr int DEC_CARRY_BIT = 80;  // the carry out of digit 19

// a + b for a + b below 2 x 10^20; a carry out of the top digit sets bit 80.
// Each nibble gets 6 added first, so that a decimal carry (sum >= 10) is a binary carry
// (sum + 6 >= 16); the 6 is taken back from every nibble that did not carry.
// Example, one digit pair: 0x38 + 0x47: 0x9e + 0x47 = 0xe5, the low nibble carried, the
// high one did not: 0xe5 - 0x60 = 0x85.
inline DecWord dec_add_packed(DecWord a, DecWord b) {
    const DecWord biased = a + DEC_SIXES;
    const DecWord sum = biased + b;
    const DecWord carried_in = sum ^ biased ^ b;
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

// A nibble above 9 is not a decimal digit: it is read as 9, so that every later step works on
// decimal digits and every stored result is a valid Decimal.
inline DecWord dec_clamp_digits(DecWord word) {
    const DecWord bad = word & ((word << 1) | (word << 2)) & DEC_EIGHTS;
    if (bad == 0) return word;
    const DecWord mask = (bad >> 3) * 15;
    return (word & ~mask) | (mask & DEC_NINES);
}

// The number of leading zero digits of a 20-digit field that is not all zero.
inline int dec_leading_zeros(DecWord field) {
    const auto high = uint64_t(field >> 64);
    const int zero_bits =
        high != 0 ? std::countl_zero(high) - 48 : 16 + std::countl_zero(uint64_t(field));
    return zero_bits / 4;
}

// Little-endian byte strings of up to 16 bytes to and from words.
template <int N>
inline DecWord dec_get_bytes(const uint8_t* bytes) {
    static_assert(N <= 16);
    DecWord word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, N);
    } else {
        for (int i = N - 1; i >= 0; --i) word = (word << 8) | bytes[i];
    }
    return word;
}

template <int N>
inline void dec_put_bytes(uint8_t* bytes, DecWord word) {
    static_assert(N <= 16);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &word, N);
    } else {
        for (int i = 0; i < N; ++i, word >>= 8) bytes[i] = uint8_t(word);
    }
}
