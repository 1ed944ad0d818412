#pragma once
// GCC's _Decimal128 (software decimal floating point in libgcc), reached from C++ through an
// opaque 16-byte value: the C++ front end has no _Decimal128.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct D128 {
    unsigned char bytes[16];
} D128;

// digits: the 18 decimal digits d1..d18, each 0-9; value 0.d1...d18 x 10^power.
void d128_from_digits(D128* out, const uint8_t* digits, int power, int negative);
void d128_add(D128* out, const D128* right, const D128* left);
void d128_sub(D128* out, const D128* right, const D128* left);
void d128_mul(D128* out, const D128* right, const D128* left);
void d128_div(D128* out, const D128* right, const D128* left);

#ifdef __cplusplus
}
#endif
