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
// that alignment, normalisation and rounding work on. The operations keep the values they
// work on in machine words (DecRegister below) and leave here the state they end with.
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

// The accumulator's sign, exponent, guard and digits while an operation works on them, held
// in machine words; dec_store writes them back into dec_acc with the result. The exponent is
// wider than the record's, so that 128 can be seen before it is called an overflow.
struct DecRegister {
    uint8_t sign;
    int exponent;
    DecWord field;  // guard in the low byte, digits 18 to 1 above it: 20 digits
};

inline DecWord dec_digits(const DecRegister& r) {
    return r.field >> 8;
}
inline uint8_t dec_guard(const DecRegister& r) {
    return uint8_t(r.field);
}

// The 18 digits of a Decimal as a word, any nibble above 9 read as 9.
inline DecWord dec_digits_of(const Decimal* x) {
    return dec_clamp_digits(dec_get_bytes<9>(x->digits.data()));
}

// The register loaded from x: sign, exponent and digits, the guard 0 as it is whenever an
// operation begins.
inline DecRegister dec_load(const Decimal* x) {
    return {uint8_t(x->sign_exp & DEC_SIGN), x->sign_exp & DEC_EXPONENT, dec_digits_of(x) << 8};
}

// The registers loaded from two operands, as dec_load does each.
inline void dec_load_pair(const Decimal* x, const Decimal* y, DecRegister& rx, DecRegister& ry) {
    DecWord x_digits = dec_get_bytes<9>(x->digits.data());
    DecWord y_digits = dec_get_bytes<9>(y->digits.data());
    dec_clamp_pair(x_digits, y_digits);
    rx = {uint8_t(x->sign_exp & DEC_SIGN), x->sign_exp & DEC_EXPONENT, x_digits << 8};
    ry = {uint8_t(y->sign_exp & DEC_SIGN), y->sign_exp & DEC_EXPONENT, y_digits << 8};
}

// x := the register; a zero (exponent 0) writes byte 0 only. The register's final state goes
// into dec_acc (every operation ends with guard and carry clear).
inline void dec_store(const DecRegister& r, Decimal* x) {
    dec_acc.sign = r.sign;
    dec_acc.exponent = int8_t(r.exponent);
    dec_acc.guard = dec_guard(r);
    dec_put_bytes<9>(dec_acc.digits.data(), dec_digits(r));
    dec_acc.carry = 0;
    if (r.exponent == 0) {
        x->sign_exp = 0;
        return;
    }
    x->sign_exp = uint8_t(r.sign | r.exponent);
    dec_put_bytes<9>(x->digits.data(), dec_digits(r));
}

// The register becomes zero.
inline void dec_set_zero(DecRegister& r) {
    r.exponent = 0;
    r.field = 0;
}

// Moves the leading zero digits out of guard and digits, zeros entering below, and lowers the
// exponent by as many. A field of zeros is zero; so is a value that would need an exponent
// below 0, and its digits are cleared too: rounding them up would otherwise carry the exponent
// back to 1 and store ten times the true value.
inline void dec_normalize(DecRegister& r) {
    if (r.field >> 76 != 0) return;  // digit 1 is not 0
    if (r.field == 0) {
        r.exponent = 0;
        return;
    }
    const int zeros = dec_leading_zeros(r.field);
    if (r.exponent < zeros) return dec_set_zero(r);
    r.field <<= 4 * zeros;
    r.exponent -= zeros;
}

// Rounds guard and digits half up to 18 digits and clears the guard. Rounding 0.999...9 up
// gives 0.1 at the next power of ten; past exponent 127 that is an overflow: zero.
inline void dec_round(DecRegister& r) {
    const unsigned up = dec_guard(r) >= 0x50;
    DecWord digits = dec_digits(r);
    // Only a last digit of 9 carries; anything else takes the 1 in place.
    digits = up && (digits & 15) == 9 ? dec_add_packed(digits, 1) : digits + up;
    if (digits >> 72) {
        r.field = DecWord(0x10) << 72;
        if (++r.exponent > DEC_EXPONENT_MAX) dec_set_zero(r);
        return;
    }
    r.field = digits << 8;
}
