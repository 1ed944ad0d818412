// Division in binary: dividend and divisor become binary numbers, the twenty quotient digits
// are the binary quotient of the dividend x 10^19 by the divisor, and they are packed back. The
// remainder is dropped, the quotient normalised and rounded. The digits are those of a long
// division digit by digit, which stops after twenty and truncates.
#include "accessory/decimal/dec_accumulator.h"
#include "accessory/decimal/dec_binary.h"

namespace {

constexpr uint64_t DEC_E18 = DEC_E8 * DEC_E8 * 100;

// (high x 2^64 + low) / divisor for high < divisor, so that the quotient fits 64 bits.
inline uint64_t dec_divide_wide(uint64_t high, uint64_t low, uint64_t divisor) {
#if defined(__x86_64__) && !defined(DEC_PORTABLE)
    uint64_t quotient, remainder;
    asm("divq %[divisor]"
        : "=a"(quotient), "=d"(remainder)
        : "a"(low), "d"(high), [divisor] "rm"(divisor)
        : "cc");
    return quotient;
#else
    return uint64_t(dec_word(high, low) / divisor);
#endif
}

// The first 20 digits of a / b, truncated, for a < 10 x b and 10^17 <= b < 10^18: a x 10^19 / b
// in two steps, because the quotient is wider than 64 bits. The first two digits come from
// 10a / b; the remainder r < b, times 10^18, then gives the other eighteen.
inline DecWord dec_quotient_digits(uint64_t a, uint64_t b) {
    const uint64_t ten_a = a * 10;
    const uint64_t first = ten_a / b;
    const DecWord scaled = DecWord(ten_a - first * b) * DEC_E18;
    const uint64_t rest = dec_divide_wide(uint64_t(scaled >> 64), uint64_t(scaled), b);
    const uint64_t upper = rest / DEC_E8;
    return dec_packed20(rest % DEC_E8, upper % DEC_E8, first * 100 + upper / DEC_E8);
}

}  // namespace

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
    int divisor_zeros = 0;
    if (divisor >> 68 == 0) [[unlikely]] {
        divisor_zeros = dec_leading_zeros(divisor << 8);
        divisor <<= 4 * divisor_zeros;
    }

    // Ea - Eb + 65 is the exponent when the first quotient digit is not 0. One above the
    // largest exponent still fits when that digit turns out to be 0; anything beyond
    // overflows, and a quotient below the smallest number is zero.
    r.sign ^= right_sign_exp & DEC_SIGN;
    r.exponent += divisor_zeros - (right_sign_exp & DEC_EXPONENT) + DEC_BIAS + 1;
    if (r.exponent < 0 || r.exponent > DEC_EXPONENT_MAX + 1) {
        dec_set_zero(r);
        return dec_store(r, destination);
    }

    // The divisor has no leading zero, and the dividend is below 10^18: below ten divisors.
    const DecWord quotient = dec_quotient_digits(dec_binary(dec_digits(r)), dec_binary(divisor));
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
