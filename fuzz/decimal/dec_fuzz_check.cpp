// The checks of one fuzz input; see dec_fuzz_check.h.
#include "fuzz/decimal/dec_fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "accessory/decimal/dec_accumulator.h"
#include "bench/decimal/plain_decimal.h"
#include "tests/decimal/dec_hex.h"

namespace {

using DecOp = void (*)(Decimal*, const Decimal*, const Decimal*);

struct DecOpPair {
    const char* name;
    DecOp library;
    DecOp plain;
};

constexpr DecOpPair dec_ops[] = {
    {"add", dec_add, plain_dec_add},
    {"sub", dec_sub, plain_dec_sub},
    {"mul", dec_mul, plain_dec_mul},
    {"div", dec_div, plain_dec_div},
};

// Where the result goes: a separate destination, the left operand, the right operand, or one
// Decimal that is left, right and destination at once.
enum DecAlias { DEC_SEPARATE, DEC_INTO_LEFT, DEC_INTO_RIGHT, DEC_ALL_ONE, DEC_ALIAS_COUNT };

// Runs one operation on copies, so the caller's operands stay unchanged for the second run and the
// failure report. The operations take the destination first, then the right operand, then the
// left.
Decimal dec_run(DecOp op, DecAlias alias, const Decimal& left, const Decimal& right) {
    Decimal l = left;
    Decimal r = right;
    Decimal d;
    // A fixed fill in place of leftover stack content: a byte that an operation fails to write
    // then reads the same in every run.
    std::memset(&d, 0xEE, sizeof d);
    switch (alias) {
        case DEC_SEPARATE:
            op(&d, &r, &l);
            return d;
        case DEC_INTO_LEFT:
            op(&l, &r, &l);
            return l;
        case DEC_INTO_RIGHT:
            op(&r, &r, &l);
            return r;
        default:
            op(&l, &l, &l);
            return l;
    }
}

[[noreturn]] void dec_fail(const char* what, const DecOpPair& op, DecAlias alias,
                           const Decimal& left, const Decimal& right, const Decimal& got,
                           const Decimal& plain) {
    std::fprintf(stderr,
                 "decimal fuzz: %s\n  %s (alias %d)\n  left  %s\n  right %s\n"
                 "  got   %s\n  plain %s\n",
                 what, op.name, int(alias), dec_to_hex(left).c_str(), dec_to_hex(right).c_str(),
                 dec_to_hex(got).c_str(), dec_to_hex(plain).c_str());
    // Aborting lets libFuzzer catch the signal and keep the input that caused it.
    std::abort();
}

void dec_check_pair(const Decimal& left, const Decimal& right) {
    for (const DecOpPair& op : dec_ops) {
        for (int a = 0; a < DEC_ALIAS_COUNT; ++a) {
            const auto alias = DecAlias(a);
            const Decimal& l = left;
            // With a single Decimal in all three roles only left is used, so the normal-form test
            // and the printed case must see left twice.
            const Decimal& r = alias == DEC_ALL_ONE ? left : right;
            const Decimal got = dec_run(op.library, alias, l, r);
            const Decimal plain = dec_run(op.plain, alias, l, r);
            // This state lives outside the result, so comparing results alone would not show a
            // leftover.
            if (dec_acc.guard != 0 || dec_acc.carry != 0)
                dec_fail("guard or carry left set", op, alias, l, r, got, plain);
            if (!dec_is_valid(got)) dec_fail("not a valid Decimal", op, alias, l, r, got, plain);
            // Raw input bytes may be no valid or normal Decimal. Normal form is demanded only when
            // both operands have it; validity and equality with the plain version are demanded for
            // any bytes.
            const bool normal_operands = dec_is_valid(l) && dec_is_valid(r) &&
                                         dec_is_normal_or_zero(l) && dec_is_normal_or_zero(r);
            if (normal_operands && !dec_is_normal_or_zero(got))
                dec_fail("not in normal form", op, alias, l, r, got, plain);
            // Compares representations, not values: two encodings of the same number count as
            // different.
            if (std::memcmp(&got, &plain, sizeof got) != 0)
                dec_fail("differs from the plain version", op, alias, l, r, got, plain);
        }
    }
}

}  // namespace

// The loop body runs before the size test, so empty input still checks one pair of all-zero
// operands. With 50 bytes it takes chunks of 20, 20 and 10; the last fills left and leaves right
// zero.
void dec_fuzz_one(const uint8_t* data, size_t size) {
    size_t offset = 0;
    do {
        uint8_t chunk[20] = {};
        const size_t count = size - offset < 20 ? size - offset : 20;
        // An empty input may come with a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (count > 0) std::memcpy(chunk, data + offset, count);
        Decimal left;
        Decimal right;
        std::memcpy(&left, chunk, 10);
        std::memcpy(&right, chunk + 10, 10);
        dec_check_pair(left, right);
        offset += 20;
    } while (offset < size);
}
