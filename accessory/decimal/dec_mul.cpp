// Multiplication: each digit of the right operand is a count of additions of the left
// operand's digits, one decimal place further up for each digit. The 36-digit product is
// exact; its first 20 digits are normalised and rounded.
#include "accessory/decimal/dec_accumulator.h"

#if defined(__SSE2__) && !defined(DEC_PORTABLE)
#include <emmintrin.h>
#define DEC_MUL_COLUMNS 1
#else
#define DEC_MUL_COLUMNS 0
#endif

namespace {

// The exact product of two 18-digit fields: its 16 lowest digits and the 20 above them.
struct DecProduct {
    uint64_t low;
    DecWord top;
};

#if DEC_MUL_COLUMNS

// The product by decimal columns, one digit per 16-bit lane of the vector registers: column
// k collects every digit product a_i x b_j with i + j = k, at most 18 x 81 = 1458, so that
// no column overflows its lane and no carry moves between columns until all are summed.
// Then each column becomes the four BCD digits of its sum, and the columns, four digits
// wide and one digit apart, are added as four packed numbers.

// 18 packed digits, any nibble above 9 read as 9, one per 16-bit lane: digits 0-7, 8-15 and
// 16-17 (the rest of the third register 0).
struct DecLanes {
    __m128i part[3];
};

inline DecLanes dec_lanes(DecWord digits) {
    const __m128i packed =
        _mm_set_epi64x(int64_t(uint64_t(digits >> 64)), int64_t(uint64_t(digits)));
    const __m128i nibble = _mm_set1_epi8(0x0f);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i low = _mm_and_si128(packed, nibble);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(packed, 4), nibble);
    const __m128i first = _mm_min_epu8(_mm_unpacklo_epi8(low, high), nine);  // digits 0-15
    const __m128i rest = _mm_min_epu8(_mm_unpackhi_epi8(low, high), nine);   // digits 16-17
    const __m128i zero = _mm_setzero_si128();
    return {{_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero),
             _mm_unpacklo_epi8(rest, zero)}};
}

// The columns of the product, 8 to a register: columns 0-7, ..., 32-39 (35 and above 0).
struct DecColumns {
    __m128i part[5];
};

// For multiplier digit j, register r of the columns gains a x b_j moved up j lanes: eight
// lanes read from a copy of a between zeros, starting j lanes below column 8r.
constexpr int DEC_WINDOW_ZEROS = 24;

inline DecColumns dec_columns(const DecLanes& a, const DecLanes& b) {
    alignas(16) uint16_t window[DEC_WINDOW_ZEROS + 32];
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < DEC_WINDOW_ZEROS; i += 8)
        _mm_store_si128(reinterpret_cast<__m128i*>(window + i), zero);
    for (int i = 0; i < 3; ++i)
        _mm_store_si128(reinterpret_cast<__m128i*>(window + DEC_WINDOW_ZEROS + 8 * i), a.part[i]);
    _mm_store_si128(reinterpret_cast<__m128i*>(window + DEC_WINDOW_ZEROS + 24), zero);

    // Each multiplier digit twice in a 32-bit lane, so that one shuffle fills a register with it.
    const __m128i twice[5] = {
        _mm_unpacklo_epi16(b.part[0], b.part[0]), _mm_unpackhi_epi16(b.part[0], b.part[0]),
        _mm_unpacklo_epi16(b.part[1], b.part[1]), _mm_unpackhi_epi16(b.part[1], b.part[1]),
        _mm_unpacklo_epi16(b.part[2], b.part[2])};

    DecColumns c = {{zero, zero, zero, zero, zero}};
#pragma GCC unroll 18
    for (int j = 0; j < 18; ++j) {
        __m128i digit;
        switch (j % 4) {
            case 0: digit = _mm_shuffle_epi32(twice[j / 4], 0x00); break;
            case 1: digit = _mm_shuffle_epi32(twice[j / 4], 0x55); break;
            case 2: digit = _mm_shuffle_epi32(twice[j / 4], 0xaa); break;
            default: digit = _mm_shuffle_epi32(twice[j / 4], 0xff); break;
        }
#pragma GCC unroll 5
        for (int r = 0; r < 5; ++r) {
            // Only the registers that the digits of a reach, moved up j lanes.
            if (8 * r + 7 < j || 8 * r > j + 17) continue;
            const __m128i part = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(window + DEC_WINDOW_ZEROS + 8 * r - j));
            c.part[r] = _mm_add_epi16(c.part[r], _mm_mullo_epi16(part, digit));
        }
    }
    return c;
}

// A column sum below 10000 as four BCD digits. With q1 = c / 10, q2 = c / 100, q3 = c / 1000
// (multiplications by 6554 / 65536, exact below 16384): c + 6 x (q1 + 16 q2 + 256 q3).
// Example: 1458, q = 145, 14, 1: 1458 + 6 x (145 + 224 + 256) = 5208 = 0x1458.
inline __m128i dec_column_bcd(__m128i c) {
    const __m128i tenth = _mm_set1_epi16(6554);
    const __m128i q1 = _mm_mulhi_epu16(c, tenth);
    const __m128i q2 = _mm_mulhi_epu16(q1, tenth);
    const __m128i q3 = _mm_mulhi_epu16(q2, tenth);
    const __m128i adjust =
        _mm_add_epi16(_mm_add_epi16(q1, _mm_slli_epi16(q2, 4)), _mm_slli_epi16(q3, 8));
    return _mm_add_epi16(c, _mm_mullo_epi16(adjust, _mm_set1_epi16(6)));
}

// a + b for 36-digit values, the carry out of digit 15 passed on to digit 16.
inline DecProduct dec_add_product(DecProduct a, DecProduct b) {
    const uint64_t biased = a.low + uint64_t(DEC_SIXES);
    const uint64_t sum = biased + b.low;
    const unsigned carry = sum < biased;
    const uint64_t no_carry = (~(sum ^ biased ^ b.low) & DEC_HALF_CARRIES) >> 4;
    const uint64_t fix = (no_carry | (uint64_t(carry ^ 1) << 60)) * 6;
    return {sum - fix, dec_add_packed(a.top, b.top, carry)};
}

// The columns k = 4m + s (s = 0-3) as one packed number, column 4m in nibbles 4m to 4m+3,
// moved up s digits.
inline DecProduct dec_column_plane(uint64_t low, uint64_t high, uint64_t top, int s) {
    const DecWord upper = (DecWord(top) << 64) | high;
    if (s == 0) return {low, upper};
    return {low << (4 * s), (upper << (4 * s)) | (low >> (64 - 4 * s))};
}

inline DecProduct dec_product(DecWord multiplicand, DecWord multiplier) {
    const DecColumns sums = dec_columns(dec_lanes(multiplicand), dec_lanes(multiplier));
    __m128i w[5];
    for (int r = 0; r < 5; ++r) w[r] = dec_column_bcd(sums.part[r]);
    // Columns 0-31 sorted by k mod 4: each 64-bit half holds four columns 4 apart.
    const __m128i t0 = _mm_unpacklo_epi16(w[0], w[1]);  // 0 8 1 9 2 10 3 11
    const __m128i t1 = _mm_unpackhi_epi16(w[0], w[1]);  // 4 12 5 13 6 14 7 15
    const __m128i t2 = _mm_unpacklo_epi16(w[2], w[3]);
    const __m128i t3 = _mm_unpackhi_epi16(w[2], w[3]);
    const __m128i low01 = _mm_unpacklo_epi16(t0, t1);   // 0 4 8 12 | 1 5 9 13
    const __m128i low23 = _mm_unpackhi_epi16(t0, t1);   // 2 6 10 14 | 3 7 11 15
    const __m128i high01 = _mm_unpacklo_epi16(t2, t3);  // 16 20 24 28 | 17 21 25 29
    const __m128i high23 = _mm_unpackhi_epi16(t2, t3);  // 18 22 26 30 | 19 23 27 31
    const auto half = [](__m128i x, int i) {
        return uint64_t(_mm_cvtsi128_si64(i == 0 ? x : _mm_unpackhi_epi64(x, x)));
    };
    const auto tops = uint64_t(_mm_cvtsi128_si64(w[4]));  // columns 32, 33, 34 (35 is 0)
    const DecProduct p0 = dec_column_plane(half(low01, 0), half(high01, 0), tops & 0xffff, 0);
    const DecProduct p1 =
        dec_column_plane(half(low01, 1), half(high01, 1), (tops >> 16) & 0xffff, 1);
    const DecProduct p2 =
        dec_column_plane(half(low23, 0), half(high23, 0), (tops >> 32) & 0xffff, 2);
    const DecProduct p3 = dec_column_plane(half(low23, 1), half(high23, 1), tops >> 48, 3);
    return dec_add_product(dec_add_product(p0, p2), dec_add_product(p1, p3));
}

#else

// The product by multiples: 0 x M to 9 x M, then a pair sum for each two multiplier digits,
// added up in two partial products.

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

inline DecProduct dec_product(DecWord multiplicand, DecWord multiplier_read) {
    const DecWord multiplier = dec_clamp_digits(multiplier_read);
    DecHalves multiples[10];
    dec_multiples(multiples, dec_halves(multiplicand));

    // Each pair of multiplier digits t u gives t x 10M + u x M, below 100 x M: nine sums that
    // do not depend on one another. The pairs for the multiplier's last ten digits and those
    // for its first eight then give two partial products, built side by side:
    // low + high x 10^10 = low_digits + (low_top + high_digits) x 10^10 + high_top x 10^18.
    const auto pair_product = [&multiples, multiplier](int pair) {
        const auto digits = uint8_t(multiplier >> (8 * pair));
        return dec_add_halves(dec_times_ten(multiples[digits >> 4]), multiples[digits & 15]);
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

#endif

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

    const DecWord multiplicand = dec_digits(r);
    dec_put_bytes<9>(dec_acc.other.digits.data(), multiplicand);
    dec_put_bytes<10>(dec_acc.work.data(), multiplicand << 4);
    const DecProduct product = dec_product(multiplicand, dec_get_bytes<9>(right->digits.data()));
    dec_put_bytes<8>(dec_acc.low_digits.data(), product.low);
    r.field = product.top;
    dec_normalize(r);
    dec_round(r);
    dec_store(r, destination);
}
