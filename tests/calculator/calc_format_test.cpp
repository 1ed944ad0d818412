// Register to display text, the minus sign in front of an entry, and how the display text is
// built from the entry.
#include <string>

#include "accessory/calculator/calc_state.h"
#include "tests/calculator/calc_fixture.h"

namespace calc_test {
namespace {

// A register from its exponent byte and its leading digits (d1 first).
Decimal reg(uint8_t sign_exp, const std::string& digits) {
    Decimal d{sign_exp, {}};
    for (std::size_t i = 0; i < digits.size() && i < 18; ++i) {
        const int v = digits[i] - '0';
        uint8_t& pair = d.digits[8 - i / 2];
        pair |= static_cast<uint8_t>(i % 2 == 0 ? v << 4 : v);
    }
    return d;
}

struct FormatCase {
    uint8_t sign_exp;
    const char* digits;
    int16_t correction;
    const char* text;
};

// clang-format off
const FormatCase FORMAT_CASES[] = {
    {0x40, "15", 0, "1.5"},
    {0x3e, "5", 0, ".05"},
    {0x4c, "1", 0, "1000000000000"},           // 10^12: zeros before the point stay
    {0xc0, "3", 0, "-3"},
    {0x3f, "333333333333333333", 0, ".3333333333333"},  // cut, not rounded
    {0x3f, "666666666666666667", 0, ".6666666666666"},
    {0x32, "1", 0, ".00000000000001"},         // 1E-14: 15 characters
    {0x31, "1", 0, "0"},                       // 1E-15: no digit left
    {0xb1, "1", 0, "0"},
    {0xbe, "123456790123456790", 0, "-.0123456790123"},  // -1/81
    {0x00, "5", 0, "0"},                       // exponent 0 is zero
    {0x80, "", 0, "0"},
    {0x3f, "", 0, "0"},                        // a zero as the engine keeps it
    {0x42, "12", 0, "120"},
    {0x40, "105", 0, "1.05"},
    {0x4c, "9999999999999", 0, "9999999999999"},
    {0xcc, "9999999999999", 0, "-9999999999999"},
    {0x41, "1234567890123456", 0, "12.34567890123"},
    {0x3f, "25", 1, "2.5"},                    // a product corrected by +1
    {0x41, "125", -1, "1.25"},                 // a quotient corrected by -1
    // More than 13 digits before the point: only a recalled memory brings one.
    {0x4d, "19999999999998", 0, "error"},
    {0x7f, "999999999999999999", 0, "error"},
};
// clang-format on

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class FormatTest : public CalcTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, RegisterToText) {
    const FormatCase& c = GetParam();
    entry_len = 9;
    format_result(reg(c.sign_exp, c.digits), c.correction);
    EXPECT_EQ(entry(), c.text) << "sign_exp " << int(c.sign_exp) << " digits " << c.digits;
    EXPECT_EQ(entry_len, 0);
    // Blanks after the text, and the terminator of position 14 unless a character holds it.
    const std::string text = c.text;
    for (std::size_t i = text.size(); i < 14; ++i) {
        EXPECT_EQ(entry_text[i], i == 5 && text == "error" ? 0 : ' ') << i;
    }
    if (text.size() < 15) {
        EXPECT_EQ(entry_text[14], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Format, FormatTest, ::testing::ValuesIn(FORMAT_CASES));

using EntryTest = CalcTest;

TEST_F(EntryTest, MinusOnFourteenCharacters) {
    press("1234567890.123");
    ASSERT_EQ(entry(), "1234567890.123");
    prepend_minus();
    EXPECT_EQ(std::string(entry_text.data(), 15), "-1234567890.123");
    remove_minus();
    EXPECT_EQ(std::string(entry_text.data(), 15), "1234567890.123 ");
}

TEST_F(EntryTest, MinusDropsTheFifteenthCharacter) {
    press(". 0000000000000 1");
    ASSERT_EQ(entry(), ".00000000000001");
    prepend_minus();
    EXPECT_EQ(std::string(entry_text.data(), 15), "-.0000000000000");
}

// The display is the entry's characters moved to the right end, terminators included.
TEST_F(EntryTest, DisplayTextIsRightAligned) {
    EXPECT_EQ(std::string(display_text, 16), std::string(13, ' ') + "0" + std::string(2, '\0'));
    press("12.5");
    EXPECT_EQ(std::string(display_text, 16), std::string(10, ' ') + "12.5" + std::string(2, '\0'));
    press("+ 1234567890123");
    EXPECT_EQ(std::string(display_text, 16), " 1234567890123" + std::string(2, '\0'));
}

TEST_F(EntryTest, ErrorIsRightAlignedLikeANumber) {
    press("5 / 0 =");
    EXPECT_EQ(std::string(display_text, 16), std::string(8, ' ') + "error" + std::string(3, '\0'));
    // The entry no longer holds it: the next key rebuilds the display from "0".
    EXPECT_EQ(entry(), "0");
}

TEST_F(EntryTest, FifteenCharactersFillTheDisplay) {
    press(". 0000000000000 1");
    EXPECT_EQ(std::string(display_text, 16), ".00000000000001" + std::string(1, '\0'));
}

}  // namespace
}  // namespace calc_test
