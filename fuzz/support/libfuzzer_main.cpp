// libFuzzer's entry into a fuzz target's check.
#include "fuzz/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz_one(data, size);
    return 0;
}
