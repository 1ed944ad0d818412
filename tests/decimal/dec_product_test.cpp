// Every method of the 36-digit product that this processor has, against GMP's product of the
// same digits: random fields, fields of nines (the largest column sums, 18 x 81 in the middle
// column), short fields, zero, and fields whose nibbles above 9 must be read as 9.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "accessory/decimal/dec_product.h"

namespace {

using DecProductMethod = DecProduct (*)(DecWord, DecWord);

struct DecMethod {
    const char* name;
    DecProductMethod product;
    bool available;
};

const DecMethod dec_methods[] = {
    {"binary", dec_product_by_binary, true},
    {"multiples", dec_product_by_multiples, true},
#if DEC_PRODUCT_COLUMNS
    {"columns", dec_product_by_columns, true},
    {"columns_avx2", dec_product_by_columns_avx2, dec_has_avx2()},
#endif
};

// The digits of a field, most significant first, any nibble above 9 read as 9.
std::string dec_field_text(DecWord field, int digits) {
    std::string text;
    for (int i = digits - 1; i >= 0; --i) {
        const auto nibble = unsigned(field >> (4 * i)) & 15;
        text += char('0' + (nibble > 9 ? 9 : nibble));
    }
    return text;
}

std::string dec_expected_product(DecWord a, DecWord b) {
    const mpz_class product =
        mpz_class(dec_field_text(a, 18), 10) * mpz_class(dec_field_text(b, 18), 10);
    const std::string digits = product.get_str(10);
    return std::string(36 - digits.size(), '0') + digits;
}

// 18 nibbles: random digits, all nines, a few low digits, or random nibbles 0-15.
DecWord dec_random_field(std::mt19937_64& random) {
    DecWord field = 0;
    const unsigned kind = random() % 5;
    const int length = kind == 2 ? 1 + int(random() % 4) : 18;
    for (int i = 0; i < length; ++i) {
        const unsigned nibble = kind == 1   ? 9
                                : kind == 3 ? unsigned(random() % 16)
                                            : unsigned(random() % 10);
        field |= DecWord(nibble) << (4 * i);
    }
    return kind == 4 && random() % 8 == 0 ? 0 : field;
}

TEST(DecimalProduct, EveryMethodGivesTheExactDigits) {
    const DecWord nines = dec_word(0x99, 0x9999999999999999);
    const DecWord all_f = dec_word(0xff, 0xffffffffffffffff);
    std::vector<std::pair<DecWord, DecWord>> cases = {
        {nines, nines},
        {all_f, all_f},
        {nines, 1},
        {1, nines},
        {0, nines},
        {dec_word(0x10, 0), dec_word(0x10, 0)},  // 10^17 x 10^17
        {dec_word(0x12, 0x3456789012345678), dec_word(0x98, 0x7654321098765432)},
    };
    std::mt19937_64 random(19);
    for (int n = 0; n < 20000; ++n)
        cases.push_back({dec_random_field(random), dec_random_field(random)});

    for (const DecMethod& method : dec_methods) {
        if (!method.available) {
            std::printf("%s: not on this processor\n", method.name);
            continue;
        }
        int failures = 0;
        for (const auto& [a, b] : cases) {
            const DecProduct p = method.product(a, b);
            const std::string got = dec_field_text(p.top, 20) + dec_field_text(p.low, 16);
            const bool digits_only = dec_bad_nibbles(p.low) == 0 &&
                                     dec_bad_nibbles(uint64_t(p.top)) == 0 && p.top >> 80 == 0;
            const std::string expected = dec_expected_product(a, b);
            if ((got != expected || !digits_only) && ++failures <= 5)
                ADD_FAILURE() << method.name << ": " << dec_field_text(a, 18) << " x "
                              << dec_field_text(b, 18) << "\n  got      " << got << "\n  expected "
                              << expected;
        }
        EXPECT_EQ(failures, 0) << method.name;
    }
}

}  // namespace
