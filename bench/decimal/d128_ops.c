// _Decimal128 operations with the same argument order as the decimal library.
#include "bench/decimal/d128_ops.h"

#include <string.h>

// Gives C++ callers native _Decimal128 arithmetic by copying the 16 bytes in, computing, and
// copying the result out. memcpy does the copying because a D128 is only guaranteed byte
// alignment. Both operands are read before the result is written, so out may be one of them.
static _Decimal128 d128_get(const D128* x) {
    _Decimal128 value;
    memcpy(&value, x->bytes, sizeof value);
    return value;
}

static void d128_put(D128* x, _Decimal128 value) {
    memcpy(x->bytes, &value, sizeof value);
}

void d128_from_digits(D128* out, const uint8_t* digits, int power, int negative) {
    _Decimal128 value = 0;
    for (int i = 0; i < 18; ++i) value = value * 10 + digits[i];
    // Scaling by ten is exact in decimal floating point.
    for (int k = power - 18; k > 0; --k) value *= 10;
    // The digits were read as an integer, so power 18 needs no scaling and power 0 divides
    // eighteen times.
    for (int k = power - 18; k < 0; ++k) value /= 10;
    d128_put(out, negative ? -value : value);
}

void d128_add(D128* out, const D128* right, const D128* left) {
    d128_put(out, d128_get(left) + d128_get(right));
}

void d128_sub(D128* out, const D128* right, const D128* left) {
    d128_put(out, d128_get(left) - d128_get(right));
}

void d128_mul(D128* out, const D128* right, const D128* left) {
    d128_put(out, d128_get(left) * d128_get(right));
}

void d128_div(D128* out, const D128* right, const D128* left) {
    d128_put(out, d128_get(left) / d128_get(right));
}
