#pragma once
// The exact 36-digit product of two 18-digit fields, by one of three methods that give the
// same digits: by multiples (0 x M to 9 x M, added up digit pair by digit pair) on any
// processor, and by decimal columns in the vector registers of x86-64, with SSE2 (every
// x86-64 processor) or AVX2 (where the processor has it). Nibbles above 9 in either field are
// read as 9. No operand becomes a binary number: a column method's sums are binary only
// within one decimal column, each at most 18 x 81.
#include "accessory/decimal/dec_packed.h"

struct DecProduct {
    uint64_t low;  // product digits 0-15, digit 0 in the low nibble
    DecWord top;   // product digits 16-35
};

DecProduct dec_product_by_multiples(DecWord multiplicand, DecWord multiplier);

#if defined(__x86_64__) && !defined(DEC_PORTABLE)
#define DEC_PRODUCT_COLUMNS 1
DecProduct dec_product_by_columns(DecWord multiplicand, DecWord multiplier);
// Only where dec_has_avx2().
DecProduct dec_product_by_columns_avx2(DecWord multiplicand, DecWord multiplier);
inline bool dec_has_avx2() {
    return __builtin_cpu_supports("avx2");
}
#else
#define DEC_PRODUCT_COLUMNS 0
#endif

// The fastest method this processor has.
inline DecProduct dec_product(DecWord multiplicand, DecWord multiplier) {
#if DEC_PRODUCT_COLUMNS
    if (dec_has_avx2()) return dec_product_by_columns_avx2(multiplicand, multiplier);
    return dec_product_by_columns(multiplicand, multiplier);
#else
    return dec_product_by_multiples(multiplicand, multiplier);
#endif
}
