// The four operations on tables of cases: each case gives left, right, the expected result,
// and checks that a zero result leaves the destination's digit bytes as they were.
#include <gtest/gtest.h>

#include "accessory/decimal/decimal.h"
#include "tests/decimal/dec_hex.h"

namespace {

using DecOp = void (*)(Decimal*, const Decimal*, const Decimal*);

// One calculation, with its numbers as ten hex bytes. Byte 0 holds the sign in its top bit and the
// exponent plus 40 hex in the rest. The other nine bytes hold 18 decimal digits, two to a byte,
// with the last byte leading, read as a fraction 0.ddd. So "42 ... 12" is 0.12 x 10^2 = 12, and
// "C1 ... 25" is -2.5.
struct DecCase {
    const char* what;
    DecOp op;
    const char* left;
    const char* right;
    const char* expected;  // the destination afterwards; it starts as DEC_UNTOUCHED
};

// Not a number: digit bytes that only a zero result may leave in place.
constexpr const char* DEC_UNTOUCHED = "EE EE EE EE EE EE EE EE EE EE";
// Byte 0 alone makes a number zero. The EE bytes must survive, which shows that the operation did
// not write digits for a zero result.
constexpr const char* DEC_ZERO_STORED = "00 EE EE EE EE EE EE EE EE EE";

// 0.10 x 10^1: byte 0 is 41 hex, and the first digit stands right after the decimal point.
constexpr const char* ONE = "41 00 00 00 00 00 00 00 00 10";
constexpr const char* TWO = "41 00 00 00 00 00 00 00 00 20";
constexpr const char* FIVE = "41 00 00 00 00 00 00 00 00 50";
constexpr const char* ZERO = "00 00 00 00 00 00 00 00 00 00";
// All digits are zero but byte 0 is not, so a test of byte 0 alone does not recognise it as zero.
// In an addition its exponent still counts: 3F is 3 above 3C, so a number at 3C is shifted 3
// places, and the last of its 18 digits, an 8, comes back as 0.
constexpr const char* ZERO_63 = "3F 00 00 00 00 00 00 00 00 00";
constexpr const char* MILLI5 = "3E 00 00 00 00 00 00 00 00 50";  // 0.005

// Runs every case even after a failure, since EXPECT_EQ does not stop the loop; the case's `what`
// text tells which one failed.
void run_cases(const DecCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const DecCase& c = cases[i];
        const Decimal left = dec_from_hex(c.left);
        const Decimal right = dec_from_hex(c.right);
        // A new destination for each case, so no digits from an earlier result can pass for ones
        // left untouched.
        Decimal result = dec_from_hex(DEC_UNTOUCHED);
        // The operations take the destination first, then the right operand, then the left:
        // dec_sub(&d, &a, &b) computes b - a. The tables are written in reading order, so the swap
        // is made here, and it matters for subtraction and division.
        c.op(&result, &right, &left);
        // The expected text is converted to a number and back, so both sides are compared in the
        // form that dec_to_hex writes.
        EXPECT_EQ(dec_to_hex(result), dec_to_hex(dec_from_hex(c.expected))) << c.what;
    }
}

// clang-format off
const DecCase dec_add_cases[] = {
    {"9.99999999999999999 + 1e-17 carries into a new digit", dec_add,
     "41 99 99 99 99 99 99 99 99 99", "30 00 00 00 00 00 00 00 00 10", "42 00 00 00 00 00 00 00 00 10"},
    {"1 + 9e-20: exponents 20 apart, the smaller one does not count", dec_add,
     ONE, "2D 00 00 00 00 00 00 00 00 90", ONE},
    {"1 + 5e-18 rounds up", dec_add,
     ONE, "2F 00 00 00 00 00 00 00 00 50", "41 01 00 00 00 00 00 00 00 10"},
    {"1 + 4e-18 rounds down", dec_add,
     ONE, "2F 00 00 00 00 00 00 00 00 40", ONE},
    {"1 - 5e-19: exactly half after 19 places of shift, not rounded up", dec_sub,
     ONE, "2E 00 00 00 00 00 00 00 00 50", "40 99 99 99 99 99 99 99 99 99"},
    {"1 - 5e-18", dec_sub,
     ONE, "2F 00 00 00 00 00 00 00 00 50", "40 95 99 99 99 99 99 99 99 99"},
    {"0.1 - 0.100000000000000005e-2: exactly half, shifted 2 places, rounded up", dec_sub,
     "40 00 00 00 00 00 00 00 00 10", "3E 05 00 00 00 00 00 00 00 10",
     "3F 00 00 00 00 00 00 00 00 99"},
    {"0.1 - 0.100000000000000050e-3: exactly half, shifted 3 places, not rounded up", dec_sub,
     "40 00 00 00 00 00 00 00 00 10", "3D 50 00 00 00 00 00 00 00 10",
     "3F 99 99 99 99 99 99 99 89 99"},
    {"5 - 5 is zero: byte 0 only", dec_sub, FIVE, FIVE, DEC_ZERO_STORED},
    {"0 - 5", dec_sub, ZERO, FIVE, "C1 00 00 00 00 00 00 00 00 50"},
    {"5 - 0", dec_sub, FIVE, ZERO, FIVE},
    {"a zero with the sign bit set is zero", dec_add, FIVE, "80 00 00 00 00 00 00 00 00 30", FIVE},
    {"-5 + 5 is zero, not a negative zero", dec_add,
     "C1 00 00 00 00 00 00 00 00 50", FIVE, DEC_ZERO_STORED},
    {"2 - 5 changes the sign", dec_sub, TWO, FIVE, "C1 00 00 00 00 00 00 00 00 30"},
    {"zero kept at exponent 63 + 0.005 comes out in normal form", dec_add,
     ZERO_63, MILLI5, MILLI5},
    {"zero kept at exponent 63 - 0.005", dec_sub,
     ZERO_63, MILLI5, "BE 00 00 00 00 00 00 00 00 50"},
    {"zero kept at exponent 63 + 18 digits: the digit moved out of the field is lost", dec_add,
     ZERO_63, "3C 78 56 34 12 90 78 56 34 12", "3C 70 56 34 12 90 78 56 34 12"},
    {"9e62 + 9e62 overflows: zero", dec_add,
     "7F 00 00 00 00 00 00 00 00 90", "7F 00 00 00 00 00 00 00 00 90", DEC_ZERO_STORED},
    {"largest + half a unit of its last place rounds over the top: zero", dec_add,
     "7F 99 99 99 99 99 99 99 99 99", "6D 00 00 00 00 00 00 00 00 50", DEC_ZERO_STORED},
    {"largest + less than half a unit stays the largest", dec_add,
     "7F 99 99 99 99 99 99 99 99 99", "6D 00 00 00 00 00 00 00 00 49",
     "7F 99 99 99 99 99 99 99 99 99"},
    {"2e-64 - 1.5e-64 is below the smallest number: zero", dec_sub,
     "01 00 00 00 00 00 00 00 00 20", "01 00 00 00 00 00 00 00 00 15", DEC_ZERO_STORED},
    {"2e-63 - 1.9e-63 is the smallest number", dec_sub,
     "02 00 00 00 00 00 00 00 00 20", "02 00 00 00 00 00 00 00 00 19",
     "01 00 00 00 00 00 00 00 00 10"},
};

// Exponents add and fractions multiply. For 0.2 x 0.3 this gives 0.06 at exponent 0, which is
// moved up to 0.6 at exponent -1, byte 0 = 3F. That move can take a result out of range: 1e-64 x
// 0.5 starts at byte 0 = 01, and moving 0.05 up brings it to 00, which is zero. At the top, 20 x
// 5e62 has exponent 2 + 63 = 65, above the largest, 63, and also gives zero.
const DecCase dec_mul_cases[] = {
    {"123456789 x 987654321 is exact", dec_mul,
     "49 00 00 00 00 90 78 56 34 12", "49 00 00 00 00 10 32 54 76 98",
     "52 69 52 63 12 11 63 32 19 12"},
    {"-2.5 x 2", dec_mul, "C1 00 00 00 00 00 00 00 00 25", TWO, "C1 00 00 00 00 00 00 00 00 50"},
    {"a product whose first digit is 0 is moved up one place", dec_mul,
     "40 00 00 00 00 00 00 00 00 20", "40 00 00 00 00 00 00 00 00 30",
     "3F 00 00 00 00 00 00 00 00 60"},
    {"0.999999999999999999 squared rounds half up", dec_mul,
     "40 99 99 99 99 99 99 99 99 99", "40 99 99 99 99 99 99 99 99 99",
     "40 98 99 99 99 99 99 99 99 99"},
    {"2 x a sign-set zero with digits counts as its digits x 1e-64", dec_mul,
     TWO, "80 00 00 00 00 00 00 00 00 50", "81 00 00 00 00 00 00 00 00 10"},
    {"0.2 x the same is below the smallest number: zero", dec_mul,
     "40 00 00 00 00 00 00 00 00 20", "80 00 00 00 00 00 00 00 00 50", DEC_ZERO_STORED},
    {"x 0 is zero", dec_mul, FIVE, ZERO, DEC_ZERO_STORED},
    {"0 x is zero", dec_mul, ZERO, FIVE, DEC_ZERO_STORED},
    {"20 x 5e62 overflows: zero", dec_mul,
     "42 00 00 00 00 00 00 00 00 20", "7F 00 00 00 00 00 00 00 00 50", DEC_ZERO_STORED},
    {"exponents summing below 0: zero", dec_mul,
     "01 00 00 00 00 00 00 00 00 10", "3E 00 00 00 00 00 00 00 00 90", DEC_ZERO_STORED},
    {"1e-64 x 0.5 is below the smallest number: zero", dec_mul,
     "01 00 00 00 00 00 00 00 00 10", "40 00 00 00 00 00 00 00 00 50", DEC_ZERO_STORED},
    // The product 0.0999...99990 at exponent 0 rounds up to 0.1: its true value is about 1e-65,
    // below the smallest number, not the 1e-64 that the rounding carry would make of it.
    {"a product at exponent 0 that rounds up from 0.0999... is zero", dec_mul,
     "01 01 00 00 00 00 00 00 00 10", "3F 90 99 99 99 99 99 99 99 99", DEC_ZERO_STORED},
    {"the same product one power of ten up rounds up to the smallest number", dec_mul,
     "02 01 00 00 00 00 00 00 00 10", "3F 90 99 99 99 99 99 99 99 99",
     "01 00 00 00 00 00 00 00 00 10"},
    {"a leading zero digit of a factor costs a digit of the product", dec_mul,
     "41 00 00 00 00 00 00 00 10 01", "41 78 56 34 12 90 78 56 34 12",
     "40 45 02 58 13 79 46 02 58 13"},
};

// Exponents subtract and fractions divide. For 0.9 / 0.005 the fractions give 0.9 / 0.5 = 1.8 at
// exponent 2, which is moved down to 0.18 at exponent 3, or 180. At the top, 1e62 / 0.5 stays at
// exponent 63 and fits, while 1e62 / 0.05 needs 64 and becomes zero. Division by zero gives the
// same stored zero as 0 / 5, so a caller cannot tell them apart by the result.
const DecCase dec_div_cases[] = {
    {"1 / 3", dec_div, ONE, "41 00 00 00 00 00 00 00 00 30", "40 33 33 33 33 33 33 33 33 33"},
    {"2 / 3 rounds up", dec_div, TWO, "41 00 00 00 00 00 00 00 00 30",
     "40 67 66 66 66 66 66 66 66 66"},
    {"8 / 2", dec_div, "41 00 00 00 00 00 00 00 00 80", TWO, "41 00 00 00 00 00 00 00 00 40"},
    {"0.9 / 0.005", dec_div, "40 00 00 00 00 00 00 00 00 90", MILLI5,
     "43 00 00 00 00 00 00 00 00 18"},
    {"-1 / 8", dec_div, "C1 00 00 00 00 00 00 00 00 10", "41 00 00 00 00 00 00 00 00 80",
     "C0 00 00 00 00 00 00 00 50 12"},
    {"0 / 5 is zero", dec_div, ZERO, FIVE, DEC_ZERO_STORED},
    {"division by zero gives zero", dec_div, FIVE, ZERO, DEC_ZERO_STORED},
    {"division by zero digits gives zero", dec_div, FIVE, ZERO_63, DEC_ZERO_STORED},
    {"a divisor with a leading zero digit is taken at its value", dec_div,
     ONE, "41 00 00 00 00 00 00 00 00 05", TWO},
    {"1e62 / 1e-64 overflows: zero", dec_div,
     "7F 00 00 00 00 00 00 00 00 10", "01 00 00 00 00 00 00 00 00 10", DEC_ZERO_STORED},
    {"1e62 / 0.5 reaches the top exponent and fits", dec_div,
     "7F 00 00 00 00 00 00 00 00 10", "40 00 00 00 00 00 00 00 00 50",
     "7F 00 00 00 00 00 00 00 00 20"},
    {"1e62 / 0.05 does not fit: zero", dec_div,
     "7F 00 00 00 00 00 00 00 00 10", "3F 00 00 00 00 00 00 00 00 50", DEC_ZERO_STORED},
    {"1e-64 / 10 is below the smallest number: zero", dec_div,
     "01 00 00 00 00 00 00 00 00 10", "42 00 00 00 00 00 00 00 00 10", DEC_ZERO_STORED},
    {"1e-64 / 2 is below the smallest number: zero", dec_div,
     "01 00 00 00 00 00 00 00 00 10", TWO, DEC_ZERO_STORED},
};
// clang-format on

TEST(DecimalArithmetic, AddAndSubtract) {
    // Subtractions share this table, as each row names its own operation. In the subtraction rows
    // an exact half is not treated alike everywhere: it is rounded up after a shift of 2 places,
    // but not after 3 or 19. A change to the alignment or to the extra digits kept will show up in
    // these rows first.
    run_cases(dec_add_cases, std::size(dec_add_cases));
}
TEST(DecimalArithmetic, Multiply) {
    run_cases(dec_mul_cases, std::size(dec_mul_cases));
}
TEST(DecimalArithmetic, Divide) {
    run_cases(dec_div_cases, std::size(dec_div_cases));
}

// The destination may be either operand or both: both are read before it is written.
TEST(DecimalArithmetic, DestinationMayBeAnOperand) {
    // Destination and both operands are one object here. The difference is zero, so only byte 0 is
    // cleared and the old digits 12 stay behind in the last byte.
    Decimal twelve = dec_from_hex("42 00 00 00 00 00 00 00 00 12");
    dec_sub(&twelve, &twelve, &twelve);
    EXPECT_EQ(dec_to_hex(twelve), "00 00 00 00 00 00 00 00 00 12");

    // The values run on from step to step: 12 + 12 = 24, then 24 x 24 = 576, and that x is used
    // again below.
    Decimal x = dec_from_hex("42 00 00 00 00 00 00 00 00 12");
    dec_add(&x, &x, &x);
    EXPECT_EQ(dec_to_hex(x), "42 00 00 00 00 00 00 00 00 24");
    // 0.24 x 0.24 = 0.0576 at exponent 4 is moved up to 0.576 at exponent 3. Operands overwritten
    // before they were fully read would spoil the product.
    dec_mul(&x, &x, &x);
    EXPECT_EQ(dec_to_hex(x), "43 00 00 00 00 00 00 00 60 57");

    Decimal y = dec_from_hex(FIVE);
    // The destination is the right operand only: 576 - 5 = 571.
    dec_sub(&y, &y, &x);  // y := x - y
    EXPECT_EQ(dec_to_hex(y), "43 00 00 00 00 00 00 00 10 57");
    // Now the destination is the left operand only: 576 / 571 = 1.008756567425569177 to 18 places,
    // rounded in the 18th digit to 1.00875656742556918.
    dec_div(&x, &y, &x);  // x := x / y
    EXPECT_EQ(dec_to_hex(x), "41 18 69 55 42 67 65 75 08 10");
}

}  // namespace
