// Addition and subtraction, one routine: subtraction flips the right operand's sign. The
// operand with the smaller exponent is moved down into the 20-digit field of guard and
// digits, under the other one; digits that fall below the guard are lost.
#include "accessory/decimal/dec_accumulator.h"

namespace {

// Exponents this far apart leave the smaller operand without any effect, not even on rounding.
constexpr int DEC_ALIGN_LIMIT = 20;

void dec_add_signed(Decimal* destination, const Decimal* right, const Decimal* left, uint8_t flip) {
    dec_load(left);
    dec_acc.count = flip;
    const int right_exponent = right->sign_exp & DEC_EXPONENT;
    if (right_exponent == 0) {
        dec_store(destination);
        return;
    }
    if (dec_acc.exponent == 0) {
        dec_load(right);
        dec_acc.sign ^= flip;
        dec_store(destination);
        return;
    }

    // other := the operand with the larger exponent (left when they are equal), its sign
    // already flipped when it is the right operand; the register keeps the other one.
    int shift = dec_acc.exponent - right_exponent;
    if (shift >= 0) {
        dec_store(&dec_acc.other);
        dec_load(right);
        dec_acc.sign ^= flip;
    } else {
        dec_acc.other.sign_exp = right->sign_exp ^ flip;
        dec_put_bytes<9>(dec_acc.other.digits.data(), dec_digits_of(right));
        shift = -shift;
    }
    if (shift >= DEC_ALIGN_LIMIT) {
        dec_load(&dec_acc.other);
        dec_store(destination);
        return;
    }
    dec_acc.position = uint16_t(shift);
    dec_acc.exponent = int8_t(dec_acc.other.sign_exp & DEC_EXPONENT);

    // Guard and digits of the register moved shift places down; the other operand's digits
    // line up with digits, two zero guard digits below them.
    DecWord field = dec_field() >> (4 * shift);
    const DecWord other = dec_get_bytes<9>(dec_acc.other.digits.data()) << 8;
    const uint8_t other_sign = dec_acc.other.sign_exp & DEC_SIGN;

    if (dec_acc.sign == other_sign) {
        field = dec_add_packed(field, other);
        if (field >> DEC_CARRY_BIT) {
            // A carry out of digit 1: one place down, the carry entering as digit 1.
            field >>= 4;
            if (dec_acc.exponent == DEC_EXPONENT_MAX) {
                dec_set_zero();
                dec_store(destination);
                return;
            }
            ++dec_acc.exponent;
        }
        dec_set_field(field);
        dec_normalize();
        dec_round();
    } else if ((field >> 8) >= (other >> 8)) {
        // Digits compared without the guard; the guard takes no part in the subtraction.
        dec_set_field(dec_sub_packed(field, other));
        dec_normalize();
    } else {
        dec_set_field(dec_sub_packed(other, field));
        dec_acc.sign = other_sign;
        dec_normalize();
        // Exactly half after a shift that may have dropped digits below the guard: those
        // digits belonged to the subtrahend, so the true difference is not above the half.
        if (dec_acc.guard == 0x50 && shift >= 3) {
            dec_acc.guard = 0;
        } else {
            dec_round();
        }
    }
    dec_store(destination);
}

}  // namespace

void dec_add(Decimal* destination, const Decimal* right, const Decimal* left) {
    dec_add_signed(destination, right, left, 0x00);
}

void dec_sub(Decimal* destination, const Decimal* right, const Decimal* left) {
    dec_add_signed(destination, right, left, DEC_SIGN);
}
