// The working register's steps: load and store, normalisation and rounding.
#include <gtest/gtest.h>

#include "accessory/decimal/dec_accumulator.h"
#include "tests/decimal/dec_hex.h"

namespace {

// A register holding 20 digits (18 digits, then the two guard digits) and an exponent.
DecRegister make_register(const char* twenty_digits, int exponent) {
    // The first digit ends in the highest nibble, place 19, and the guard digits in places 1 and
    // 0. The string must have exactly twenty digits: with nineteen, each would land one place too
    // low.
    DecWord field = 0;
    for (const char* p = twenty_digits; *p != 0; ++p) field = (field << 4) | DecWord(*p - '0');
    return {0, exponent, field};
}

std::string register_digits(const DecRegister& r) {
    std::string text;
    for (int place = 19; place >= 0; --place) text += char('0' + int(r.field >> (4 * place) & 15));
    return text;
}

TEST(DecimalFormat, LoadAndStoreKeepTheBytes) {
    // Byte 0 holds the sign in bit 7 and the exponent with 64 added; the digit bytes follow, least
    // significant first. So 3F ... 50 is 0.5 x 10^(63 - 64) = 0.05.
    const char* values[] = {
        "41 00 00 00 00 00 00 00 00 10",  // 1
        "C1 00 00 00 00 00 00 00 00 25",  // -2.5
        "3F 00 00 00 00 00 00 00 00 50",  // 0.05
        "52 78 56 34 12 90 78 56 34 12",  // 123456789012345678
        "40 99 99 99 99 99 99 99 99 99",  // 0.999999999999999999
        "3F 00 00 00 00 00 00 00 00 00",  // a zero kept with its exponent
    };
    for (const char* value : values) {
        const Decimal x = dec_from_hex(value);
        // Filled with EE beforehand, so that a byte dec_store leaves unwritten shows up in the
        // comparison.
        Decimal y = dec_from_hex("EE EE EE EE EE EE EE EE EE EE");
        dec_store(dec_load(&x), &y);
        EXPECT_EQ(dec_to_hex(y), value);
    }
}

TEST(DecimalFormat, AZeroIsStoredAsByteZeroOnly) {
    // Exponent 0 makes this a zero whatever its sign and digits. The store must clear the sign
    // too, and leave y's own digits, here the final 12, as they were.
    const Decimal signed_zero = dec_from_hex("80 12 34 56 78 90 12 34 56 78");
    Decimal y = dec_from_hex("42 00 00 00 00 00 00 00 00 12");
    const DecRegister r = dec_load(&signed_zero);
    EXPECT_EQ(r.exponent, 0);
    dec_store(r, &y);
    EXPECT_EQ(dec_to_hex(y), "00 00 00 00 00 00 00 00 00 12");
}

TEST(DecimalFormat, NibblesAboveNineAreReadAsNine) {
    // Each nibble is replaced on its own, with no carry into its neighbour: 0A becomes 09, F5
    // becomes 95 and 1C becomes 19.
    const Decimal x = dec_from_hex("41 0A F5 00 00 00 00 00 00 1C");
    Decimal y{};
    dec_store(dec_load(&x), &y);
    EXPECT_EQ(dec_to_hex(y), "41 09 95 00 00 00 00 00 00 19");
}

struct NormalizeCase {
    const char* digits;
    int exponent;
    const char* expected_digits;
    int expected_exponent;
};

// Each leading zero shifted out lowers the exponent by one: 17 zeros at exponent 20 give 3. At 17
// they give 0 and the digits are kept, because rounding may still carry such a number up to
// exponent 1. At 16 the exponent would be -1, and the register becomes zero.
TEST(DecimalFormat, NormalizeMovesLeadingZerosOut) {
    // clang-format off
    const NormalizeCase cases[] = {
        {"12345678901234567890", 64, "12345678901234567890", 64},
        {"01234567890123456789", 64, "12345678901234567890", 63},
        {"00123456789012345678", 64, "12345678901234567800", 62},
        {"00000000000000000500", 20, "50000000000000000000", 3},
        {"00000000000000000500", 18, "50000000000000000000", 1},
        {"00000000000000000500", 17, "50000000000000000000", 0},
        {"00000000000000000500", 16, "00000000000000000000", 0},
        {"00000000000000000000", 63, "00000000000000000000", 0},
        {"00000000000000000001", 30, "10000000000000000000", 11},
        // Digit 1 is 0 at exponent 0: below the smallest number, and nothing is left for
        // rounding to carry back up.
        {"09999999999999999995", 0, "00000000000000000000", 0},
    };
    // clang-format on
    for (const NormalizeCase& c : cases) {
        DecRegister r = make_register(c.digits, c.exponent);
        dec_normalize(r);
        EXPECT_EQ(register_digits(r), c.expected_digits) << c.digits << " at " << c.exponent;
        EXPECT_EQ(r.exponent, c.expected_exponent) << c.digits << " at " << c.exponent;
    }
}

// A guard of 50 or more adds one to digit 18; 49 adds nothing. Out of eighteen nines the carry
// leaves a 1 followed by zeros and raises the exponent: 0 becomes 1, back in range, while 127
// would become 128 and gives zero.
TEST(DecimalFormat, RoundHalfUpAndClearTheGuard) {
    // clang-format off
    const NormalizeCase cases[] = {
        {"99999999999999999950", 64, "10000000000000000000", 65},
        {"99999999999999999949", 64, "99999999999999999900", 64},
        {"12345678901234567850", 64, "12345678901234567900", 64},
        {"12345678901234567899", 10, "12345678901234567900", 10},
        {"99999999999999999950", 0, "10000000000000000000", 1},
        {"99999999999999999950", 127, "00000000000000000000", 0},  // overflow: zero
    };
    // clang-format on
    for (const NormalizeCase& c : cases) {
        DecRegister r = make_register(c.digits, c.exponent);
        dec_round(r);
        EXPECT_EQ(r.exponent, c.expected_exponent) << c.digits << " at " << c.exponent;
        // Exponent 0 alone makes a zero, so whatever digits the overflow case leaves in the
        // register are not compared.
        if (c.expected_exponent != 0) {
            EXPECT_EQ(register_digits(r), c.expected_digits) << c.digits << " at " << c.exponent;
        }
        EXPECT_EQ(dec_guard(r), 0);
    }
    DecRegister r = make_register("99999999999999999950", 64);
    dec_round(r);
    Decimal one{};
    dec_store(r, &one);
    EXPECT_EQ(dec_to_hex(one), "41 00 00 00 00 00 00 00 00 10");
}

// A division leaves its twenty quotient digits, before normalisation and rounding, in the work
// bytes, least significant first, and its result in the register, as every operation does.
TEST(DecimalFormat, DivideLeavesItsTwentyQuotientDigitsInTheWorkBytes) {
    struct WorkCase {
        const char* left;
        const char* right;
        // q1 is the units digit when the left digit fraction is divided by the right: 4 for 0.8 /
        // 0.2, and 0 when the left fraction is the smaller.
        const char* quotient_digits;  // q1 to q20
    };
    // clang-format off
    const WorkCase cases[] = {
        {"41 00 00 00 00 00 00 00 00 10", "41 00 00 00 00 00 00 00 00 30",
         "03333333333333333333"},  // 0.1 / 0.3: the first digit is 0
        {"41 00 00 00 00 00 00 00 00 80", "41 00 00 00 00 00 00 00 00 20",
         "40000000000000000000"},  // 0.8 / 0.2
        {"40 78 56 34 12 90 78 56 34 12", "40 00 00 00 00 00 00 00 00 70",
         "01763668414462081114"},  // 0.123456789012345678 / 0.7
        {"40 99 99 99 99 99 99 99 99 99", "40 01 00 00 00 00 00 00 00 10",
         "99999999999999998900"},  // 0.999999999999999999 / 0.100000000000000001
    };
    // clang-format on
    for (const WorkCase& c : cases) {
        const Decimal left = dec_from_hex(c.left), right = dec_from_hex(c.right);
        Decimal result{};
        // The right operand is passed before the left. dec_acc is shared, so it must be read
        // before another operation overwrites it.
        dec_div(&result, &right, &left);
        std::string work;
        // Two digits to a byte, the odd place in the high nibble: q1 is the high nibble of
        // work[9], q20 the low nibble of work[0].
        for (int place = 19; place >= 0; --place)
            work += char('0' + (dec_acc.work[place / 2] >> (4 * (place % 2)) & 15));
        EXPECT_EQ(work, c.quotient_digits) << c.left << " / " << c.right;
        EXPECT_EQ(dec_acc.sign | dec_acc.exponent, result.sign_exp) << c.left << " / " << c.right;
        EXPECT_EQ(dec_acc.digits, result.digits) << c.left << " / " << c.right;
        EXPECT_EQ(dec_acc.guard | dec_acc.carry, 0) << c.left << " / " << c.right;
    }
}

}  // namespace
