// The product by decimal columns, one digit per lane of the vector registers: column k
// collects every digit product a_i x b_j with i + j = k, at most 18 x 81 = 1458, so that no
// column overflows its 16-bit lane and no carry moves between columns until all are summed.
// Then the sums go back to decimal digits: with SSE2 each sum becomes its four BCD digits and
// the columns, four digits wide and one digit apart, are added as four packed numbers; with
// AVX2 the digits of each sum move to the columns they belong to, within the registers, and
// one packed addition takes the last carries through.
#include "accessory/decimal/dec_binary.h"
#include "accessory/decimal/dec_product.h"

#if DEC_PRODUCT_COLUMNS
#include <immintrin.h>

#include <utility>

namespace {

// 18 packed digits one to a byte, any nibble above 9 read as 9: digits 0-15, and 16-17 in
// the low bytes of the rest (the other bytes 0).
struct DecDigitBytes {
    __m128i first;
    __m128i rest;
};

inline DecDigitBytes dec_digit_bytes(DecWord digits) {
    const __m128i packed =
        _mm_set_epi64x(int64_t(uint64_t(digits >> 64)), int64_t(uint64_t(digits)));
    const __m128i nibble = _mm_set1_epi8(0x0f);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i low = _mm_and_si128(packed, nibble);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(packed, 4), nibble);
    return {_mm_min_epu8(_mm_unpacklo_epi8(low, high), nine),
            _mm_min_epu8(_mm_unpackhi_epi8(low, high), nine)};
}

// One 16-digit word of a + b + carry_in, a given as a + DEC_SIXES; the carry out of its top
// digit goes to carry. As in dec_add_packed, the 6 is taken back from each digit that did not
// carry: the carry bits, moved down a digit, times 6.
inline uint64_t dec_add_word(uint64_t biased_a, uint64_t b, unsigned char carry_in,
                             unsigned char& carry) {
    unsigned long long sum;
    carry = _addcarry_u64(carry_in, biased_a, b, &sum);
    const uint64_t no_carry = (~(sum ^ biased_a ^ b) & DEC_HALF_CARRIES) >> 4;
    return sum - (no_carry | uint64_t(carry ^ 1) << 60) * 6;
}

// a + b for 36-digit values, word by word: digits 0-15, 16-31, 32-35. No sum here reaches
// 10^36, so that nothing carries out of digit 35. One chain of 64-bit words rather than
// dec_add_packed on the low word and the top: a tenth fewer instructions in each product.
inline DecProduct dec_add_product(DecProduct a, DecProduct b) {
    unsigned char carry_low;
    unsigned char carry_middle;
    const uint64_t low = dec_add_word(a.low + uint64_t(DEC_SIXES), b.low, 0, carry_low);
    const uint64_t middle = dec_add_word(uint64_t(a.top) + uint64_t(DEC_SIXES), uint64_t(b.top),
                                         carry_low, carry_middle);
    const uint64_t biased_high = uint64_t(a.top >> 64) + uint64_t(DEC_SIXES >> 64);
    const uint64_t b_high = uint64_t(b.top >> 64);
    const uint64_t high_sum = biased_high + b_high + carry_middle;
    const uint64_t high_no_carry = (~(high_sum ^ biased_high ^ b_high) & 0x11110) >> 4;
    return {low, dec_word(high_sum - high_no_carry * 6, middle)};
}

// The BCD column sums k = 4m + s of one s as a packed number, column k in nibbles k to k+3:
// columns 0-12 (low), 16-28 (high) and 32 (top) before the move up by s digits.
inline DecProduct dec_column_plane(uint64_t low, uint64_t high, uint64_t top, int s) {
    const DecWord upper = (DecWord(top) << 64) | high;
    if (s == 0) return {low, upper};
    return {low << (4 * s), (upper << (4 * s)) | (low >> (64 - 4 * s))};
}

// The product from its column sums, 8 to a register (columns 0-7, ..., 32-39): each sum as
// BCD, then sorted by k mod 4, four to a 64-bit half, each s = 0-3 one packed number.
inline DecProduct dec_sum_columns(const __m128i* sums) {
    __m128i w[5];
    for (int r = 0; r < 5; ++r) w[r] = dec_packed_columns(sums[r]);
    const __m128i t0 = _mm_unpacklo_epi16(w[0], w[1]);  // 0 8 1 9 2 10 3 11
    const __m128i t1 = _mm_unpackhi_epi16(w[0], w[1]);  // 4 12 5 13 6 14 7 15
    const __m128i t2 = _mm_unpacklo_epi16(w[2], w[3]);  // 16 24 17 25 ...
    const __m128i t3 = _mm_unpackhi_epi16(w[2], w[3]);  // 20 28 21 29 ...
    alignas(16) uint64_t low[4];   // columns 0 4 8 12 | 1 5 9 13 | 2 6 10 14 | 3 7 11 15
    alignas(16) uint64_t high[4];  // columns 16 20 24 28 | 17 ... | 18 ... | 19 23 27 31
    _mm_store_si128((__m128i*)low, _mm_unpacklo_epi16(t0, t1));
    _mm_store_si128((__m128i*)(low + 2), _mm_unpackhi_epi16(t0, t1));
    _mm_store_si128((__m128i*)high, _mm_unpacklo_epi16(t2, t3));
    _mm_store_si128((__m128i*)(high + 2), _mm_unpackhi_epi16(t2, t3));
    // Columns 32, 33 and 34 in 16-bit quarters; 35 is always 0.
    const auto top = uint64_t(_mm_cvtsi128_si64(w[4]));
    const DecProduct p0 = dec_column_plane(low[0], high[0], top & 0xffff, 0);
    const DecProduct p1 = dec_column_plane(low[1], high[1], (top >> 16) & 0xffff, 1);
    const DecProduct p2 = dec_column_plane(low[2], high[2], (top >> 32) & 0xffff, 2);
    const DecProduct p3 = dec_column_plane(low[3], high[3], top >> 48, 3);
    return dec_add_product(dec_add_product(p0, p2), dec_add_product(p1, p3));
}

// SSE2: 16-bit lanes, 8 columns to a register. For multiplier digit j, register r of the
// columns gains a x b_j moved up j lanes: eight lanes of a read from a copy of a between zeros,
// starting j lanes below column 8r. `twice` holds each multiplier digit twice in a 32-bit
// lane, so that one shuffle fills a register with it.
constexpr int DEC_WINDOW_ZEROS = 24;

template <int J>
inline void dec_add_digit(__m128i* c, const uint16_t* window, const __m128i* twice) {
    const __m128i digit = _mm_shuffle_epi32(twice[J / 4], (J % 4) * 0x55);
    for (int r = 0; r < 5; ++r) {
        if (8 * r + 7 < J || 8 * r > J + 17) continue;  // a moved up J lanes misses it
        const __m128i part =
            _mm_loadu_si128((const __m128i*)(window + DEC_WINDOW_ZEROS + 8 * r - J));
        c[r] = _mm_add_epi16(c[r], _mm_mullo_epi16(part, digit));
    }
}

template <int... J>
inline void dec_add_digits(__m128i* c, const uint16_t* window, const __m128i* twice,
                           std::integer_sequence<int, J...>) {
    (dec_add_digit<J>(c, window, twice), ...);
}

}  // namespace

DecProduct dec_product_by_columns(DecWord multiplicand, DecWord multiplier) {
    const DecDigitBytes a = dec_digit_bytes(multiplicand);
    const DecDigitBytes b = dec_digit_bytes(multiplier);
    const __m128i zero = _mm_setzero_si128();
    alignas(16) uint16_t window[DEC_WINDOW_ZEROS + 32];
    for (int i = 0; i < DEC_WINDOW_ZEROS; i += 8) _mm_store_si128((__m128i*)(window + i), zero);
    __m128i* digits = (__m128i*)(window + DEC_WINDOW_ZEROS);
    _mm_store_si128(digits, _mm_unpacklo_epi8(a.first, zero));
    _mm_store_si128(digits + 1, _mm_unpackhi_epi8(a.first, zero));
    _mm_store_si128(digits + 2, _mm_unpacklo_epi8(a.rest, zero));
    _mm_store_si128(digits + 3, zero);

    const __m128i b0 = _mm_unpacklo_epi8(b.first, zero);
    const __m128i b1 = _mm_unpackhi_epi8(b.first, zero);
    const __m128i b2 = _mm_unpacklo_epi8(b.rest, zero);
    const __m128i twice[5] = {_mm_unpacklo_epi16(b0, b0), _mm_unpackhi_epi16(b0, b0),
                              _mm_unpacklo_epi16(b1, b1), _mm_unpackhi_epi16(b1, b1),
                              _mm_unpacklo_epi16(b2, b2)};

    __m128i c[5] = {zero, zero, zero, zero, zero};  // columns 0-7, ..., 32-39
    dec_add_digits(c, window, twice, std::make_integer_sequence<int, 18>());
    return dec_sum_columns(c);
}

namespace {

// AVX2: 16 columns to a register, and digit pairs: vpmaddubsw multiplies the bytes of each
// 16-bit lane pairwise and adds the two products. Lane k of the pair window holds a_k and
// a_(k-1); the multiplier pair b_2m, b_2m+1 in every lane then gives column k + 2m its two
// products a_k b_2m + a_(k-1) b_2m+1, the window moved up 2m lanes.

// Lanes 0-15 of the 32 lanes below, then above: lane i of the result is above[i - s], or
// below[16 + i - s] for i < s. vpalignr moves bytes within 128-bit halves only, so the half
// that crosses over is put next to the one it joins first.
template <int S>
__attribute__((target("avx2"))) inline __m256i dec_lanes_up(__m256i below, __m256i above) {
    static_assert(S >= 0 && S <= 16);
    if constexpr (S == 0) {
        return above;
    } else if constexpr (S < 8) {
        return _mm256_alignr_epi8(above, _mm256_permute2x128_si256(below, above, 0x21), 16 - 2 * S);
    } else if constexpr (S == 8) {
        return _mm256_permute2x128_si256(below, above, 0x21);
    } else if constexpr (S < 16) {
        return _mm256_alignr_epi8(_mm256_permute2x128_si256(below, above, 0x21), below, 32 - 2 * S);
    } else {
        return below;
    }
}

template <int M>
__attribute__((target("avx2"))) inline void dec_add_pair(__m256i* c, const __m256i* window,
                                                         __m256i pair) {
    for (int r = 0; r < 3; ++r) {
        if (16 * r + 15 < 2 * M || 16 * r > 2 * M + 18) continue;  // the moved window misses it
        const __m256i part = dec_lanes_up<2 * M>(window[r], window[r + 1]);
        c[r] = _mm256_add_epi16(c[r], _mm256_maddubs_epi16(part, pair));
    }
}

template <int... M>
__attribute__((target("avx2"))) inline void dec_add_pairs(__m256i* c, const __m256i* window,
                                                          const uint32_t* pairs,
                                                          std::integer_sequence<int, M...>) {
    (dec_add_pair<M>(c, window, _mm256_set1_epi32(int(pairs[M]))), ...);
}

// v moved up S lanes across the three registers, zeros entering below.
template <int S>
__attribute__((target("avx2"))) inline void dec_columns_up(__m256i* v) {
    v[2] = dec_lanes_up<S>(v[1], v[2]);
    v[1] = dec_lanes_up<S>(v[0], v[1]);
    v[0] = dec_lanes_up<S>(_mm256_setzero_si256(), v[0]);
}

// 48 lanes of values below 16, one nibble each: lanes 0-15, 16-31 and 32-35 of the first and
// of the second set of three registers.
struct DecNibbles {
    uint64_t first_low, first_middle, first_top;
    uint64_t second_low, second_middle, second_top;
};

__attribute__((target("avx2"))) inline DecNibbles dec_pack_nibbles(const __m256i* x,
                                                                   const __m256i* y) {
    const __m256i pair = _mm256_set1_epi16(0x1001);  // low byte + 16 x high byte
    // Bytes, then nibble pairs; each 128-bit half of the bytes holds 8 lanes of each register.
    const __m256i x_bytes = _mm256_maddubs_epi16(_mm256_packus_epi16(x[0], x[1]), pair);
    const __m256i y_bytes = _mm256_maddubs_epi16(_mm256_packus_epi16(y[0], y[1]), pair);
    // 32-bit groups: x 0-7, x 16-23, y 0-7, y 16-23 | x 8-15, x 24-31, y 8-15, y 24-31.
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(x_bytes, y_bytes),
                                                       _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    const __m128i low = _mm256_castsi256_si128(packed);
    const __m128i high = _mm256_extracti128_si256(packed, 1);
    const __m256i tops =
        _mm256_maddubs_epi16(_mm256_packus_epi16(x[2], y[2]), pair);  // x 32-39, y 32-39
    const auto top = uint64_t(_mm_cvtsi128_si64(
        _mm_packus_epi16(_mm256_castsi256_si128(tops), _mm256_castsi256_si128(tops))));
    return {uint64_t(_mm_cvtsi128_si64(low)),
            uint64_t(_mm_extract_epi64(low, 1)),
            top & 0xffff,
            uint64_t(_mm_cvtsi128_si64(high)),
            uint64_t(_mm_extract_epi64(high, 1)),
            (top >> 32) & 0xffff};
}

// The product from its column sums, 16 to a register. The BCD digits of column n's sum
// belong to columns n to n+3; each column's share, at most 9 + 9 + 9 + 1 = 28, is then split
// into a digit and a carry of at most 2 for the column above, and one decimal addition
// takes the carries through.
__attribute__((target("avx2"))) inline DecProduct dec_sum_columns_avx2(const __m256i* sums) {
    const __m256i tenth = _mm256_set1_epi16(6554);
    const __m256i ten = _mm256_set1_epi16(10);
    __m256i units[3], tens[3], hundreds[3], thousands[3];
    for (int r = 0; r < 3; ++r) {
        const __m256i q1 = _mm256_mulhi_epu16(sums[r], tenth);
        const __m256i q2 = _mm256_mulhi_epu16(q1, tenth);
        thousands[r] = _mm256_mulhi_epu16(q2, tenth);
        units[r] = _mm256_sub_epi16(sums[r], _mm256_mullo_epi16(q1, ten));
        tens[r] = _mm256_sub_epi16(q1, _mm256_mullo_epi16(q2, ten));
        hundreds[r] = _mm256_sub_epi16(q2, _mm256_mullo_epi16(thousands[r], ten));
    }
    dec_columns_up<1>(tens);
    dec_columns_up<2>(hundreds);
    dec_columns_up<3>(thousands);
    __m256i digits[3], carries[3];
    for (int r = 0; r < 3; ++r) {
        const __m256i share = _mm256_add_epi16(_mm256_add_epi16(units[r], tens[r]),
                                               _mm256_add_epi16(hundreds[r], thousands[r]));
        carries[r] = _mm256_mulhi_epu16(share, tenth);
        digits[r] = _mm256_sub_epi16(share, _mm256_mullo_epi16(carries[r], ten));
    }
    dec_columns_up<1>(carries);
    const DecNibbles n = dec_pack_nibbles(digits, carries);
    return dec_add_product({n.first_low, dec_word(n.first_top, n.first_middle)},
                           {n.second_low, dec_word(n.second_top, n.second_middle)});
}

}  // namespace

__attribute__((target("avx2"))) DecProduct dec_product_by_columns_avx2(DecWord multiplicand,
                                                                       DecWord multiplier) {
    const DecDigitBytes a = dec_digit_bytes(multiplicand);
    const DecDigitBytes b = dec_digit_bytes(multiplier);
    const __m128i before_first = _mm_slli_si128(a.first, 1);           // 0, a0 ... a14
    const __m128i before_rest = _mm_alignr_epi8(a.rest, a.first, 15);  // a15, a16, a17, 0 ...
    const __m256i zero = _mm256_setzero_si256();
    // Pair window lanes -16 to 31 (0-18 not 0), and 16 more zeros above.
    const __m256i window[4] = {zero,
                               _mm256_set_m128i(_mm_unpackhi_epi8(a.first, before_first),
                                                _mm_unpacklo_epi8(a.first, before_first)),
                               _mm256_castsi128_si256(_mm_unpacklo_epi8(a.rest, before_rest)),
                               zero};

    // The multiplier's digit pairs, each twice in a 32-bit lane, to be broadcast from memory.
    alignas(16) uint32_t pairs[12];
    _mm_store_si128((__m128i*)pairs, _mm_unpacklo_epi16(b.first, b.first));
    _mm_store_si128((__m128i*)(pairs + 4), _mm_unpackhi_epi16(b.first, b.first));
    _mm_store_si128((__m128i*)(pairs + 8), _mm_unpacklo_epi16(b.rest, b.rest));

    __m256i c[3] = {zero, zero, zero};  // columns 0-15, 16-31, 32-47
    dec_add_pairs(c, window, pairs, std::make_integer_sequence<int, 9>());

    return dec_sum_columns_avx2(c);
}

#endif
