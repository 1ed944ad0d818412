// Multiplication: each digit of the right operand is a count of additions of the left
// operand's digits, one decimal place further up for each digit. The 36-digit product is
// exact; its first 20 digits are normalised and rounded.
#include "accessory/decimal/dec_accumulator.h"

void dec_mul(Decimal* destination, const Decimal* right, const Decimal* left) {
    dec_load(left);
    if (dec_acc.exponent == 0) {
        dec_store(destination);
        return;
    }
    // Only byte 0 = 0 is a zero here: a right operand with the sign bit set and exponent 0
    // counts as the number its digits give, times 10^-64.
    const uint8_t right_sign_exp = right->sign_exp;
    if (right_sign_exp == 0) {
        dec_set_zero();
        dec_store(destination);
        return;
    }
    dec_acc.sign ^= right_sign_exp & DEC_SIGN;
    const int exponent = dec_acc.exponent + (right_sign_exp & DEC_EXPONENT) - DEC_BIAS;
    if (exponent < 0 || exponent > DEC_EXPONENT_MAX) {
        dec_set_zero();
        dec_store(destination);
        return;
    }
    dec_acc.exponent = int8_t(exponent);

    // The multiplicand M and its multiples 0 x M to 9 x M, each made by one more addition.
    const DecWord multiplicand = dec_get_bytes<9>(dec_acc.digits.data());
    dec_acc.other.digits = dec_acc.digits;
    dec_put_bytes<10>(dec_acc.work.data(), multiplicand << 4);
    DecWord multiples[10];
    multiples[0] = 0;
    for (int k = 1; k < 10; ++k) multiples[k] = dec_add_packed(multiples[k - 1], multiplicand);

    // Shift and add from the multiplier's last digit up: after each addition the lowest digit
    // of the partial sum is final and moves out into the product's low end.
    DecWord multiplier = dec_digits_of(right);
    DecWord high = 0;
    DecWord low = 0;
    for (int place = 0; place < DEC_DIGITS; ++place) {
        high = dec_add_packed(high, multiples[unsigned(multiplier) & 15]);
        multiplier >>= 4;
        low = (low >> 4) | ((high & 15) << 68);
        high >>= 4;
    }
    // high: product digits 1-18; low: digits 19 and 20 (the guard) above digits 21-36.
    dec_put_bytes<8>(dec_acc.low_digits.data(), low);
    dec_set_field((high << 8) | (low >> 64));
    dec_acc.carry = 0;
    dec_normalize();
    dec_round();
    dec_store(destination);
}
