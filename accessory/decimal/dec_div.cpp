// Division by restoring division: each quotient digit counts how often the divisor can be
// taken from the remainder, and the remainder then becomes ten times what is left. Twenty
// quotient digits are built; the remainder is dropped, the quotient normalised and rounded.
#include "accessory/decimal/dec_accumulator.h"

namespace {

// The remainder and the divisor's multiples are 20-digit fields raised by 48 bits: the high
// half holds their first 16 digits, so that a quotient digit can be chosen from the high
// halves alone, and the low half the last four in its top 16 bits. Below them a multiple's
// low half holds its count (0 to 9) and the remainder's 15, so that the count comes out with
// the multiple chosen and the subtraction takes nothing from the digits above.
constexpr int DEC_RAISE = 48;
constexpr uint64_t DEC_RAISED_DIGITS = ~uint64_t(0) << DEC_RAISE;
constexpr uint64_t DEC_COUNT = 15;

DecHalves dec_raised(DecHalves field) {
    return {field.low << DEC_RAISE, (field.high << DEC_RAISE) | (field.low >> (64 - DEC_RAISE))};
}

// 10 x (a - b) for a >= b, both raised, b's count at most a's; over := a < b, all ones or
// zero. The binary borrows are the decimal ones, and a digit that borrowed holds its
// difference plus 16: it gives back 6. Such a nibble is at least 6, so the 6s can be taken
// after the shift, in one subtraction per half, and the shift runs beside the borrow marks
// instead of after the correction. The marks of the high half include bit 0, the borrow
// out of the low half's top digit, which the shift moves to the high half's bottom.
inline DecHalves dec_sub_times_ten(DecHalves a, DecHalves b, uint64_t& over) {
    uint64_t low = a.low, high = a.high;
#if defined(__x86_64__) && !defined(DEC_PORTABLE)
    // One borrow chain gives the difference and the comparison.
    asm("subq %[b_low], %[low]\n\t"
        "sbbq %[b_high], %[high]\n\t"
        "sbbq %[over], %[over]"
        : [low] "+r"(low), [high] "+r"(high), [over] "=r"(over)
        : [b_low] "rm"(b.low), [b_high] "rm"(b.high)
        : "cc");
#else
    const uint64_t low_borrow = a.low < b.low;
    over = -uint64_t(a.high < b.high || (a.high == b.high && low_borrow));
    low -= b.low;
    high -= b.high + low_borrow;
#endif
    const uint64_t low_marks = (a.low ^ b.low ^ low) & (DEC_HALF_CARRIES << DEC_RAISE);
    const uint64_t high_marks = (a.high ^ b.high ^ high) & (DEC_HALF_CARRIES | 1);
    return {(((low & DEC_RAISED_DIGITS) << 4) - low_marks * 6) | DEC_COUNT,
            ((high << 4) | (low >> 60)) - high_marks * 6};
}

// into := candidate when value >= limit, without a jump: the comparisons that choose a
// quotient digit are coin tosses.
inline void dec_take_if_reached(DecHalves& into, uint64_t value, uint64_t limit,
                                DecHalves candidate) {
#if defined(__x86_64__) && !defined(DEC_PORTABLE)
    asm("cmpq %[limit], %[value]\n\t"
        "cmovaeq %[new_low], %[low]\n\t"
        "cmovaeq %[new_high], %[high]"
        : [low] "+r"(into.low), [high] "+r"(into.high)
        : [value] "r"(value), [limit] "rm"(limit), [new_low] "rm"(candidate.low),
          [new_high] "rm"(candidate.high)
        : "cc");
#else
    const uint64_t mask = -uint64_t(value >= limit);
    into.low ^= (into.low ^ candidate.low) & mask;
    into.high ^= (into.high ^ candidate.high) & mask;
#endif
}

// The multiple with the largest count whose high half the remainder's high half reaches.
// A tree of choices, four deep: the count is known from the first comparison with 5 x B on.
inline DecHalves dec_reached_multiple(const DecHalves* m, uint64_t value) {
    DecHalves to1 = m[0], to3 = m[2], to6 = m[5], to8 = m[7];
    dec_take_if_reached(to1, value, m[1].high, m[1]);
    dec_take_if_reached(to3, value, m[3].high, m[3]);
    dec_take_if_reached(to6, value, m[6].high, m[6]);
    dec_take_if_reached(to8, value, m[8].high, m[8]);
    dec_take_if_reached(to1, value, m[2].high, to3);
    dec_take_if_reached(to6, value, m[7].high, to8);
    dec_take_if_reached(to1, value, m[4].high, m[4]);
    dec_take_if_reached(to6, value, m[9].high, m[9]);
    dec_take_if_reached(to1, value, m[5].high, to6);
    return to1;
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

    // 0 x B to 9 x B. The remainder stays below 10 x B, so each quotient digit is the number
    // of multiples it reaches. Multiples of B at least 10^17 differ in their first 16 digits,
    // so the count of high halves it reaches is that digit, or one more when the remainder's
    // high half equals that multiple's and its low half is smaller: then one back.
    DecHalves multiples[10];
    dec_multiples(multiples, dec_halves(divisor));
    for (uint64_t k = 0; k < 10; ++k) {
        multiples[k] = dec_raised(multiples[k]);
        multiples[k].low |= k;
    }

    DecHalves remainder = dec_raised(dec_halves(dec_digits(r)));
    remainder.low |= DEC_COUNT;
    uint64_t quotient_high = 0;  // quotient digits 1-4
    uint64_t quotient_low = 0;   // 5-20
#pragma GCC unroll 20
    for (int place = 0; place < DEC_DIGITS + 2; ++place) {
        DecHalves taken = dec_reached_multiple(multiples, remainder.high);
        uint64_t over;
        DecHalves next = dec_sub_times_ten(remainder, taken, over);
        if (over) [[unlikely]] {
            taken = multiples[(taken.low & DEC_COUNT) - 1];
            next = dec_sub_times_ten(remainder, taken, over);
        }
        remainder = next;
        const uint64_t digit = taken.low & DEC_COUNT;
        (place < 4 ? quotient_high : quotient_low) =
            ((place < 4 ? quotient_high : quotient_low) << 4) | digit;
    }
    const DecWord quotient = dec_word(quotient_high, quotient_low);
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
