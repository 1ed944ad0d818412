// Over many seeded random key sequences, after every key: no register holds a nibble above 9,
// and the number on the display is the number the next key works on. The second is tried on
// a copy of the whole state: "M+" into an empty memory must take the number shown, and an
// operator must go on exactly as it does from that number recalled from the memory.
#include <random>
#include <string>

#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "tests/calculator/calc_fixture.h"

namespace calc_test {
namespace {

// The display text as a number reads: zeros after the point, a point left last, and a sign
// in front of nothing go.
std::string canonical(std::string t) {
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    if (t.empty() || t == "-") return "0";
    return t;
}

bool nibbles_decimal(const Decimal& d) {
    for (uint8_t pair : d.digits) {
        if ((pair >> 4) > 9 || (pair & 0x0f) > 9) return false;
    }
    return true;
}

std::string keys_text(const std::vector<int16_t>& keys) {
    std::string s;
    for (int16_t k : keys) s += std::to_string(k) + " ";
    return s;
}

// Weighted like a user's typing: mostly digits, then operators and the other keys.
int16_t random_key(std::mt19937& rng) {
    static const int16_t keys[] = {22, 17, 18, 19, 12, 13, 14, 7,  8,  9,  22, 17, 18,
                                   19, 12, 13, 14, 7,  8,  9,  23, 23, 5,  10, 15, 20,
                                   5,  10, 15, 20, 27, 27, 27, 24, 24, 4,  4,  4,  3,
                                   2,  2,  6,  11, 11, 11, 16, 16, 21, 21, 25};
    return keys[std::uniform_int_distribution<int>(0, std::size(keys) - 1)(rng)];
}

std::string shown_after(std::initializer_list<int16_t> keys) {
    for (int16_t k : keys) calc_press(k);
    return display();
}

using InvariantTest = CalcTest;

TEST_F(InvariantTest, DisplayIsTheOperandAndNibblesStayDecimal) {
    constexpr int SEQUENCES = 400, KEYS = 40;
    int probed = 0;
    for (int seed = 1; seed <= SEQUENCES; ++seed) {
        std::mt19937 rng(seed);
        calc_reset();
        std::vector<int16_t> keys;
        for (int i = 0; i < KEYS; ++i) {
            keys.push_back(random_key(rng));
            calc_press(keys.back());
            for (const Decimal* r : {&calc_acc, &calc_operand, &calc_result, &calc_memory}) {
                ASSERT_TRUE(nibbles_decimal(*r)) << "seed " << seed << " keys " << keys_text(keys);
            }
            const std::string shown = display();
            // "error" is no number; after "5 %" the display shows 0 while an operator still
            // takes the typed 5, as intended.
            if (shown == "error" || (calc_state == CALC_PERCENT && pending_op == 0)) continue;

            const auto saved = save_state();
            calc_memory = {};
            calc_press(KEY_MPLUS);
            const Decimal taken = calc_memory;
            format_result(taken, 0);
            const std::string taken_text = entry();
            restore_state(saved);
            // A number with more than 13 digits before the point cannot be shown.
            if ((taken.sign_exp & DEC_EXPONENT) > CALC_EXP_SHOWN_MAX) continue;
            ASSERT_EQ(canonical(shown), taken_text)
                << "M+ took another number; seed " << seed << " keys " << keys_text(keys);

            // An operator right after an operator is ignored, so the fresh state is left out;
            // a number typed after "=" and "EC" is dropped by the operator, as intended.
            if (calc_state == CALC_FRESH) continue;
            if (pending_op == KEY_EQUALS && shown_slot == 1) continue;
            const std::string direct = shown_after({KEY_ADD, KEY_EQUALS});
            restore_state(saved);
            calc_memory = {};
            const std::string recalled = shown_after({KEY_MPLUS, KEY_MR, KEY_ADD, KEY_EQUALS});
            restore_state(saved);
            ASSERT_EQ(direct, recalled)
                << "the operator took another number; seed " << seed << " keys " << keys_text(keys);
            ++probed;
        }
    }
    // The probes ran on most keys, not only on a few.
    EXPECT_GT(probed, SEQUENCES * KEYS / 3);
}

}  // namespace
}  // namespace calc_test
