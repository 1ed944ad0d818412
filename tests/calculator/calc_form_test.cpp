// The Calculator's form after start-up: its links, keys, boxed texts and the colour set the
// screen's planes choose.
#include <array>
#include <string>

#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "accessory/forms/desk.h"
#include "accessory/platform/segment.h"
#include "tests/calculator/calc_fixture.h"

namespace calc_test {
namespace {

// Reads the form's packed words directly and compares them with the layout and colours expected. A
// box object keeps its colour in the low 16 bits of spec, its thickness in the next byte and its
// character in the top byte, while a boxed text keeps a far address there, which info_of follows
// to a TextInfo. The plain tests use the fixture's default planes; ColourTest builds the fixture
// again for each row of planes and checks the same objects against that row.
uint16_t colour_of(const FormObject& o) {
    return static_cast<uint16_t>(o.spec & 0xffff);
}
uint8_t char_of(const FormObject& o) {
    return static_cast<uint8_t>(o.spec >> 24);
}

// Call this only for an object whose spec is an address, such as 1, 2, 4, 6, 11, 16 or 21. The
// spec of a box character would be followed as if its colour and character were an address.
const TextInfo& info_of(int16_t object) {
    return *static_cast<const TextInfo*>(near_of(far_of_spec(calc_form[object].spec), 28));
}

std::string text_of(FarAddr a) {
    return static_cast<const char*>(near_of(a, 1));
}

using FormTest = CalcTest;

TEST_F(FormTest, OneLevelOfChildrenInIndexOrder) {
    EXPECT_TRUE(far_equal(calc_tree, far_of(calc_form)));
    EXPECT_EQ(calc_form[0].next, -1);
    EXPECT_EQ(calc_form[0].head, 1);
    EXPECT_EQ(calc_form[0].tail, 27);
    for (int16_t k = 1; k < CALC_OBJECTS; ++k) {
        // Siblings chain by index and the last one points back to its parent: 26 leads to 27, and
        // 27 leads to 0.
        EXPECT_EQ(calc_form[k].next, k == 27 ? 0 : k + 1) << k;
        EXPECT_EQ(calc_form[k].head, -1) << k;
        EXPECT_EQ(calc_form[k].flags & OF_LAST, k == 27 ? OF_LAST : 0) << k;
    }
    EXPECT_EQ(calc_form[0].state, OS_SHADOWED);
}

// Every keypad key is selectable; the root, the display, the indicator and the bar are not.
TEST_F(FormTest, KeysAreSelectable) {
    for (int16_t k = 0; k < CALC_OBJECTS; ++k) {
        const bool key = (k >= 2 && k <= 24) || k == 27;
        EXPECT_EQ((calc_form[k].flags & OF_SELECTABLE) != 0, key) << k;
    }
}

TEST_F(FormTest, BoxedTextsTakeTheirTexts) {
    const std::array<int16_t, 7> objects = {1, 2, 4, 6, 11, 16, 21};
    const std::array<const char*, 7> texts = {"0", "EC", "+\\-", "MC", "MR", "M+", "M-"};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const TextInfo& info = info_of(objects[i]);
        std::string text = text_of(info.text);
        // The display's number has blanks in front, so they go before the comparison; key texts
        // are compared whole.
        if (i == 0) text.erase(0, text.find_first_not_of(' '));
        EXPECT_EQ(text, texts[i]);
        EXPECT_TRUE(far_equal(info.template_text, {0xffff, 0xffff}));
        EXPECT_TRUE(far_equal(info.valid, {0xffff, 0xffff}));
        EXPECT_EQ(info.font, 3);
        EXPECT_EQ(info.justify, i == 0 ? 1 : 2);
        EXPECT_EQ(info.thickness, i == 0 ? 0 : -1);
        EXPECT_EQ(info.text_length, i == 0 ? 13 : 0);
    }
    // The display shows display_text itself, changed in place.
    EXPECT_EQ(near_of(info_of(1).text, 16), static_cast<void*>(display_text));
}

TEST_F(FormTest, BoxCharactersShowTheirKeys) {
    // Indexed by object number: chars[3] is 'C' and chars[27] is '='. Adding or dropping a blank
    // shifts the keys after it.
    const std::string chars = "   C * 789/ 456+ 123- 0.%  =";
    for (int16_t k = 3; k < CALC_OBJECTS; ++k) {
        if (calc_form[k].type != OBJ_BOXCHAR || k == CALC_INDICATOR) continue;
        EXPECT_EQ(char_of(calc_form[k]), static_cast<uint8_t>(chars[k])) << k;
        // Narrowing to int8_t drops the character and keeps the sign: 0x43FF1105 gives 0xFF, which
        // is -1.
        EXPECT_EQ(static_cast<int8_t>(calc_form[k].spec >> 16), -1) << k;
    }
    EXPECT_EQ(char_of(calc_form[CALC_INDICATOR]), ' ');
    EXPECT_EQ(static_cast<int8_t>(calc_form[0].spec >> 16), -3);
}

struct ColourCase {
    int16_t planes;
    uint16_t root, strip, digit, key;
    uint8_t bar_char;
};

class ColourTest : public CalcTest, public ::testing::WithParamInterface<ColourCase> {
  protected:
    // The planes must reach the fixture's constructor, because the form is already coloured when
    // the test body starts.
    ColourTest() : CalcTest(GetParam().planes) {}
};

TEST_P(ColourTest, SetChosenByPlanes) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(colour_planes, c.planes);
    EXPECT_EQ(colour_of(calc_form[0]), c.root);
    EXPECT_EQ(info_of(1).colour, c.strip);
    for (int16_t k : {7, 8, 9, 12, 13, 14, 17, 18, 19, 22})
        EXPECT_EQ(colour_of(calc_form[k]), c.digit) << k;
    for (int16_t k : {3, 5, 10, 15, 20, 23, 24, 27}) EXPECT_EQ(colour_of(calc_form[k]), c.key) << k;
    for (int16_t k : {2, 4, 6, 11, 16, 21}) EXPECT_EQ(info_of(k).colour, c.key) << k;
    EXPECT_EQ(colour_of(calc_form[CALC_INDICATOR]), c.strip);
    EXPECT_EQ(colour_of(calc_form[CALC_BAR]), c.strip);
    EXPECT_EQ(char_of(calc_form[CALC_BAR]), c.bar_char);
    // Both words have thickness 0; with one plane the full one is 0x6d001106, an 'm' in the strip
    // colour.
    EXPECT_EQ(indicator_empty, 0x20000000u | c.strip);
    EXPECT_EQ(indicator_full, 0x6d000000u | c.strip);
    // The thickness stays: the "C" key as stored is 0x43FF1105.
    EXPECT_EQ(calc_form[3].spec, 0x43ff0000u | c.key);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Planes, ColourTest, ::testing::Values(
    ColourCase{1, 0x1264, 0x1106, 0x1100, 0x1105, 0x00},
    ColourCase{2, 0x1272, 0x1170, 0x1170, 0x1173, 0x20},
    ColourCase{4, 0x1274, 0x1176, 0x1170, 0x1175, 0x20}));
// clang-format on

}  // namespace
}  // namespace calc_test
