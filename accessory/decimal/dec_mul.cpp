// Multiplication: each digit of the right operand is a count of additions of the left
// operand's digits, one decimal place further up for each digit. The 36-digit product is
// exact; its first 20 digits are normalised and rounded.
#include "accessory/decimal/dec_accumulator.h"
#include "accessory/decimal/dec_binary.h"
#include "accessory/decimal/dec_product.h"

namespace {

// A multiplicand times the multiplier digits taken so far: top x 10^n + digits, digits
// holding the n lowest product digits, now final.
struct DecPartial {
    DecHalves top;
    uint64_t digits;
};

// One step of a partial product: the multiple for the next two multiplier digits up is added,
// and the two lowest digits of the sum move out into the low digits, at `place` nibbles.
inline void dec_partial_step(DecPartial& p, DecHalves biased_pair, int place) {
    const DecHalves sum = dec_add_biased(p.top, biased_pair);
    p.digits |= (sum.low & 0xff) << (4 * place);
    p.top = {(sum.low >> 8) | (sum.high << 56), sum.high >> 8};
}

// The first step, from nothing: the pair itself.
inline DecPartial dec_partial_start(DecHalves pair) {
    return {{(pair.low >> 8) | (pair.high << 56), pair.high >> 8}, pair.low & 0xff};
}

}  // namespace

namespace {

// The binary product of two fields of decimal digits (no nibble above 9).
DecProduct dec_product_of_digits(DecWord multiplicand, DecWord multiplier) {
    const DecLimbs a = dec_limbs(multiplicand);
    const DecLimbs b = dec_limbs(multiplier);
    // Column k of limbs: every a_i x b_j with i + j = k, each below 10^16, so no column of
    // three reaches 2^64; the top limbs have two digits, so the top column is below 10^4.
    const uint64_t column0 = a.low * b.low;
    const uint64_t column1 = a.low * b.middle + a.middle * b.low;
    const uint64_t column2 = a.low * b.top + a.middle * b.middle + a.top * b.low;
    const uint64_t column3 = a.middle * b.top + a.top * b.middle;
    const uint64_t column4 = a.top * b.top;
    // Radix 10^8 from the bottom up; the product is below 10^36, so the last limb below 10^4.
    const uint64_t sum1 = column1 + column0 / DEC_E8;
    const uint64_t sum2 = column2 + sum1 / DEC_E8;
    const uint64_t sum3 = column3 + sum2 / DEC_E8;
    const uint64_t limb4 = column4 + sum3 / DEC_E8;
    const DecWord digits =
        dec_packed32(column0 % DEC_E8, sum1 % DEC_E8, sum2 % DEC_E8, sum3 % DEC_E8);
    return {uint64_t(digits), dec_word(dec_packed4(limb4), uint64_t(digits >> 64))};
}

}  // namespace

DecProduct dec_product_by_binary(DecWord multiplicand, DecWord multiplier) {
    return dec_product_of_digits(dec_clamp_digits(multiplicand), dec_clamp_digits(multiplier));
}

DecProduct dec_product_by_multiples(DecWord multiplicand, DecWord multiplier) {
    DecHalves multiples[10];
    dec_multiples(multiples, dec_halves(dec_clamp_digits(multiplicand)));

    // Each pair of multiplier digits t u gives t x 10M + u x M, below 100 x M: nine sums that
    // do not depend on one another. The pairs for the multiplier's last ten digits and those
    // for its first eight then give two partial products, built side by side:
    // low + high x 10^10 = low_digits + (low_top + high_digits) x 10^10 + high_top x 10^18.
    const DecWord digits = dec_clamp_digits(multiplier);
    const auto pair_product = [&multiples, digits](int pair) {
        const auto pair_digits = uint8_t(digits >> (8 * pair));
        return dec_add_halves(dec_times_ten(multiples[pair_digits >> 4]),
                              multiples[pair_digits & 15]);
    };
    DecPartial low = dec_partial_start(pair_product(0));
    DecPartial high = dec_partial_start(pair_product(5));
#pragma GCC unroll 4
    for (int step = 1; step < 5; ++step) {
        dec_partial_step(low, dec_bias(pair_product(step)), 2 * step);
        if (step < 4) dec_partial_step(high, dec_bias(pair_product(5 + step)), 2 * step);
    }
    const DecWord middle = dec_add_packed(dec_whole(low.top), high.digits);
    const DecWord top = dec_add_packed(dec_whole(high.top), middle >> 32);
    // top: product digits 18-35; below them 18 more: eight from the middle, ten from low.
    const DecWord below = (DecWord(uint32_t(middle)) << 40) | low.digits;
    return {uint64_t(below), (top << 8) | uint8_t(below >> 64)};
}

void dec_mul(Decimal* destination, const Decimal* right, const Decimal* left) {
    const uint8_t left_sign_exp = left->sign_exp;
    if ((left_sign_exp & DEC_EXPONENT) == 0) return dec_store(dec_load(left), destination);
    // The digits as dec_load_pair takes them, without moving the multiplicand's up and back.
    DecWord multiplicand = dec_get_bytes<9>(left->digits.data());
    DecWord multiplier = dec_get_bytes<9>(right->digits.data());
    dec_clamp_pair(multiplicand, multiplier);
    DecRegister r = {uint8_t(left_sign_exp & DEC_SIGN), left_sign_exp & DEC_EXPONENT,
                     multiplicand << 8};
    // Only byte 0 = 0 is a zero here: a right operand with the sign bit set and exponent 0
    // counts as the number its digits give, times 10^-64.
    const uint8_t right_sign_exp = right->sign_exp;
    r.sign ^= right_sign_exp & DEC_SIGN;
    r.exponent += (right_sign_exp & DEC_EXPONENT) - DEC_BIAS;
    if (right_sign_exp == 0 || r.exponent < 0 || r.exponent > DEC_EXPONENT_MAX) {
        dec_set_zero(r);
        return dec_store(r, destination);
    }

    // The multiplicand in its digit bytes and ten times it, as the accumulator keeps them.
    dec_put_bytes<9>(dec_acc.other.digits.data(), multiplicand);
    dec_put_bytes<10>(dec_acc.work.data(), multiplicand << 4);
    const DecProduct product = dec_product_of_digits(multiplicand, multiplier);
    dec_put_bytes<8>(dec_acc.low_digits.data(), product.low);
    r.field = product.top;  // guard: product digits 16-17
    // The product of two normal operands has at most one leading zero digit, as often as
    // not: it moves out without a jump, and dec_normalize takes what is left.
    const bool one_zero = r.field >> 76 == 0 && r.field >> 72 != 0 && r.exponent > 0;
    r.field <<= 4 * one_zero;
    r.exponent -= one_zero;
    dec_normalize(r);
    dec_round(r);
    dec_store(r, destination);
}
