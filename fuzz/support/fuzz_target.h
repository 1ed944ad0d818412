#pragma once
// What each fuzz target defines: the check of one input, shared by the libFuzzer program and
// the replay program, and a generator of seeded random inputs for the replay. A check that
// fails prints the case and aborts; a crash or a sanitizer report is a failure as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

void fuzz_one(const uint8_t* data, std::size_t size);

// One random input, built to reach the corners the check cares about.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random);

// How many random inputs the replay runs after the corpus.
extern const int fuzz_random_inputs;

namespace fuzz {

// A check that did not hold: says which and aborts, so libFuzzer keeps the input.
[[noreturn]] inline void fuzz_fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
