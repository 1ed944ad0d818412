// Division by restoring division: each quotient digit counts how often the divisor can be
// taken from the remainder, and the remainder then becomes ten times what is left. Twenty
// quotient digits are built; the remainder is dropped, the quotient normalised and rounded.
#include "accessory/decimal/dec_accumulator.h"

void dec_div(Decimal* destination, const Decimal* right, const Decimal* left) {
    DecRegister r = dec_load(left);
    const uint8_t right_sign_exp = right->sign_exp;
    DecWord divisor = dec_digits_of(right);
    // Division by zero, and a zero dividend, give zero.
    if (right_sign_exp == 0 || divisor == 0 || r.exponent == 0) {
        dec_set_zero(r);
        return dec_store(r, destination);
    }
    // A divisor with leading zero digits is taken at its value: its digits move up and its
    // exponent down, so that every quotient digit is a single decimal digit.
    const int divisor_zeros = dec_leading_zeros(divisor << 8);
    divisor <<= 4 * divisor_zeros;

    // Ea - Eb + 65 is the exponent when the first quotient digit is not 0. One above the
    // largest exponent still fits when that digit turns out to be 0; anything beyond
    // overflows, and a quotient below the smallest number is zero.
    r.sign ^= right_sign_exp & DEC_SIGN;
    r.exponent += divisor_zeros - (right_sign_exp & DEC_EXPONENT) + DEC_BIAS + 1;
    if (r.exponent < 0 || r.exponent > DEC_EXPONENT_MAX + 1) {
        dec_set_zero(r);
        return dec_store(r, destination);
    }

    // 0 x B to 9 x B, each the sum of two smaller ones. The remainder stays below 10 x B, so
    // the count of subtractions for each digit is the number of multiples it reaches.
    DecWord multiples[10];
    dec_multiples(multiples, divisor);

    DecHalves remainder = dec_halves(dec_digits(r));
    DecWord quotient = 0;
    for (int place = 0; place < DEC_DIGITS + 2; ++place) {
        const DecWord current = dec_whole(remainder);
        unsigned digit = 0;
        for (int k = 1; k < 10; ++k) digit += current >= multiples[k];
        remainder = dec_sub_halves(remainder, dec_halves(multiples[digit]));
        remainder = {remainder.low << 4, (remainder.high << 4) | (remainder.low >> 60)};
        quotient = (quotient << 4) | digit;
    }
    // Quotient digits 1-18 into digits, 19 and 20 into the guard.
    dec_put_bytes<10>(dec_acc.work.data(), quotient);
    r.field = quotient;
    if (r.exponent > DEC_EXPONENT_MAX) {
        if (quotient >> 76 != 0) {
            dec_set_zero(r);
            return dec_store(r, destination);
        }
        r.field <<= 4;
        r.exponent = DEC_EXPONENT_MAX;
    }
    dec_normalize(r);
    dec_round(r);
    dec_store(r, destination);
}
