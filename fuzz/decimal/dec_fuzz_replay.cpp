// Runs the decimal fuzz checks without libFuzzer: over every file of the folders (or files)
// named on the command line, then over seeded random inputs, plain random bytes and operands
// built to hit the corners (valid digits, normal form, exponents at the ends and close
// together, long runs of nines and zeros, halves). Exits 0 when every check held; a failed
// check aborts with the case.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "fuzz/decimal/dec_fuzz_check.h"

namespace {

void replay_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    dec_fuzz_one(bytes.data(), bytes.size());
}

// One operand: random bytes, or a Decimal whose digits run to a chosen length.
void random_operand(std::mt19937_64& random, uint8_t* out, int shared_exponent) {
    const unsigned kind = random() % 8;
    if (kind == 0) {
        for (int i = 0; i < 10; ++i) out[i] = uint8_t(random());
        return;
    }
    int digits[18] = {};
    const int length = kind == 1 ? 1 + int(random() % 18) : 18;
    const int filler = kind == 2 ? 9 : kind == 3 ? 0 : -1;
    for (int i = 0; i < length; ++i) digits[i] = filler >= 0 && i > 0 ? filler : int(random() % 10);
    if (kind != 4 && digits[0] == 0) digits[0] = 1 + int(random() % 9);  // kind 4: leading 0s
    if (kind == 5) digits[length - 1] = 5;
    for (int i = 0; i < 9; ++i) out[9 - i] = uint8_t(digits[2 * i] << 4 | digits[2 * i + 1]);

    static constexpr int edges[] = {0, 1, 2, 3, 62, 63, 64, 65, 66, 125, 126, 127};
    int exponent;
    switch (random() % 4) {
        case 0:
            exponent = edges[random() % std::size(edges)];
            break;
        case 1:
            exponent = int(random() % 128);
            break;
        default:
            exponent = shared_exponent + int(random() % 45) - 22;
            break;
    }
    exponent = exponent < 0 ? 0 : exponent > 127 ? 127 : exponent;
    out[0] = uint8_t((random() % 2 ? 0x80 : 0) | exponent);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file()) replay_file(entry.path());
        } else {
            replay_file(path);
        }
    }
    std::mt19937_64 random(20240601);
    constexpr int RANDOM_INPUTS = 4000;
    for (int n = 0; n < RANDOM_INPUTS; ++n) {
        uint8_t input[40];
        const int shared_exponent = int(random() % 128);
        for (int k = 0; k < 4; ++k) random_operand(random, input + 10 * k, shared_exponent);
        dec_fuzz_one(input, sizeof input);
    }
    std::printf("decimal fuzz replay: all checks held\n");
    return 0;
}
