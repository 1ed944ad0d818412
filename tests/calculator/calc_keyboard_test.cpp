// The keyboard map: characters, with the prefix the event loop kept from the character before.
#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "tests/calculator/calc_fixture.h"

namespace calc_test {
namespace {

struct MapCase {
    int16_t character;
    int16_t plain, after_e, after_m;  // with prev_key none, PREFIX_E, PREFIX_M
};

// clang-format off
const MapCase MAP_CASES[] = {
    {'0', 22, 22, 22}, {'1', 17, 17, 17}, {'2', 18, 18, 18}, {'3', 19, 19, 19},
    {'4', 12, 12, 12}, {'5', 13, 13, 13}, {'6', 14, 14, 14}, {'7', 7, 7, 7},
    {'8', 8, 8, 8},    {'9', 9, 9, 9},    {'.', 23, 23, 23}, {'*', 5, 5, 5},
    {'/', 10, 10, 10}, {'+', 15, 15, 16}, {'-', 20, 20, 21}, {'%', 24, 24, 24},
    {'=', 27, 27, 27}, {'\\', 4, 4, 4},
    {'C', 3, 2, 6},    {'c', 3, 2, 6},    {'R', 0, 0, 11},   {'r', 0, 0, 11},
    {'E', 30, 30, 30}, {'e', 30, 30, 30}, {'M', 31, 31, 31}, {'m', 31, 31, 31},
    {13, 0, 0, 0},     {8, 0, 0, 0},      {0, 0, 0, 0},      {'x', 0, 0, 0},
    {'X', 0, 0, 0},    {' ', 0, 0, 0},    {255, 0, 0, 0},
    // Only the low byte of a key code is a character: 0x1C0D is Enter.
    {0x1c0d, 0, 0, 0}, {0x0d2b, 15, 15, 16},
};
// clang-format on

void PrintTo(const MapCase& c, std::ostream* os) {
    *os << "character " << c.character;
}

class KeyboardTest : public CalcTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(KeyboardTest, CharacterToKey) {
    const MapCase& c = GetParam();
    for (auto [prefix, expected] :
         {std::pair{int16_t{3}, c.plain}, std::pair{PREFIX_E, c.after_e},
          std::pair{PREFIX_M, c.after_m}, std::pair{int16_t{0}, c.plain}}) {
        prev_key = prefix;
        EXPECT_EQ(calc_key_from_char(c.character), expected)
            << "character " << c.character << " after " << prefix;
    }
}

INSTANTIATE_TEST_SUITE_P(Map, KeyboardTest, ::testing::ValuesIn(MAP_CASES));

// Every typed character is remembered, so a prefix reaches only the very next character; a
// prefix itself, or a character without a key, leaves nothing to press.
TEST_F(CalcTest, PrefixLastsOneCharacter) {
    const auto typed = [](const char* chars) {
        int16_t last = 0;
        for (const char* p = chars; *p; ++p) last = calc_key(*p);
        return last;
    };
    EXPECT_EQ(typed("m+"), KEY_MPLUS);
    EXPECT_EQ(typed("mmr"), KEY_MR);
    EXPECT_EQ(typed("exc"), KEY_C);
    EXPECT_EQ(typed("emc"), KEY_MC);
    EXPECT_EQ(typed("mec"), KEY_EC);
    EXPECT_EQ(typed("m5+"), KEY_ADD);
    EXPECT_EQ(typed("5m"), 0);
    EXPECT_EQ(prev_key, PREFIX_M);
    EXPECT_EQ(typed("e"), 0);
    EXPECT_EQ(prev_key, PREFIX_E);
    EXPECT_EQ(typed("q"), 0);
    EXPECT_EQ(prev_key, 0);
}

}  // namespace
}  // namespace calc_test
