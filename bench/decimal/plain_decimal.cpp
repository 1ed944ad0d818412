// Byte-wise packed decimal, step by step. See plain_decimal.h.
#include "bench/decimal/plain_decimal.h"

#include <cstdlib>

namespace {

// The 38-digit field, least significant byte first: low digits, guard, digits, carry.
constexpr int GUARD = 8;
// Nine bytes from here hold digits 1 to 18, two to a byte and lowest first: digit 1 is the high
// half of byte 17, and the number reads 0.d1d2...d18.
constexpr int DIGITS = 9;
constexpr int CARRY = 18;
constexpr int FIELD_BYTES = 19;

// Working registers for all four operations. There is a single static instance, so two operations
// must not run at the same time.
struct PlainAccumulator {
    uint8_t sign;
    int exponent;
    uint8_t field[FIELD_BYTES];
    Decimal other;
    // The division shifts ten of these bytes left, and that shift writes an eleventh.
    uint8_t work[11];
    int position;
    int count;
};

PlainAccumulator acc = {};

// Clamps half-bytes above 9, so 0xA3 becomes 0x93 and the digit arithmetic meets decimal digits.
uint8_t plain_digit_pair(uint8_t byte) {
    const int high = (byte >> 4) > 9 ? 9 : byte >> 4;
    const int low = (byte & 15) > 9 ? 9 : byte & 15;
    return uint8_t(high << 4 | low);
}

// Adds two digit pairs and the carry: 0x58 + 0x67 + 1 gives 0x26 with carry 1, for 126.
uint8_t plain_add_pair(uint8_t a, uint8_t b, int& carry) {
    int low = (a & 15) + (b & 15) + carry;
    int high = (a >> 4) + (b >> 4);
    if (low > 9) {
        low -= 10;
        ++high;
    }
    carry = high > 9;
    if (carry) high -= 10;
    return uint8_t(high << 4 | low);
}

// The borrow works like the carry above: 0x12 - 0x34 gives 0x78 with borrow 1.
uint8_t plain_sub_pair(uint8_t a, uint8_t b, int& borrow) {
    int low = (a & 15) - (b & 15) - borrow;
    int high = (a >> 4) - (b >> 4);
    if (low < 0) {
        low += 10;
        --high;
    }
    borrow = high < 0;
    if (borrow) high += 10;
    return uint8_t(high << 4 | low);
}

// to[0..n) += from[0..n); the carry out is returned.
int plain_add_bytes(uint8_t* to, const uint8_t* from, int n) {
    int carry = 0;
    for (int i = 0; i < n; ++i) to[i] = plain_add_pair(to[i], from[i], carry);
    return carry;
}

// A returned borrow means `from` was larger; adding `from` back restores `to`, which the division
// relies on.
int plain_sub_bytes(uint8_t* to, const uint8_t* from, int n) {
    int borrow = 0;
    for (int i = 0; i < n; ++i) to[i] = plain_sub_pair(to[i], from[i], borrow);
    return borrow;
}

// Adds a carry into field bytes from index `at` up.
void plain_carry_up(int at, int carry) {
    for (int i = at; carry != 0 && i < FIELD_BYTES; ++i)
        acc.field[i] = plain_add_pair(acc.field[i], 0, carry);
}

// n bytes one digit up; the byte above is set to 0 and receives the top digit.
void plain_shift_left(uint8_t* bytes, int n) {
    // The array must have n + 1 bytes. Working from the top down lets each byte read its lower
    // neighbour before that one changes.
    bytes[n] = 0;
    for (int i = n; i > 0; --i) bytes[i] = uint8_t(bytes[i] << 4 | bytes[i - 1] >> 4);
    bytes[0] = uint8_t(bytes[0] << 4);
}

// Guard and digits one digit down, t entering as digit 1.
void plain_shift_right(int t) {
    for (int i = GUARD; i < CARRY - 1; ++i)
        acc.field[i] = uint8_t(acc.field[i] >> 4 | acc.field[i + 1] << 4);
    acc.field[CARRY - 1] = uint8_t(acc.field[CARRY - 1] >> 4 | t << 4);
}

// Leaves guard and carry bytes untouched. Addition and division count on finding them 0, so an
// operation must clear them before it ends, as plain_round and plain_zero do.
void plain_load(const Decimal* x) {
    acc.sign = x->sign_exp & DEC_SIGN;
    acc.exponent = x->sign_exp & DEC_EXPONENT;
    for (int i = 0; i < 9; ++i) acc.field[DIGITS + i] = plain_digit_pair(x->digits[i]);
}

void plain_store(Decimal* x) {
    // Exponent 0 alone marks a zero. The digits of x keep their old contents, so a reader must
    // test the exponent first.
    if (acc.exponent == 0) {
        x->sign_exp = 0;
        return;
    }
    x->sign_exp = uint8_t(acc.sign | acc.exponent);
    for (int i = 0; i < 9; ++i) x->digits[i] = acc.field[DIGITS + i];
}

void plain_zero() {
    acc.exponent = 0;
    acc.field[GUARD] = 0;
    acc.field[CARRY] = 0;
}

// Below the smallest number: zero, with nothing left for rounding to carry back up.
void plain_underflow() {
    for (int i = GUARD; i < CARRY; ++i) acc.field[i] = 0;
    acc.exponent = 0;
}

// Moves the first nonzero digit to the top, by whole bytes and then by one digit: top bytes 00 07
// cost an exponent of 2 + 1 = 3. If all digits are 0, the exponent runs below 0 and the loop ends
// in plain_underflow.
void plain_normalize() {
    for (;;) {
        const uint8_t top = acc.field[CARRY - 1];
        if (top >> 4) return;
        if (top == 0) {
            for (int i = CARRY - 1; i > GUARD; --i) acc.field[i] = acc.field[i - 1];
            acc.field[GUARD] = 0;
            acc.exponent -= 2;
            if (acc.exponent < 0) return plain_underflow();
            continue;
        }
        plain_shift_left(&acc.field[GUARD], 10);
        if (--acc.exponent < 0) plain_underflow();
        return;
    }
}

void plain_round() {
    if (acc.field[GUARD] >= 0x50) {
        int carry = 1;
        for (int i = DIGITS; i <= CARRY; ++i) acc.field[i] = plain_add_pair(acc.field[i], 0, carry);
    }
    acc.field[GUARD] = 0;
    if (acc.field[CARRY] != 0) {
        acc.field[CARRY] = 0;
        for (int i = DIGITS; i < CARRY - 1; ++i) acc.field[i] = 0;
        // A carry out means all 18 digits were 9: 0.99...9 rounds to 1, written as 0.1 with the
        // exponent one higher.
        acc.field[CARRY - 1] = 0x10;
        if (++acc.exponent > 127) plain_zero();
    }
}

// Adds right to left, with right's sign bit inverted when flip is DEC_SIGN. The operand with the
// smaller exponent goes into the field, where it can be shifted, and the other into acc.other.
void plain_add_signed(Decimal* destination, const Decimal* right, const Decimal* left, int flip) {
    plain_load(left);
    acc.count = flip;
    const int right_exponent = right->sign_exp & DEC_EXPONENT;
    if (right_exponent == 0) return plain_store(destination);
    if (acc.exponent == 0) {
        plain_load(right);
        acc.sign ^= flip;
        return plain_store(destination);
    }
    const int d = acc.exponent - right_exponent;
    if (d >= 0) {
        plain_store(&acc.other);
        plain_load(right);
        acc.sign ^= flip;
    } else {
        acc.other.sign_exp = uint8_t(right->sign_exp ^ flip);
        for (int i = 0; i < 9; ++i) acc.other.digits[i] = plain_digit_pair(right->digits[i]);
    }
    const int n = std::abs(d);
    // Digits and guard hold 20 digits, so a shift of 20 or more leaves nothing of the smaller
    // operand.
    if (n >= 20) {
        plain_load(&acc.other);
        return plain_store(destination);
    }
    acc.position = n;
    acc.exponent = acc.other.sign_exp & DEC_EXPONENT;
    // Aligns by n digits: an odd n takes one digit shift, the rest moves as bytes. For n = 5 that
    // is one digit and two bytes; what falls below the guard is lost.
    if (n & 1) plain_shift_right(0);
    const int bytes = n / 2;
    for (int i = GUARD; i < CARRY; ++i) acc.field[i] = i + bytes < CARRY ? acc.field[i + bytes] : 0;

    const int other_sign = acc.other.sign_exp & DEC_SIGN;
    uint8_t* digits = &acc.field[DIGITS];
    if (acc.sign == other_sign) {
        if (plain_add_bytes(digits, acc.other.digits.data(), 9)) {
            // The carry becomes the new digit 1, and the old last digit moves into the guard for
            // rounding.
            plain_shift_right(1);
            if (++acc.exponent > 127) {
                plain_zero();
                return plain_store(destination);
            }
        }
        plain_normalize();
        plain_round();
        return plain_store(destination);
    }
    int i = 8;
    while (i > 0 && digits[i] == acc.other.digits[i]) --i;
    // Equal digits come here too: the difference is 0, and plain_normalize turns it into a stored
    // zero.
    if (digits[i] >= acc.other.digits[i]) {
        plain_sub_bytes(digits, acc.other.digits.data(), 9);
        plain_normalize();
        return plain_store(destination);
    }
    // The larger operand gets a guard byte of 0, so that subtracting the shifted operand's guard
    // digits borrows correctly from its last digit.
    uint8_t minuend[10] = {0};
    for (int k = 0; k < 9; ++k) minuend[k + 1] = acc.other.digits[k];
    plain_sub_bytes(minuend, &acc.field[GUARD], 10);
    for (int k = 0; k < 10; ++k) acc.field[GUARD + k] = minuend[k];
    acc.sign = uint8_t(other_sign);
    plain_normalize();
    // From n = 3 on, digits of the subtrahend may have been cut off below the guard, making this
    // difference slightly too large. A guard of exactly 50 therefore counts as less than half.
    if (acc.field[GUARD] == 0x50 && n >= 3) {
        acc.field[GUARD] = 0;
    } else {
        plain_round();
    }
    plain_store(destination);
}

}  // namespace

// The destination is written last, by plain_store, so it may be the same object as either operand;
// this holds for all four operations.
void plain_dec_add(Decimal* destination, const Decimal* right, const Decimal* left) {
    plain_add_signed(destination, right, left, 0x00);
}

void plain_dec_sub(Decimal* destination, const Decimal* right, const Decimal* left) {
    plain_add_signed(destination, right, left, DEC_SIGN);
}

void plain_dec_mul(Decimal* destination, const Decimal* right, const Decimal* left) {
    plain_load(left);
    if (acc.exponent == 0) return plain_store(destination);
    const uint8_t right_sign_exp = right->sign_exp;
    if (right_sign_exp == 0) {
        plain_zero();
        return plain_store(destination);
    }
    acc.sign ^= right_sign_exp & DEC_SIGN;
    // Both exponents carry the bias, so one bias comes off the sum.
    acc.exponent += (right_sign_exp & DEC_EXPONENT) - DEC_BIAS;
    if (acc.exponent < 0 || acc.exponent > 127) {
        plain_zero();
        return plain_store(destination);
    }
    uint8_t* multiplicand = acc.other.digits.data();
    for (int i = 0; i < 9; ++i) {
        multiplicand[i] = acc.field[DIGITS + i];
        acc.work[i] = multiplicand[i];
    }
    // work now holds ten times the multiplicand, for the high digit of each multiplier pair.
    plain_shift_left(acc.work, 9);
    for (uint8_t& byte : acc.field) byte = 0;
    acc.count = 9;
    for (acc.position = 0; acc.position < 9; ++acc.position, --acc.count) {
        const uint8_t pair = plain_digit_pair(right->digits[acc.position]);
        if (pair == 0) continue;
        // Multiplies by repeated addition: a pair of 0x23 adds the multiplicand three times and
        // its tenfold twice, at the byte offset of the pair.
        for (int k = 0; k < (pair & 15); ++k)
            plain_carry_up(acc.position + 9,
                           plain_add_bytes(&acc.field[acc.position], multiplicand, 9));
        for (int k = 0; k < (pair >> 4); ++k)
            plain_carry_up(acc.position + 10,
                           plain_add_bytes(&acc.field[acc.position], acc.work, 10));
    }
    // The 36 product digits fill bytes 0 to 17, so the point is already in place above digit 1.
    plain_normalize();
    plain_round();
    plain_store(destination);
}

void plain_dec_div(Decimal* destination, const Decimal* right, const Decimal* left) {
    plain_load(left);
    const uint8_t right_sign_exp = right->sign_exp;
    uint8_t divisor[10] = {};
    bool divisor_zero = true;
    for (int i = 0; i < 9; ++i) {
        divisor[i] = plain_digit_pair(right->digits[i]);
        divisor_zero = divisor_zero && divisor[i] == 0;
    }
    if (right_sign_exp == 0 || divisor_zero || acc.exponent == 0) {
        plain_zero();
        return plain_store(destination);
    }
    int right_exponent = right_sign_exp & DEC_EXPONENT;
    // The quotient loop needs a nonzero top digit in the divisor, or a quotient digit could exceed
    // 9. The zero test above guarantees that this loop ends.
    while ((divisor[8] >> 4) == 0) {
        plain_shift_left(divisor, 9);
        --right_exponent;
    }
    acc.sign ^= right_sign_exp & DEC_SIGN;
    // The first quotient digit is the units digit but is stored as digit 1, hence the extra 1. An
    // exponent of 128 is let through because a leading 0 may still bring it down to 127.
    const int exponent = acc.exponent - right_exponent + DEC_BIAS + 1;
    if (exponent < 0 || exponent > 128) {
        plain_zero();
        return plain_store(destination);
    }
    uint8_t* dividend = &acc.field[DIGITS];  // with the carry byte above it
    for (uint8_t& byte : acc.work) byte = 0;
    // Long division to 20 digits, 18 plus two for the guard. Each digit counts the subtractions
    // that succeed; 1 / 3 yields 0, 3, 3 and so on.
    for (acc.count = 20;;) {
        int q = 0;
        for (;;) {
            int borrow = plain_sub_bytes(dividend, divisor, 9);
            acc.field[CARRY] = plain_sub_pair(acc.field[CARRY], 0, borrow);
            if (borrow) {
                // The last subtraction went below zero; adding the divisor back restores the
                // remainder, carry byte included.
                int carry = plain_add_bytes(dividend, divisor, 9);
                acc.field[CARRY] = plain_add_pair(acc.field[CARRY], 0, carry);
                break;
            }
            ++q;
        }
        acc.work[0] = uint8_t(acc.work[0] + q);
        // Leaves before the shift, so that the twentieth digit stays in the low half of work[0].
        if (--acc.count == 0) break;
        plain_shift_left(acc.work, 10);
        acc.field[CARRY] = 0;
        plain_shift_left(dividend, 9);
    }
    for (int i = 0; i < 10; ++i) acc.field[GUARD + i] = acc.work[i];
    acc.field[CARRY] = 0;
    acc.exponent = exponent;
    if (exponent > 127) {
        // With a nonzero first digit the quotient really overflows and becomes zero; otherwise
        // dropping the leading 0 makes the exponent 127.
        if (acc.field[CARRY - 1] >> 4) {
            plain_zero();
            return plain_store(destination);
        }
        plain_shift_left(&acc.field[GUARD], 10);
        acc.exponent = 127;
    }
    plain_normalize();
    plain_round();
    plain_store(destination);
}
