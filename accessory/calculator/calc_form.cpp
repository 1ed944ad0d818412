// The Calculator's form as embedded in resource form (positions in character cells, with extra
// pixels in the high byte; text objects holding the index of their TextInfo), its texts, and
// the start-up fix-up that turns it into a tree in pixels coloured for the screen.
#include <array>

#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "accessory/forms/desk.h"
#include "accessory/platform/segment.h"

namespace {

// A packed box value: character in bits 24-31, border thickness in 16-23, colour word below.
constexpr uint32_t box(char ch, int thickness, uint16_t colour) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(ch)) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(thickness)) << 16) | colour;
}

// Sizes in resource form: whole cells in the low byte, extra pixels in the high byte.
constexpr int16_t KEY_H = 0x0301;  // one cell and 3 pixels
constexpr int16_t BAR_W = 0x0300;  // 3 pixels
constexpr uint16_t SEL = OF_SELECTABLE;

constexpr uint16_t ROOT_COLOUR = 0x1264;
constexpr uint16_t STRIP_COLOUR = 0x1106;  // display, indicator and bar
constexpr uint16_t DIGIT_COLOUR = 0x1100;
constexpr uint16_t KEY_COLOUR = 0x1105;

constexpr uint32_t digit(char ch) {
    return box(ch, -1, DIGIT_COLOUR);
}
constexpr uint32_t key(char ch) {
    return box(ch, -1, KEY_COLOUR);
}

constexpr FarAddr FAR_NONE = {0xffff, 0xffff};
constexpr TextInfo key_info(uint16_t text) {
    return {{text, 0}, FAR_NONE, FAR_NONE, 3, 6, 2, KEY_COLOUR, 0, -1, 0, 0};
}

// The colour words of one colour set; 2 planes take the first, 3 or more the second.
struct CalcColours {
    uint16_t root, strip, digit, key;
};
constexpr std::array<CalcColours, 2> CALC_COLOUR_SETS = {{
    {0x1272, 0x1170, 0x1170, 0x1173},
    {0x1274, 0x1176, 0x1170, 0x1175},
}};

constexpr std::array<int16_t, 10> DIGIT_KEYS = {7, 8, 9, 12, 13, 14, 17, 18, 19, 22};
constexpr std::array<int16_t, 8> CHAR_KEYS = {3, 5, 10, 15, 20, 23, 24, 27};

}  // namespace

// clang-format off
ACC_DATA constinit FormObject calc_form[CALC_OBJECTS] = {
    // next head tail type flags state spec x y width height
    {-1,  1, 27, OBJ_BOX,     0,   OS_SHADOWED, box(0, -3, ROOT_COLOUR), 0, 0, 19, 13},
    { 2, -1, -1, OBJ_BOXTEXT, 0,   0, 0,           3,  1, 15, 1},
    { 3, -1, -1, OBJ_BOXTEXT, SEL, 0, 1,           2,  3, 3, KEY_H},
    { 4, -1, -1, OBJ_BOXCHAR, SEL, 0, key('C'),    6,  3, 2, KEY_H},
    { 5, -1, -1, OBJ_BOXTEXT, SEL, 0, 2,           9,  3, 5, KEY_H},
    { 6, -1, -1, OBJ_BOXCHAR, SEL, 0, key('*'),    15, 3, 2, KEY_H},
    { 7, -1, -1, OBJ_BOXTEXT, SEL, 0, 3,           2,  5, 3, KEY_H},
    { 8, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('7'),  6,  5, 2, KEY_H},
    { 9, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('8'),  9,  5, 2, KEY_H},
    {10, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('9'),  12, 5, 2, KEY_H},
    {11, -1, -1, OBJ_BOXCHAR, SEL, 0, key('/'),    15, 5, 2, KEY_H},
    {12, -1, -1, OBJ_BOXTEXT, SEL, 0, 4,           2,  7, 3, KEY_H},
    {13, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('4'),  6,  7, 2, KEY_H},
    {14, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('5'),  9,  7, 2, KEY_H},
    {15, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('6'),  12, 7, 2, KEY_H},
    {16, -1, -1, OBJ_BOXCHAR, SEL, 0, key('+'),    15, 7, 2, KEY_H},
    {17, -1, -1, OBJ_BOXTEXT, SEL, 0, 5,           2,  9, 3, KEY_H},
    {18, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('1'),  6,  9, 2, KEY_H},
    {19, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('2'),  9,  9, 2, KEY_H},
    {20, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('3'),  12, 9, 2, KEY_H},
    {21, -1, -1, OBJ_BOXCHAR, SEL, 0, key('-'),    15, 9, 2, KEY_H},
    {22, -1, -1, OBJ_BOXTEXT, SEL, 0, 6,           2,  11, 3, KEY_H},
    {23, -1, -1, OBJ_BOXCHAR, SEL, 0, digit('0'),  6,  11, 2, KEY_H},
    {24, -1, -1, OBJ_BOXCHAR, SEL, 0, key('.'),    9,  11, 2, KEY_H},
    {25, -1, -1, OBJ_BOXCHAR, SEL, 0, key('%'),    12, 11, 2, KEY_H},
    {26, -1, -1, OBJ_BOXCHAR, 0,   0, box(' ', 0, STRIP_COLOUR), 1, 1, 2, 1},
    {27, -1, -1, OBJ_BOX,     0,   0, box(0, 0, STRIP_COLOUR),   18, 1, BAR_W, 1},
    { 0, -1, -1, OBJ_BOXCHAR, SEL | OF_LAST, 0, key('='), 15, 11, 2, KEY_H},
};

ACC_DATA constinit TextInfo calc_infos[7] = {
    {{0, 0}, {0xffff, 0xffff}, {0xffff, 0xffff}, 3, 6, 1, STRIP_COLOUR, 0, 0, 13, 13},
    key_info(1), key_info(2), key_info(3), key_info(4), key_info(5), key_info(6),
};
// clang-format on

// Text 0 is the display's text, changed in place: 15 characters and a terminator.
ACC_DATA constinit char display_text[16] = "              0";
ACC_DATA constinit char calc_text_ec[] = "EC";
ACC_DATA constinit char calc_text_sign[] = "+\\-";
ACC_DATA constinit char calc_text_mc[] = "MC";
ACC_DATA constinit char calc_text_mr[] = "MR";
ACC_DATA constinit char calc_text_mplus[] = "M+";
ACC_DATA constinit char calc_text_mminus[] = "M-";
ACC_DATA constinit char* calc_text_table[7] = {
    display_text, calc_text_ec,    calc_text_sign,   calc_text_mc,
    calc_text_mr, calc_text_mplus, calc_text_mminus,
};

ACC_DATA constinit uint32_t indicator_empty = 0;
ACC_DATA constinit uint32_t indicator_full = 0;

static void calc_set_colour(uint32_t& packed, uint16_t colour) {
    packed = (packed & 0xffff0000u) | colour;
}

static void calc_apply_colours(const CalcColours& set) {
    calc_set_colour(calc_form[0].spec, set.root);
    calc_infos[0].colour = set.strip;
    for (int16_t k : DIGIT_KEYS) calc_set_colour(calc_form[k].spec, set.digit);
    for (int16_t k : CHAR_KEYS) calc_set_colour(calc_form[k].spec, set.key);
    for (int i = 1; i < 7; ++i) calc_infos[i].colour = set.key;
    calc_set_colour(calc_form[CALC_INDICATOR].spec, set.strip);
    // The bar is a plain box: it shows a blank once it is coloured.
    calc_form[CALC_BAR].spec = box(' ', 0, set.strip);
    calc_set_colour(indicator_empty, set.strip);
    calc_set_colour(indicator_full, set.strip);
}

FarAddr calc_init_form() {
    indicator_empty = box(' ', 0, STRIP_COLOUR);
    indicator_full = box('m', 0, STRIP_COLOUR);
    const FarAddr root = form_fix_up(calc_form, CALC_OBJECTS, calc_infos, calc_text_table);
    if (colour_planes == 2) {
        calc_apply_colours(CALC_COLOUR_SETS[0]);
    } else if (colour_planes >= 3) {
        calc_apply_colours(CALC_COLOUR_SETS[1]);
    }
    return root;
}
