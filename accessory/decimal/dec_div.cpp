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

// The carry bits of a raised field: above digits 0-2 in the low half, and in the high half
// bit 0 (the carry out of digit 3, the binary carry between the halves) and the bits above
// digits 4-18. Digit 19 of a multiple is 0 and never carries, so it takes no bias either.
constexpr uint64_t DEC_RAISED_LOW_CARRIES = DEC_HALF_CARRIES << DEC_RAISE;
constexpr uint64_t DEC_RAISED_HIGH_CARRIES = DEC_HALF_CARRIES | 1;
constexpr DecHalves DEC_RAISED_SIXES = {uint64_t(0x6666) << DEC_RAISE, 0x0666666666666666};

inline DecHalves dec_raised_add(DecHalves a, DecHalves b) {
    return dec_add_biased<DEC_RAISED_LOW_CARRIES, DEC_RAISED_HIGH_CARRIES>(
        a, {b.low + DEC_RAISED_SIXES.low, b.high + DEC_RAISED_SIXES.high});
}

inline DecHalves dec_raised_sub(DecHalves a, DecHalves b) {
    return dec_sub_halves<DEC_RAISED_LOW_CARRIES, DEC_RAISED_HIGH_CARRIES>(a, b);
}

// 2 x a raised, for a below 5 x 10^18: a digit of 5 or more gives its 1 to the next, so no
// carry runs further. Adding 3 to such a digit before the doubling makes its binary carry the
// decimal one (2 x (d + 3) = 2d - 10 + 16). The count doubles with the digits.
inline DecHalves dec_raised_twice(DecHalves a) {
    constexpr uint64_t LOW_THREES = uint64_t(0x3333) << DEC_RAISE;
    constexpr uint64_t LOW_ONES = uint64_t(0x1111) << DEC_RAISE;
    const uint64_t low = a.low + (((a.low + LOW_THREES) >> 3) & LOW_ONES) * 3;
    const uint64_t high = a.high + (((a.high + 0x3333333333333333) >> 3) & 0x1111111111111111) * 3;
    return {low << 1, (high << 1) | (low >> 63)};
}

// a / 2 raised, for a whose last digit is even: each digit halved, and 5 more where the digit
// above is odd. The binary shift brings that odd bit in as 8; 3 of it are taken back.
inline DecHalves dec_raised_half(DecHalves a) {
    constexpr uint64_t LOW_ONES = uint64_t(0x111) << DEC_RAISE;
    const uint64_t low_odd = ((a.low >> 4) & LOW_ONES) | ((a.high & 1) << 60);
    const uint64_t high_odd = (a.high >> 4) & 0x0111111111111111;
    return {((a.low >> 1) | (a.high << 63)) - low_odd * 3, (a.high >> 1) - high_odd * 3};
}

// 0 x B to 9 x B raised, each with its count below the digits, from B raised (B < 10^18).
// The counts are small binary numbers that the arithmetic carries along with the digits.
// Doubling and halving carry no further than one digit, so only three multiples take a full
// addition or subtraction.
inline void dec_raised_multiples(DecHalves* m, DecHalves b) {
    b.low |= 1;
    DecHalves ten = dec_times_ten(b);
    ten.low = (ten.low & DEC_RAISED_DIGITS) | 10;
    m[0] = {0, 0};
    m[1] = b;
    m[2] = dec_raised_twice(b);
    m[4] = dec_raised_twice(m[2]);
    m[8] = dec_raised_twice(m[4]);
    m[5] = dec_raised_half(ten);
    m[9] = dec_raised_sub(ten, b);
    m[3] = dec_raised_add(m[2], b);
    m[7] = dec_raised_add(m[5], m[2]);
    m[6] = dec_raised_twice(m[3]);
}

// 10 x (a - b) for a >= b, both raised, b's count at most a's; over := a < b. The binary
// borrows are the decimal ones, and a digit that borrowed holds its difference plus 16: it
// gives back 6. Such a nibble is at least 6, so the 6s can be taken after the shift, in one
// subtraction per half, and the shift runs beside the borrow marks instead of after the
// correction. The marks of the high half include bit 0, the borrow out of the low half's top
// digit, which the shift moves to the high half's bottom.
inline DecHalves dec_sub_times_ten(DecHalves a, DecHalves b, bool& over) {
    uint64_t low = a.low, high = a.high;
#if defined(__x86_64__) && !defined(DEC_PORTABLE)
    // One borrow chain gives the difference and the comparison.
    asm("subq %[b_low], %[low]\n\t"
        "sbbq %[b_high], %[high]"
        : [low] "+r"(low), [high] "+r"(high), [over] "=@ccb"(over)
        : [b_low] "rm"(b.low), [b_high] "rm"(b.high)
        : "cc");
#else
    const uint64_t low_borrow = a.low < b.low;
    over = a.high < b.high || (a.high == b.high && low_borrow);
    low -= b.low;
    high -= b.high + low_borrow;
#endif
    const uint64_t low_marks = (a.low ^ b.low ^ low) & (DEC_HALF_CARRIES << DEC_RAISE);
    const uint64_t high_marks = (a.high ^ b.high ^ high) & (DEC_HALF_CARRIES | 1);
    // The high half's 6s as + 2 - 8: two steps where a multiplication by 6 takes three. The
    // empty asm keeps the compiler from folding them back into one.
    uint64_t high_less_six = ((high << 4) | (low >> 60)) + high_marks * 2;
    asm("" : "+r"(high_less_six));
    return {(((low & DEC_RAISED_DIGITS) << 4) - low_marks * 6) | DEC_COUNT,
            high_less_six - (high_marks << 3)};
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
// Three runs of choices (0-3, 4-6, 7-9) joined by two more: four deep, as a tree of pairs,
// with fewer values held at once.
inline DecHalves dec_reached_multiple(const DecHalves* m, uint64_t value) {
    DecHalves small = m[0], middle = m[4], large = m[7];
    dec_take_if_reached(small, value, m[1].high, m[1]);
    dec_take_if_reached(middle, value, m[5].high, m[5]);
    dec_take_if_reached(large, value, m[8].high, m[8]);
    dec_take_if_reached(small, value, m[2].high, m[2]);
    dec_take_if_reached(middle, value, m[6].high, m[6]);
    dec_take_if_reached(large, value, m[9].high, m[9]);
    dec_take_if_reached(small, value, m[3].high, m[3]);
    dec_take_if_reached(middle, value, m[7].high, large);
    dec_take_if_reached(small, value, m[4].high, middle);
    return small;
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

    // 0 x B to 9 x B. The remainder stays below 10 x B, so each quotient digit is the number
    // of multiples it reaches. Multiples of B at least 10^17 differ in their first 16 digits,
    // so the count of high halves it reaches is that digit, or one more when the remainder's
    // high half equals that multiple's and its low half is smaller: then one back.
    DecHalves multiples[10];
    dec_raised_multiples(multiples, dec_raised(dec_halves(divisor)));

    DecHalves remainder = dec_raised(dec_halves(dec_digits(r)));
    remainder.low |= DEC_COUNT;
    uint64_t quotient_high = 0;  // quotient digits 1-4
    uint64_t quotient_low = 0;   // 5-20
#pragma GCC unroll 20
    for (int place = 0; place < DEC_DIGITS + 2; ++place) {
        DecHalves taken = dec_reached_multiple(multiples, remainder.high);
        bool over;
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
