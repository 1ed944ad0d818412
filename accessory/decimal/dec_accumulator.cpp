// The working register, the conversions between it and a Decimal, and the two steps that end
// every computed result: normalisation and rounding.
#include "accessory/decimal/dec_accumulator.h"

DEC_DATA constinit DecAccumulator dec_acc = {};

void dec_load(const Decimal* x) {
    dec_acc.sign = x->sign_exp & DEC_SIGN;
    dec_acc.exponent = int8_t(x->sign_exp & DEC_EXPONENT);
    dec_put_bytes<9>(dec_acc.digits.data(), dec_digits_of(x));
}

void dec_store(Decimal* x) {
    if (dec_acc.exponent == 0) {
        x->sign_exp = 0;
        return;
    }
    x->sign_exp = uint8_t(dec_acc.sign | dec_acc.exponent);
    x->digits = dec_acc.digits;
}

void dec_set_zero() {
    dec_acc.exponent = 0;
    dec_acc.guard = 0;
    dec_acc.carry = 0;
}

void dec_normalize() {
    const DecWord field = dec_field();
    if (field == 0) {
        dec_acc.exponent = 0;
        return;
    }
    const int zeros = dec_leading_zeros(field);
    const int exponent = dec_acc.exponent - zeros;
    if (exponent < 0) {
        // Below the smallest number. The field is cleared as well: rounding its digits up
        // would otherwise carry the exponent back to 1 and store ten times the true value.
        dec_set_field(0);
        dec_acc.exponent = 0;
        return;
    }
    dec_set_field(field << (4 * zeros));
    dec_acc.exponent = int8_t(exponent);
}

void dec_round() {
    DecWord field = dec_field();
    const uint8_t guard = uint8_t(field);
    field -= guard;
    if (guard >= 0x50) {
        field = dec_add_packed(field, 0x100);
        if (field >> DEC_CARRY_BIT) {
            // 0.999...9 rounded up: 0.1 at the next power of ten.
            field = DecWord(0x10) << 72;
            if (dec_acc.exponent == DEC_EXPONENT_MAX) {
                dec_set_zero();
                return;
            }
            ++dec_acc.exponent;
        }
    }
    dec_set_field(field);
    dec_acc.carry = 0;
}
