// Addition and subtraction, one routine: subtraction flips the right operand's sign. The
// operand with the smaller exponent is moved down into the 20-digit field of guard and
// digits, under the other one; digits that fall below the guard are lost. A sum and a
// difference take separate paths: a sum is one decimal addition and may carry, a difference
// one decimal subtraction of the smaller field from the larger and may need normalising.
// (Choosing between 128-bit values by masks in place of jumps measured slower.)
#include "accessory/decimal/dec_accumulator.h"

namespace {

// Exponents this far apart leave the smaller operand without any effect, not even on rounding.
constexpr int DEC_ALIGN_LIMIT = 20;

void dec_add_signed(Decimal* destination, const Decimal* right, const Decimal* left, uint8_t flip) {
    DecRegister r, b;
    dec_load_pair(left, right, r, b);
    dec_acc.count = flip;
    b.sign ^= flip;
    if (b.exponent == 0) return dec_store(r, destination);
    if (r.exponent == 0) return dec_store(b, destination);

    // other := the operand with the larger exponent (left when they are equal), the register
    // the other one.
    const int difference = r.exponent - b.exponent;
    const bool left_larger = difference >= 0;
    const DecRegister other = left_larger ? r : b;
    r = left_larger ? b : r;
    const int shift = left_larger ? difference : -difference;
    dec_acc.other.sign_exp = uint8_t(other.sign | other.exponent);
    dec_put_bytes<9>(dec_acc.other.digits.data(), dec_digits(other));
    if (shift >= DEC_ALIGN_LIMIT) return dec_store(other, destination);
    dec_acc.position = uint16_t(shift);

    // The register's guard and digits moved shift places down, under the other's digits.
    const DecWord low = r.field >> (4 * shift);
    const DecWord high = other.field;
    r.exponent = other.exponent;
    if (r.sign == other.sign) {
        r.field = dec_add_packed(low, high);
        // A carry out of digit 1: one place down, the carry entering as digit 1.
        const bool carry = (r.field >> DEC_CARRY_BIT) != 0;
        r.field = carry ? r.field >> 4 : r.field;
        r.exponent += carry;
        if (r.exponent > DEC_EXPONENT_MAX) dec_set_zero(r);
        dec_normalize(r);
    } else {
        // The smaller digits (guard not compared) taken from the larger; the result has the
        // larger one's sign. (The other's guard is 0: masking the register's compares the
        // digits alone, and larger digits are then the larger field.)
        const bool high_first = (low & ~DecWord(0xff)) < high;
        r.field = high_first ? dec_sub_packed(high, low) : dec_sub_packed(low, high);
        r.sign = high_first ? other.sign : r.sign;
        dec_normalize(r);
        // A difference that is exactly half after a shift that may have dropped digits below
        // the guard is not rounded up: those digits belonged to the subtrahend, so the true
        // difference is not above the half. (A difference with the larger digits in the
        // register has a guard of 0 here and is never rounded.)
        r.field -= dec_guard(r) == 0x50 && shift >= 3 ? 0x50 : 0;
    }
    dec_round(r);
    dec_store(r, destination);
}

}  // namespace

void dec_add(Decimal* destination, const Decimal* right, const Decimal* left) {
    dec_add_signed(destination, right, left, 0x00);
}

void dec_sub(Decimal* destination, const Decimal* right, const Decimal* left) {
    dec_add_signed(destination, right, left, DEC_SIGN);
}
