// The keyboard map: a typed character becomes a keypad key. "E" and "M" are prefixes kept in
// prev_key for exactly one more character: "m" then "+" is "M+", "e" then "c" is "EC".
#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "accessory/platform/segment.h"

ACC_DATA constinit int16_t prev_key = KEY_C;

int16_t calc_key_from_char(int16_t character) {
    const int ch = character & 0xff;
    if (ch >= '1' && ch <= '9') {
        const int d = ch - '0';
        return static_cast<int16_t>(16 - 8 * ((d - 1) / 3) + d);
    }
    switch (ch) {
        case '0':
            return KEY_0;
        case '.':
            return KEY_POINT;
        case '*':
            return KEY_MUL;
        case '/':
            return KEY_DIV;
        case '+':
            return prev_key == PREFIX_M ? KEY_MPLUS : KEY_ADD;
        case '-':
            return prev_key == PREFIX_M ? KEY_MMINUS : KEY_SUB;
        case '%':
            return KEY_PERCENT;
        case '=':
            return KEY_EQUALS;
        case '\\':
            return KEY_SIGN;
        case 'C':
        case 'c':
            return prev_key == PREFIX_E ? KEY_EC : prev_key == PREFIX_M ? KEY_MC : KEY_C;
        case 'R':
        case 'r':
            return prev_key == PREFIX_M ? KEY_MR : 0;
        case 'E':
        case 'e':
            return PREFIX_E;
        case 'M':
        case 'm':
            return PREFIX_M;
        default:
            return 0;
    }
}

int16_t calc_key(int16_t character) {
    const int16_t k = calc_key_from_char(character);
    prev_key = k;
    return k == PREFIX_E || k == PREFIX_M ? 0 : k;
}
