#pragma once
// Packed-decimal arithmetic with 18 significant digits. A Decimal is ten bytes: a sign and
// excess-64 exponent byte, then 18 BCD digits, least significant byte first. The four entries
// take (destination, right, left), round half up to 18 digits, and always store a valid
// Decimal: overflow, underflow and division by zero give zero, and nothing is reported.
// The library does not convert to or from text or binary numbers and compares nothing; it works
// in one static working register, so calls must not overlap.
#include <array>
#include <cstddef>
#include <cstdint>

// Value: (-1)^sign x 0.d1 d2 ... d18 x 10^(E - DEC_BIAS). E = 0 means zero, whatever the
// digit bytes hold. Byte 9 holds d1 (high nibble) and d2, byte 1 holds d17 and d18.
// Example: 12 is 42 00 00 00 00 00 00 00 00 12 (E = 0x42 = 66, digits 0.12).
struct Decimal {
    uint8_t sign_exp;               // bit 7: sign (1 = negative); bits 0-6: exponent E
    std::array<uint8_t, 9> digits;  // d17 d18 | d15 d16 | ... | d1 d2
};
static_assert(sizeof(Decimal) == 10);
static_assert(offsetof(Decimal, digits) == 1);

inline constexpr int DEC_BIAS = 64;
inline constexpr int DEC_DIGITS = 18;
inline constexpr uint8_t DEC_SIGN = 0x80;
inline constexpr uint8_t DEC_EXPONENT = 0x7f;

// destination := left + right, left - right, left x right, left / right. Any of the three may
// be the same Decimal: both operands are read before the destination is written.
void dec_add(Decimal* destination, const Decimal* right, const Decimal* left);
void dec_sub(Decimal* destination, const Decimal* right, const Decimal* left);
void dec_mul(Decimal* destination, const Decimal* right, const Decimal* left);
void dec_div(Decimal* destination, const Decimal* right, const Decimal* left);
