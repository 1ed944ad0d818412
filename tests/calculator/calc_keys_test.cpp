// Key sequences and what the display shows after each token, with the memory indicator at the
// end. A number token is typed digit by digit; its display is the one after its last key.
#include <cstring>
#include <string>

#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "tests/calculator/calc_fixture.h"

namespace calc_test {
namespace {

struct KeyCase {
    const char* keys;
    const char* shows;  // the display after each token
    char indicator;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << '"' << c.keys << '"';
}

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : " ") + p;
    return s;
}

class KeysTest : public CalcTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysTest, DisplayAfterEachToken) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(joined(press(c.keys)), c.shows) << "keys: " << c.keys;
    EXPECT_EQ(indicator(), c.indicator) << "keys: " << c.keys;
    // Whatever was shown, no register holds a nibble above 9.
    for (const Decimal* r : {&calc_acc, &calc_operand, &calc_result, &calc_memory}) {
        for (uint8_t pair : r->digits) {
            EXPECT_LE(pair >> 4, 9) << c.keys;
            EXPECT_LE(pair & 0x0f, 9) << c.keys;
        }
    }
}

// clang-format off
const KeyCase ENGINE_CASES[] = {
    {"12.5 + 3 =",        "12.5 12.5 3 15.5", ' '},
    {"2 * 3 =",           "2 2 3 6", ' '},
    {"1 / 3 =",           "1 1 3 .3333333333333", ' '},
    {"2 / 3 =",           "2 2 3 .6666666666666", ' '},
    {"5 - 8 =",           "5 5 8 -3", ' '},
    {"5 + 3 + 2 =",       "5 5 3 8 2 10", ' '},
    {"5 + + 2 =",         "5 5 5 2 7", ' '},
    {"5 + * 2 =",         "5 5 5 2 7", ' '},
    {"5 + =",             "5 5 5", ' '},
    {"5 + 3 = =",         "5 5 3 8 8", ' '},
    {"5 + 3 = + 2 =",     "5 5 3 8 8 2 10", ' '},
    {"5 + 3 = 4 + 1 =",   "5 5 3 8 4 4 1 5", ' '},
    {"= 7 =",             "0 7 7", ' '},
    {"0 . 0 5 + 1 =",     "0 . .0 .05 .05 1 1.05", ' '},
    {"0 7",               "0 7", ' '},
    {"1234567890123 =",   "1234567890123 1234567890123", ' '},
    {"12345678901234",    "error", ' '},
    {"5 + 12345678901234 1 =", "5 5 error 1 6", ' '},
    {". 0 1234567890123 * 1 =", ". .0 .01234567890123 .01234567890123 1 .01234567890123", ' '},
    {"5 / 0 = + 5 =",     "5 5 0 error 0 5 5", ' '},
    {"5 / 0 + 3 =",       "5 5 0 error 3 3", ' '},
    {"9999999999999 * 10 =", "9999999999999 9999999999999 10 error", ' '},
    {"9999999999999 + 1 =",  "9999999999999 9999999999999 1 error", ' '},
    {"1000000000000 / 1 =",  "1000000000000 1000000000000 1 1000000000000", ' '},
    // The number typed after "EC" is dropped by the operator, which shows the result again.
    {"5 + 3 = EC 7 + 1 =", "5 5 3 8 0 7 8 1 9", ' '},
    {"5 + 3 EC 4 =",      "5 5 3 0 4 9", ' '},
    {"5 + 3 C 4 + 1 =",   "5 5 3 0 4 4 1 5", ' '},
    // "error" stands only until the next key: a key without action then shows 0.
    {"5 / 0 = IND",       "5 5 0 error 0", ' '},
    {"12345678901234 BAR", "error 0", ' '},
    // Start-up's own computation leaves "=" as the last key.
    {"0 * 0 = 3",         "0 0 0 0 3", ' '},
    // A product or quotient corrected into the calculator's reading.
    {"0.5 * 0.5 =",       ".5 .5 .5 .25", ' '},
    {"100 / 8 * 3 =",     "100 100 8 12.5 3 37.5", ' '},
    {"1 / 7 * 7 =",       "1 1 7 .1428571428571 7 .9999999999999", ' '},
    {"- 2 =",             "0 2 -2", ' '},
    // A character that no longer fits the 15 positions is not taken.
    {". 00000 1234567890123", ". .00000 .00000123456789", ' '},
    {". 00000000000000 0 5", ". .00000000000000 .00000000000000 .00000000000000", ' '},
};

const KeyCase MEMORY_CASES[] = {
    {"5 +/-",             "5 -5", ' '},
    {"5 +/- 3",           "5 -5 -5", ' '},
    {"5 + 3 +/- =",       "5 5 3 -3 2", ' '},
    {"5 +/- +/-",         "5 -5 5", ' '},
    {"12.5 +/- * 2 =",    "12.5 -12.5 -12.5 2 -25", ' '},
    {"200 + 5 % =",       "200 200 5 10 210", ' '},
    {"200 + 0.05 % =",    "200 200 .05 .1 200.1", ' '},
    {"0.5 * 2 %",         ".5 .5 2 .01", ' '},
    {"200 * 5 % +",       "200 200 5 10 2000", ' '},
    {"200 * 5 % =",       "200 200 5 10 2000", ' '},
    {"200 - 5 % =",       "200 200 5 10 190", ' '},
    {"5 %",               "5 0", ' '},
    {"5 % + 1 =",         "5 0 5 1 6", ' '},
    {"0.05 M+ MR",        ".05 .05 .05", 'm'},
    {"12.5 M+ + 1 =",     "12.5 12.5 12.5 1 13.5", 'm'},
    {"5 + 12.5 M+ =",     "5 5 12.5 12.5 17.5", 'm'},
    {"5 + 3 M+ =",        "5 5 3 3 8", 'm'},
    {"5 M+ MC MR",        "5 5 5 0", ' '},
    {"7 M+ 7 - MR =",     "7 7 7 7 7 0", 'm'},
    {"5 M+ 2 * MR +",     "5 5 2 2 5 10", 'm'},
    {"5 + MR 3 =",        "5 5 0 3 3", ' '},
    {"5 M+ 5 M-",         "5 5 5 5", 'm'},
    {"5 M+ C EC MR",      "5 5 0 0 5", 'm'},
    {"4 M- M- MR",        "4 4 4 -8", 'm'},
    {"2 M+ 3 M+ MR * 2 =", "2 2 3 3 5 5 2 10", 'm'},
    // After "M+" a digit starts over.
    {"5 M+ 3 + 1 =",      "5 5 3 3 1 4", 'm'},
    // Sequences where a stale point position, sign or operand would change the number shown
    // or merge digits into a register that was never cleared.
    {"5 M+ C . 0 MR + 1 =",       "5 5 0 . .0 5 5 1 6", 'm'},
    {"5 M+ C . 0 MR +/- + 1 =",   "5 5 0 . .0 5 -5 -5 1 -4", 'm'},
    {"3 M- MR +/- + 1 =",         "3 3 -3 3 3 1 4", 'm'},
    {"5 M+ C MR M+ + 1 =",        "5 5 0 5 5 5 1 6", 'm'},
    {"5 M+ 2 + 1 = MR M+ + 1 =",  "5 5 2 2 1 3 5 5 5 1 6", 'm'},
    {"6 + 9 = MR +/- 6 + 1 =",    "6 6 9 15 0 0 6 6 1 7", ' '},
    {"213 % + 8 =",               "213 0 213 8 221", ' '},
    {"EC M+ 5 + 1 =",             "0 0 5 5 1 6", 'm'},
    {"9 M+ MR MC + 1 =",          "9 9 9 9 9 1 10", ' '},
    {"5 + 3 = +/- +/- + 1 =",     "5 5 3 8 -8 8 8 1 9", ' '},
    {"5 / 0 = M+ MR",             "5 5 0 error 0 0", 'm'},
    // Keys after a sign change, a percentage or "M+" on a second operand: the number shown.
    {"5 + 3 +/- M+ MR =",         "5 5 3 -3 -3 -3 2", 'm'},
    {"200 + 5 % 3 =",             "200 200 5 10 3 203", ' '},
    {"200 + 5 % +/- =",           "200 200 5 10 -10 190", ' '},
    {"200 + 5 % M+ = MR",         "200 200 5 10 10 210 10", 'm'},
    {"200 + 5 % MC",              "200 200 5 10 10", ' '},
    {"5 + 3 M+ +/- =",            "5 5 3 3 -3 2", 'm'},
    {"5 + 3 M+ M+ MR",            "5 5 3 3 3 6", 'm'},
    {"5 + 3 EC M+ MR",            "5 5 3 0 0 0", 'm'},
    {"5 + 3 = EC 7 M+ + 1 =",     "5 5 3 8 0 7 7 7 1 8", 'm'},
    {"5 - 5 = +/- 3 + 1 =",       "5 5 5 0 0 3 3 1 4", ' '},
    {"5 +/- = 3",                 "5 -5 -5 3", ' '},
    // A memory too large to show shows "error"; the recalled value is still taken.
    {"9999999999999 M+ M+ MR / 2 =",
     "9999999999999 9999999999999 9999999999999 error 0 2 9999999999999", 'm'},
    // Long mixed sequences.
    {"12 * 3 = M+ 100 / 8 = M- MR * 2 + 0.5 % =",
     "12 12 3 36 36 100 100 8 12.5 12.5 23.5 23.5 2 47 .5 .235 47.235", 'm'},
    {"1 . 5 * 4 - 1 = +/- M+ C 7 + MR = EC 3 = MC",
     "1 1. 1.5 1.5 4 6 1 5 -5 -5 0 7 7 -5 2 0 3 3 3", ' '},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Engine, KeysTest, ::testing::ValuesIn(ENGINE_CASES));
INSTANTIATE_TEST_SUITE_P(MemoryPercentSign, KeysTest, ::testing::ValuesIn(MEMORY_CASES));

using ResetTest = CalcTest;

// Closing the window resets the calculator, memory and indicator included.
TEST_F(ResetTest, ResetClearsMemoryAndIndicator) {
    press("5 M+ 2 +");
    calc_reset();
    EXPECT_EQ(display(), "0");
    EXPECT_EQ(indicator(), ' ');
    EXPECT_EQ(joined(press("MR + 1 =")), "0 0 1 1");
}

// The accessory entry's close: memory and indicator go, without drawing.
TEST_F(ResetTest, MemoryClearForTheShell) {
    press("5 M+");
    calc_memory_clear_indicator();
    EXPECT_EQ(indicator(), ' ');
    EXPECT_EQ(joined(press("MR")), "0");
}

// Start-up ran 0 * 0 = before any window existed; the reset keeps equals_last.
TEST_F(ResetTest, StartUpLeavesEqualsLast) {
    EXPECT_EQ(equals_last, 1);
    EXPECT_EQ(calc_state, CALC_DIGITS);
    EXPECT_EQ(prev_key, 3);
}

}  // namespace
}  // namespace calc_test

namespace calc_test {
namespace {

// M+ and M- on a memory near the largest number: the sum that overflows shows "error" as any
// other overflow does, and the memory and its indicator stay as they were before the key.
struct MemoryOverflowCase {
    const char* key;
    uint8_t shown_sign;  // of the number shown, the same size as the memory
};

class MemoryOverflow : public CalcTest, public ::testing::WithParamInterface<MemoryOverflowCase> {};

TEST_P(MemoryOverflow, ShowsErrorAndKeepsTheMemory) {
    const Decimal near_largest = {0x7f, {0, 0, 0, 0, 0, 0, 0, 0, 0x90}};  // 0.9 x 10^63
    press("5 M+");
    calc_memory = near_largest;
    calc_register(0) = near_largest;
    calc_register(0).sign_exp |= GetParam().shown_sign;
    calc_state = CALC_RESULT;
    shown_slot = 0;
    press(GetParam().key);
    EXPECT_EQ(display(), "error");
    EXPECT_EQ(indicator(), 'm');
    EXPECT_EQ(std::memcmp(&calc_memory, &near_largest, sizeof near_largest), 0);
    EXPECT_EQ(joined(press("2 + 3 =")), "2 2 3 5");  // the key after it starts afresh
}

INSTANTIATE_TEST_SUITE_P(BothWays, MemoryOverflow,
                         ::testing::Values(MemoryOverflowCase{"M+", 0},
                                           MemoryOverflowCase{"M-", DEC_SIGN}));

}  // namespace
}  // namespace calc_test
