// Addition and subtraction, one routine: subtraction flips the right operand's sign. The
// operand with the smaller exponent is moved down into the 20-digit field of guard and
// digits, under the other one; digits that fall below the guard are lost. The choices on
// the way (which operand is larger, sum or difference, which way round, carry, rounding) are
// made with selections rather than jumps: random operands make each of them a coin toss.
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
    // Same signs: low + high. Different signs: the smaller digits (guard not compared) taken
    // from the larger, as the larger plus the ten's complement of the smaller, whose carry
    // out of the field is dropped; the result has the larger one's sign.
    const bool same_sign = r.sign == other.sign;
    // (The other's guard is 0: masking the register's compares the digits alone.)
    const bool high_first = !same_sign && (low & ~DecWord(0xff)) < high;
    const DecWord from = high_first ? high : low;
    const DecWord taken = high_first ? low : high;
    r.field = dec_add_packed(from, same_sign ? taken : DEC_NINES - taken, !same_sign);
    r.field ^= DecWord(!same_sign) << DEC_CARRY_BIT;
    r.sign = high_first ? other.sign : r.sign;
    r.exponent = other.exponent;

    // A carry out of digit 1: one place down, the carry entering as digit 1.
    const bool carry = (r.field >> DEC_CARRY_BIT) != 0;
    r.field = carry ? r.field >> 4 : r.field;
    r.exponent += carry;
    if (r.exponent > DEC_EXPONENT_MAX) dec_set_zero(r);
    dec_normalize(r);

    // A difference that is exactly half after a shift that may have dropped digits below the
    // guard is not rounded up: those digits belonged to the subtrahend, so the true difference
    // is not above the half. (A difference with the larger digits in the register has a guard
    // of 0 here and is never rounded.)
    const bool half_down = !same_sign && dec_guard(r) == 0x50 && shift >= 3;
    r.field -= half_down ? 0x50 : 0;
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
