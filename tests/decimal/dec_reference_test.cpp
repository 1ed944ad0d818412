// The operations against exact rational arithmetic. Each exact result is rounded the way the
// library rounds: half up to 18 digits, except that a difference of operands whose exponents
// are 3 or more apart rounds an exact half down (digits lost below the guard might have been
// there). Then: zero outside the exponent range 1-127, and for a product also whenever
// Ea + Eb - 64 lies outside 0-127. Operands are seeded random Decimals in normal form.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "accessory/decimal/decimal.h"
#include "tests/decimal/dec_hex.h"

namespace {

int dec_exponent(const Decimal& x) {
    return x.sign_exp & DEC_EXPONENT;
}
bool dec_negative(const Decimal& x) {
    return (x.sign_exp & DEC_SIGN) != 0;
}

mpq_class pow10(int k) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, unsigned(k < 0 ? -k : k));
    return k < 0 ? mpq_class(1, p) : mpq_class(p);
}

mpq_class dec_value(const Decimal& x) {
    if (dec_exponent(x) == 0) return 0;
    std::string digits;
    for (int i = 8; i >= 0; --i) {
        digits += char('0' + (x.digits[i] >> 4));
        digits += char('0' + (x.digits[i] & 15));
    }
    mpq_class value = mpq_class(mpz_class(digits, 10)) * pow10(dec_exponent(x) - DEC_BIAS - 18);
    return dec_negative(x) ? mpq_class(-value) : value;
}

const Decimal DEC_ZERO = dec_from_hex("00 00 00 00 00 00 00 00 00 00");

// The exact value rounded to a Decimal.
Decimal dec_rounded(const mpq_class& exact, bool half_rounds_down) {
    if (exact == 0) return DEC_ZERO;
    const mpq_class magnitude = abs(exact);
    // 10^(e-1) <= magnitude < 10^e, so that magnitude = 0.d1 d2 ... x 10^e.
    int e = int(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
            int(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    while (magnitude >= pow10(e)) ++e;
    while (magnitude < pow10(e - 1)) --e;
    const mpq_class scaled = magnitude * pow10(DEC_DIGITS - e);
    mpz_class units = scaled.get_num() / scaled.get_den();
    const int half = cmp(2 * (scaled - units), 1);
    if (half > 0 || (half == 0 && !half_rounds_down)) ++units;
    if (units == pow10(DEC_DIGITS).get_num()) {
        units /= 10;
        ++e;
    }
    const int exponent = e + DEC_BIAS;
    if (exponent < 1 || exponent > 127) return DEC_ZERO;
    const std::string digits = units.get_str(10);
    Decimal x{};
    x.sign_exp = uint8_t((exact < 0 ? DEC_SIGN : 0) | exponent);
    for (int i = 0; i < 9; ++i)
        x.digits[8 - i] = uint8_t((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
    return x;
}

enum DecOpKind { DEC_ADD, DEC_SUB, DEC_MUL, DEC_DIV };

Decimal dec_expected(DecOpKind op, const Decimal& left, const Decimal& right) {
    const mpq_class a = dec_value(left);
    const mpq_class b = dec_value(right);
    switch (op) {
        case DEC_ADD:
        case DEC_SUB: {
            const bool subtract_magnitudes =
                (dec_negative(left) != dec_negative(right)) != (op == DEC_SUB);
            const int apart = std::abs(dec_exponent(left) - dec_exponent(right));
            const bool half_down = subtract_magnitudes && apart >= 3 && a != 0 && b != 0;
            return dec_rounded(op == DEC_ADD ? mpq_class(a + b) : mpq_class(a - b), half_down);
        }
        case DEC_MUL: {
            const int exponent = dec_exponent(left) + dec_exponent(right) - DEC_BIAS;
            if (exponent < 0 || exponent > 127) return DEC_ZERO;
            return dec_rounded(a * b, false);
        }
        case DEC_DIV:
            if (b == 0) return DEC_ZERO;
            return dec_rounded(a / b, false);
    }
    return DEC_ZERO;
}

void dec_compute(DecOpKind op, Decimal* result, const Decimal* right, const Decimal* left) {
    switch (op) {
        case DEC_ADD:
            dec_add(result, right, left);
            break;
        case DEC_SUB:
            dec_sub(result, right, left);
            break;
        case DEC_MUL:
            dec_mul(result, right, left);
            break;
        case DEC_DIV:
            dec_div(result, right, left);
            break;
    }
}

// Returns "" when the library agrees with the reference, else a description of the case.
std::string dec_compare(DecOpKind op, const Decimal& left, const Decimal& right) {
    static const char* names[] = {"add", "sub", "mul", "div"};
    const Decimal expected = dec_expected(op, left, right);
    Decimal got = dec_from_hex("EE EE EE EE EE EE EE EE EE EE");
    dec_compute(op, &got, &right, &left);
    const bool zero_expected = expected.sign_exp == 0;
    if (zero_expected ? got.sign_exp == 0 : dec_to_hex(got) == dec_to_hex(expected)) return "";
    return std::string(names[op]) + " left " + dec_to_hex(left) + " right " + dec_to_hex(right) +
           "\n  got      " + dec_to_hex(got) + "\n  expected " + dec_to_hex(expected);
}

// A Decimal in normal form with 1 to 18 significant digits, some of them long runs of 9 or 0.
Decimal dec_random(std::mt19937_64& random, int exponent) {
    int digits[18] = {};
    const unsigned kind = random() % 6;
    const int length = kind == 0 ? 1 + int(random() % 4) : kind == 1 ? 1 + int(random() % 18) : 18;
    for (int i = 0; i < length; ++i) digits[i] = int(random() % 10);
    if (kind == 2) {
        for (int i = 1; i < 18; ++i) digits[i] = 9;
    }
    if (kind == 3) digits[length - 1] = 5;
    if (digits[0] == 0) digits[0] = 1 + int(random() % 9);
    Decimal x{};
    for (int i = 0; i < 9; ++i) x.digits[8 - i] = uint8_t(digits[2 * i] << 4 | digits[2 * i + 1]);
    exponent = exponent < 1 ? 1 : exponent > 127 ? 127 : exponent;
    x.sign_exp = uint8_t((random() % 2 ? DEC_SIGN : 0) | exponent);
    return x;
}

constexpr int DEC_RANDOM_CASES = 4000;
constexpr int DEC_MAX_REPORTS = 10;

void dec_check_random(DecOpKind op, int spread, int centre_low, int centre_high) {
    std::mt19937_64 random(1000 + op);
    int failures = 0;
    for (int n = 0; n < DEC_RANDOM_CASES; ++n) {
        const int centre = centre_low + int(random() % unsigned(centre_high - centre_low + 1));
        const Decimal left = dec_random(random, centre + int(random() % 7) - 3);
        const Decimal right =
            dec_random(random, centre + int(random() % (2 * spread + 1)) - spread);
        const std::string failure = dec_compare(op, left, right);
        if (!failure.empty() && ++failures <= DEC_MAX_REPORTS) ADD_FAILURE() << failure;
    }
    EXPECT_EQ(failures, 0);
}

TEST(DecimalReference, AddRandom) {
    dec_check_random(DEC_ADD, 22, 1, 127);
}
TEST(DecimalReference, SubtractRandom) {
    dec_check_random(DEC_SUB, 22, 1, 127);
}
// For products and quotients the right operand's exponent is drawn around the value that
// puts the result at the ends of the range as often as in the middle.
TEST(DecimalReference, MultiplyRandom) {
    dec_check_random(DEC_MUL, 63, 1, 127);
}
TEST(DecimalReference, DivideRandom) {
    dec_check_random(DEC_DIV, 63, 1, 127);
}

// Divisions that reach, at quotient digit t + 1, a remainder k x B - d just below a multiple
// of the divisor B and equal to it in all but the last few of its 20 digits, so that the
// digit chosen from the leading digits is one too large and must come back by one: with
// 10^t x A = B x N - d, the remainder there is (N mod 10) x B - d. N is found modulo 10^t
// from d and the inverse of B, A must have 18 digits. With d = 0 the remainder is the
// multiple itself and the digit stands.
TEST(DecimalReference, DivideNextToAMultiple) {
    std::mt19937_64 random(77);
    const mpz_class digits_low = pow10(DEC_DIGITS - 1).get_num();
    const mpz_class digits_high = pow10(DEC_DIGITS).get_num();
    int failures = 0;
    int cases = 0;
    while (cases < 2000) {
        mpz_class b = 0;
        for (int i = 0; i < DEC_DIGITS; ++i)
            b = b * 10 + int(i == 0 ? 1 + random() % 9 : random() % 10);
        if (b % 2 == 0 || b % 5 == 0) continue;
        const int t = int(random() % (DEC_DIGITS + 2));
        const mpz_class place = pow10(t).get_num();
        const mpz_class d = random() % 8 == 0 ? 0 : 1 + random() % 9999;
        mpz_class n;
        mpz_invert(n.get_mpz_t(), b.get_mpz_t(), place.get_mpz_t());
        n = (n * d) % place + mpz_class(random() % 10) * place;
        const mpz_class k = n % 10;
        const mpz_class a = (b * n - d) / place;
        if (k == 0 || (k * b) % 10000 < d || a < digits_low || a >= digits_high) continue;
        ++cases;
        const int exponent = DEC_BIAS + int(random() % 5) - 2;
        const Decimal left =
            dec_rounded(mpq_class(a) * pow10(exponent - DEC_BIAS - DEC_DIGITS), false);
        const Decimal right = dec_rounded(mpq_class(b) * pow10(-DEC_DIGITS), false);
        const std::string failure = dec_compare(DEC_DIV, left, right);
        if (!failure.empty() && ++failures <= DEC_MAX_REPORTS) ADD_FAILURE() << failure;
    }
    EXPECT_EQ(failures, 0);
}

// A divisor with leading zero digits is taken at its value: the same divisors in normal form
// and with up to as many leading zeros as they have trailing zeros, the exponent raised by as
// many.
TEST(DecimalReference, DivideByADivisorWithLeadingZeros) {
    std::mt19937_64 random(78);
    int failures = 0;
    for (int n = 0; n < 2000; ++n) {
        const Decimal left = dec_random(random, DEC_BIAS + int(random() % 9) - 4);
        Decimal right = dec_random(random, DEC_BIAS + int(random() % 9) - 4);
        const int zeros = int(random() % DEC_DIGITS);
        // d1 ... d18, the last zeros of them 0, then moved down by up to as many places.
        std::string digits;
        for (int i = 8; i >= 0; --i) {
            digits += char('0' + (right.digits[i] >> 4));
            digits += char('0' + (right.digits[i] & 15));
        }
        digits.replace(DEC_DIGITS - zeros, zeros, zeros, '0');
        const int shift = int(random() % (zeros + 1));
        digits = std::string(shift, '0') + digits.substr(0, DEC_DIGITS - shift);
        for (int i = 0; i < 9; ++i)
            right.digits[8 - i] = uint8_t((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
        right.sign_exp = uint8_t(right.sign_exp + shift);
        const std::string failure = dec_compare(DEC_DIV, left, right);
        if (!failure.empty() && ++failures <= DEC_MAX_REPORTS) ADD_FAILURE() << failure;
    }
    EXPECT_EQ(failures, 0);
}

// Every pair of a few corner digit strings at the exponents at both ends of the range and in
// the middle.
TEST(DecimalReference, EdgesOfTheExponentRange) {
    const char* digit_strings[] = {
        "00 00 00 00 00 00 00 00 10",  // 0.1
        "99 99 99 99 99 99 99 99 99",  // 0.999999999999999999
        "00 00 00 00 00 00 00 00 50",  // 0.5
        "01 00 00 00 00 00 00 00 10",  // 0.100000000000000001
        "50 00 00 00 00 00 00 00 10",  // 0.100000000000000050
        "78 56 34 12 90 78 56 34 12",  // 0.123456789012345678
        "90 99 99 99 99 99 99 99 99",  // 0.999999999999999990
    };
    const int exponents[] = {1, 2, 3, 20, 62, 63, 64, 65, 66, 106, 125, 126, 127};
    std::vector<Decimal> operands;
    for (const char* digits : digit_strings)
        for (int exponent : exponents)
            for (int sign : {0, int(DEC_SIGN)}) {
                char text[40];
                std::snprintf(text, sizeof text, "%02X %s", sign | exponent, digits);
                operands.push_back(dec_from_hex(text));
            }
    operands.push_back(DEC_ZERO);
    int failures = 0;
    for (const Decimal& left : operands)
        for (const Decimal& right : operands)
            for (DecOpKind op : {DEC_ADD, DEC_SUB, DEC_MUL, DEC_DIV}) {
                const std::string failure = dec_compare(op, left, right);
                if (!failure.empty() && ++failures <= DEC_MAX_REPORTS) ADD_FAILURE() << failure;
            }
    EXPECT_EQ(failures, 0);
}

}  // namespace
