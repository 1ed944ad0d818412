// Division by restoring division: each quotient digit counts how often the divisor can be
// taken from the remainder, and the remainder then becomes ten times what is left. Twenty
// quotient digits are built; the remainder is dropped, the quotient normalised and rounded.
#include "accessory/decimal/dec_accumulator.h"

void dec_div(Decimal* destination, const Decimal* right, const Decimal* left) {
    dec_load(left);
    const uint8_t right_sign_exp = right->sign_exp;
    DecWord divisor = dec_digits_of(right);
    int right_exponent = right_sign_exp & DEC_EXPONENT;
    // Division by zero, and a zero dividend, give zero.
    if (right_sign_exp == 0 || divisor == 0 || dec_acc.exponent == 0) {
        dec_set_zero();
        dec_store(destination);
        return;
    }
    // A divisor with leading zero digits is taken at its value: its digits move up and its
    // exponent down, so that every quotient digit is a single decimal digit.
    const int divisor_zeros = dec_leading_zeros(divisor << 8);
    divisor <<= 4 * divisor_zeros;
    right_exponent -= divisor_zeros;

    // Ea - Eb + 65 is the exponent when the first quotient digit is not 0. One above the
    // largest exponent still fits when that digit turns out to be 0; anything beyond
    // overflows, and a quotient below the smallest number is zero.
    dec_acc.sign ^= right_sign_exp & DEC_SIGN;
    const int exponent = dec_acc.exponent - right_exponent + DEC_BIAS + 1;
    if (exponent < 0 || exponent > DEC_EXPONENT_MAX + 1) {
        dec_set_zero();
        dec_store(destination);
        return;
    }

    // 0 x B to 9 x B, each made by one more addition. The remainder stays below 10 x B, so
    // the count of subtractions for each digit is the number of multiples it reaches.
    DecWord multiples[10];
    multiples[0] = 0;
    for (int k = 1; k < 10; ++k) multiples[k] = dec_add_packed(multiples[k - 1], divisor);

    DecWord remainder = dec_get_bytes<9>(dec_acc.digits.data());
    DecWord quotient = 0;
    for (int place = 0; place < DEC_DIGITS + 2; ++place) {
        unsigned digit = 0;
        for (int k = 1; k < 10; ++k) digit += remainder >= multiples[k];
        remainder = dec_sub_packed(remainder, multiples[digit]) << 4;
        quotient = (quotient << 4) | digit;
    }
    // Quotient digits 1-18 into digits, 19 and 20 into the guard.
    dec_put_bytes<10>(dec_acc.work.data(), quotient);
    if (exponent > DEC_EXPONENT_MAX) {
        if (quotient >> 76 != 0) {
            dec_set_zero();
            dec_store(destination);
            return;
        }
        quotient <<= 4;
        dec_acc.exponent = DEC_EXPONENT_MAX;
    } else {
        dec_acc.exponent = int8_t(exponent);
    }
    dec_set_field(quotient);
    dec_acc.carry = 0;
    dec_normalize();
    dec_round();
    dec_store(destination);
}
