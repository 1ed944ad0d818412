#pragma once
// The library's one working register and the steps every operation is built from: load the
// left operand into the register, combine it with the right operand, normalise and round the
// result, store it. Internal to the library (the public contract is decimal.h); the register
// is not re-entrant, and guard and carry are 0 whenever an operation begins.
#include <cstddef>

#include "accessory/decimal/dec_packed.h"
#include "accessory/decimal/decimal.h"

// Inside the accessory the register lives in the accessory's data segment.
#if defined(DEC_IN_ACCESSORY)
#define DEC_DATA __attribute__((section("acc_data")))
#else
#define DEC_DATA
#endif

// low_digits, guard, digits and carry are contiguous, least significant byte first: one
// 38-digit field for products, whose guard and digits (bytes 10-19) are the 20-digit field
// that alignment, normalisation and rounding work on.
struct DecAccumulator {
    uint8_t sign;                       // 0x00 positive, 0x80 negative
    int8_t exponent;                    // E of the value being built, 0 to 127
    std::array<uint8_t, 8> low_digits;  // product digits below the guard
    uint8_t guard;                      // the two digits below digit 18
    std::array<uint8_t, 9> digits;      // digits 1-18, ordered as in a Decimal
    uint8_t carry;                      // the byte above digit 1
    Decimal other;                      // add: the operand with the larger exponent;
                                        // multiply: the multiplicand in its digit bytes
    std::array<uint8_t, 11> work;       // multiply: ten times the multiplicand; divide: quotient
    uint16_t position;                  // add: the alignment shift in digits
    uint8_t count;                      // add: the sign flip of the right operand
};
static_assert(offsetof(DecAccumulator, exponent) == 1);
static_assert(offsetof(DecAccumulator, low_digits) == 2);
static_assert(offsetof(DecAccumulator, guard) == 10);
static_assert(offsetof(DecAccumulator, digits) == 11);
static_assert(offsetof(DecAccumulator, carry) == 20);
static_assert(offsetof(DecAccumulator, other) == 21);
static_assert(offsetof(DecAccumulator, work) == 31);
static_assert(offsetof(DecAccumulator, position) == 42);
static_assert(offsetof(DecAccumulator, count) == 44);
static_assert(sizeof(DecAccumulator) == 46);

extern DecAccumulator dec_acc;

inline constexpr int DEC_EXPONENT_MAX = 127;

// The 20-digit field of guard and digits.
inline DecWord dec_field() {
    return dec_get_bytes<10>(reinterpret_cast<const uint8_t*>(&dec_acc) +
                             offsetof(DecAccumulator, guard));
}
inline void dec_set_field(DecWord field) {
    dec_put_bytes<10>(reinterpret_cast<uint8_t*>(&dec_acc) + offsetof(DecAccumulator, guard),
                      field);
}

// The 18 digits of a Decimal as a word, any nibble above 9 read as 9.
inline DecWord dec_digits_of(const Decimal* x) {
    return dec_clamp_digits(dec_get_bytes<9>(x->digits.data()));
}

// Register := x (sign, exponent, digits); guard, carry and low_digits are not touched.
void dec_load(const Decimal* x);
// x := register; a zero (exponent 0) writes byte 0 only.
void dec_store(Decimal* x);
// Moves the leading zero digits out of guard and digits, lowering the exponent; a result that
// would need an exponent below 0 becomes zero.
void dec_normalize();
// Rounds guard and digits half up to 18 digits and clears guard and carry; a carry out of
// digit 1 raises the exponent, and an exponent of 128 is an overflow: zero.
void dec_round();
// The register becomes zero; guard and carry are cleared.
void dec_set_zero();
