#pragma once
// The exact 36-digit product of two 18-digit fields, by one of four methods that give the
// same digits. The library multiplies by the binary one on every processor: both fields as binary
// limbs of eight digits, nine 64-bit products summed by columns of limbs, the carries taken through
// in radix 10^8 and the limbs packed back. The others work on the digits themselves: by multiples
// (0 x M to 9 x M, added up digit pair by digit pair) on any processor, and by decimal columns in
// the vector registers of x86-64, with SSE2 or AVX2. Nibbles above 9 in either field are read as 9.
#include "accessory/decimal/dec_packed.h"

struct DecProduct {
    uint64_t low;  // product digits 0-15, digit 0 in the low nibble
    DecWord top;   // product digits 16-35
};

DecProduct dec_product_by_binary(DecWord multiplicand, DecWord multiplier);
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
