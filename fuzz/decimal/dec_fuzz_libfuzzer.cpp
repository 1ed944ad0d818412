// libFuzzer's entry into the decimal checks.
#include "fuzz/decimal/dec_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dec_fuzz_one(data, size);
    return 0;
}
