// Multiplication: each digit of the right operand is a count of additions of the left
// operand's digits, one decimal place further up for each digit. The 36-digit product is
// exact; its first 20 digits are normalised and rounded.
#include "accessory/decimal/dec_accumulator.h"

namespace {

// A multiplicand times nine multiplier digits: top x 10^9 + digits, digits holding nine.
struct DecPartial {
    DecHalves top;
    uint64_t digits;
};

// One step of a partial product: the multiple for the next multiplier digit up is added, and
// the lowest digit of the sum, now final, moves out into the low digits.
inline void dec_partial_step(DecPartial& p, DecHalves biased_multiple) {
    const DecHalves sum = dec_add_biased(p.top, biased_multiple);
    p.digits = (p.digits >> 4) | ((sum.low & 15) << 32);
    p.top = {(sum.low >> 4) | (sum.high << 60), sum.high >> 4};
}

}  // namespace

void dec_mul(Decimal* destination, const Decimal* right, const Decimal* left) {
    DecRegister r = dec_load(left);
    if (r.exponent == 0) return dec_store(r, destination);
    // Only byte 0 = 0 is a zero here: a right operand with the sign bit set and exponent 0
    // counts as the number its digits give, times 10^-64.
    const uint8_t right_sign_exp = right->sign_exp;
    r.sign ^= right_sign_exp & DEC_SIGN;
    r.exponent += (right_sign_exp & DEC_EXPONENT) - DEC_BIAS;
    if (right_sign_exp == 0 || r.exponent < 0 || r.exponent > DEC_EXPONENT_MAX) {
        dec_set_zero(r);
        return dec_store(r, destination);
    }

    // The multiplicand M and its multiples 0 x M to 9 x M, each the sum of two smaller ones.
    const DecWord multiplicand = dec_digits(r);
    dec_put_bytes<9>(dec_acc.other.digits.data(), multiplicand);
    dec_put_bytes<10>(dec_acc.work.data(), multiplicand << 4);
    DecWord multiples[10];
    dec_multiples(multiples, multiplicand);
    DecHalves biased_multiples[10];
    for (int k = 0; k < 10; ++k) biased_multiples[k] = dec_halves(multiples[k] + DEC_SIXES);

    // The multiplier's last nine digits and its first nine each give a partial product of 27
    // digits, built side by side. Their sum is the exact 36-digit product:
    // low + high x 10^9 = low_digits + (low_top + high_digits) x 10^9 + high_top x 10^18.
    const DecWord multiplier = dec_digits_of(right);
    uint64_t low_multiplier = uint64_t(multiplier);
    uint64_t high_multiplier = uint64_t(multiplier >> 36);
    DecPartial low = {{0, 0}, 0};
    DecPartial high = {{0, 0}, 0};
    for (int place = 0; place < 9; ++place, low_multiplier >>= 4, high_multiplier >>= 4) {
        dec_partial_step(low, biased_multiples[low_multiplier & 15]);
        dec_partial_step(high, biased_multiples[high_multiplier & 15]);
    }
    const DecWord middle = dec_add_packed(dec_whole(low.top), high.digits);
    const DecWord top = dec_add_packed(dec_whole(high.top), middle >> 36);
    const uint64_t middle_digits = uint64_t(middle) & 0xfffffffff;
    // top: product digits 1-18; middle_digits: 19-27, the first two of them the guard;
    // low.digits: 28-36.
    dec_put_bytes<8>(dec_acc.low_digits.data(), middle_digits << 36 | low.digits);
    r.field = (top << 8) | (middle_digits >> 28);
    dec_normalize(r);
    dec_round(r);
    dec_store(r, destination);
}
