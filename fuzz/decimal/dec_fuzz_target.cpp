// The decimal fuzz target: the checks of dec_fuzz_check.h, and the replay's random inputs,
// plain random bytes and operands built to hit the corners (valid digits, normal form,
// exponents at the ends and close together, long runs of nines and zeros, halves).
#include <iterator>
#include <random>
#include <vector>

#include "fuzz/decimal/dec_fuzz_check.h"
#include "fuzz/support/fuzz_target.h"

namespace {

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

const int fuzz_random_inputs = 4000;

// Two pairs of operands around one shared exponent.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    std::vector<uint8_t> input(40);
    const int shared_exponent = int(random() % 128);
    for (int k = 0; k < 4; ++k) random_operand(random, input.data() + 10 * k, shared_exponent);
    return input;
}

void fuzz_one(const uint8_t* data, size_t size) {
    dec_fuzz_one(data, size);
}
