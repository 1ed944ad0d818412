// The engine: one key at a time, a pocket calculator without precedence. Numbers are typed
// digit by digit into calc_acc (first operand) or calc_operand (second operand) and get their
// exponent byte when they are complete; operations run through the decimal library into
// calc_result. The rule every key keeps: the number on the display is the number the next key
// works on, and no register holds a nibble above 9.
#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "accessory/platform/segment.h"

ACC_DATA constinit Decimal calc_acc = {};
ACC_DATA constinit Decimal calc_operand = {};
ACC_DATA constinit Decimal calc_result = {};
ACC_DATA constinit Decimal calc_memory = {};

ACC_DATA constinit int16_t calc_state = CALC_DIGITS;
ACC_DATA constinit int16_t pending_op = 0;
ACC_DATA constinit uint8_t second_operand = 0;
ACC_DATA constinit std::array<uint8_t, 2> point_pos = {POINT_NONE, POINT_NONE};
ACC_DATA constinit std::array<uint8_t, 2> entry_sign = {0, 0};
ACC_DATA constinit uint8_t digit_count = 0;
ACC_DATA constinit int16_t exp_base = DEC_BIAS;
ACC_DATA constinit uint8_t nibble_pos = NIBBLE_FIRST;
ACC_DATA constinit uint8_t point_typed = 0;
ACC_DATA constinit int16_t nonzero_typed = 0;
ACC_DATA constinit int16_t equals_last = 0;
ACC_DATA constinit uint8_t shown_slot = 0;

Decimal& calc_register(int w) {
    return w ? calc_operand : calc_acc;
}

bool calc_is_zero(const Decimal& d) {
    if ((d.sign_exp & DEC_EXPONENT) == 0) return true;
    for (uint8_t b : d.digits) {
        if (b != 0) return false;
    }
    return true;
}

static bool calc_is_arithmetic(int16_t op) {
    return op == KEY_MUL || op == KEY_DIV || op == KEY_ADD || op == KEY_SUB;
}

int calc_taking_slot() {
    return calc_is_arithmetic(pending_op) ? 1 : 0;
}

void clear_operand(int w) {
    reset_entry();
    nibble_pos = NIBBLE_FIRST;
    exp_base = DEC_BIAS;
    point_typed = 0;
    digit_count = 0;
    nonzero_typed = 0;
    point_pos[w] = POINT_NONE;
    entry_sign[w] = 0;
    calc_register(w) = {};
}

void clear_all() {
    clear_operand(0);
    clear_operand(1);
    pending_op = 0;
    second_operand = 0;
    shown_slot = 0;
}

void show_error() {
    reset_entry();
    const char text[] = "error";
    for (int i = 0; i < 6; ++i) entry_text[i] = text[i];
    nibble_pos = NIBBLE_FIRST;
    point_typed = 0;
}

// Example: the keys 0, point, 0, 5 put the point at position 0 (point_pos 255) and one zero
// after it (exp_base 63): (255 + 63) mod 256 = 62, that is 5 x 10^-2.
void calc_complete(int w) {
    if (point_pos[w] == POINT_NONE) point_pos[w] = static_cast<uint8_t>(digit_count - 1);
    calc_register(w).sign_exp =
        static_cast<uint8_t>(((point_pos[w] + exp_base) & 0xff) | entry_sign[w]);
}

void calc_adopt(int w, const Decimal& value) {
    const Decimal copy = value;
    calc_register(w) = copy;
    point_pos[w] = static_cast<uint8_t>((copy.sign_exp & DEC_EXPONENT) - DEC_BIAS);
    entry_sign[w] = copy.sign_exp & DEC_SIGN;
    exp_base = DEC_BIAS;
}

// The number being typed goes into calc_operand when a second operand is expected.
static void calc_pack_digit(int d) {
    Decimal& r = calc_register(second_operand);
    if (nibble_pos >= 2) {
        uint8_t& pair = r.digits[nibble_pos / 2 - 1];
        pair |= static_cast<uint8_t>((nibble_pos % 2 == 1) ? d << 4 : d);
    }
    --nibble_pos;
}

static void calc_finish_operand() {
    if (calc_state == CALC_PERCENT) {
        // The percentage stays whole.
        if (point_pos[1] == POINT_NONE) point_pos[1] = static_cast<uint8_t>(digit_count - 1);
        calc_operand.sign_exp = calc_result.sign_exp;
    } else {
        calc_complete(1);
    }
    digit_count = 0;
    exp_base = DEC_BIAS;
}

// A result the registers cannot hold: the corrected exponent passes 127, or the library gave
// zero for two non-zero operands whose result is far too large (its overflow).
bool calc_overflowed(int16_t op, int c) {
    if (calc_is_zero(calc_acc) || calc_is_zero(calc_operand)) return false;
    const int e = calc_result.sign_exp & DEC_EXPONENT;
    if (e != 0) return e + c > DEC_EXPONENT;
    const int ea = calc_acc.sign_exp & DEC_EXPONENT;
    const int eb = calc_operand.sign_exp & DEC_EXPONENT;
    const uint8_t flip = op == KEY_SUB ? DEC_SIGN : 0;
    switch (op) {
        case KEY_MUL:
            return ea + eb - DEC_BIAS > DEC_BIAS;
        case KEY_DIV:
            return ea - eb + DEC_BIAS > DEC_BIAS;
        default:  // a sum of like signs never cancels
            return ((calc_acc.sign_exp ^ calc_operand.sign_exp ^ flip) & DEC_SIGN) == 0;
    }
}

// The pending operation; its result is shown and becomes calc_acc. The library reads a
// product one power of ten too small and a quotient one too large for the calculator's
// reading: c corrects that, in the text and in calc_acc.
static void calc_compute() {
    point_pos[1] = POINT_NONE;
    exp_base = DEC_BIAS;
    nonzero_typed = 0;
    point_typed = 0;
    entry_sign = {0, 0};
    const int c = pending_op == KEY_MUL ? 1 : pending_op == KEY_DIV ? -1 : 0;
    bool failed = false;
    if (pending_op == KEY_DIV && calc_is_zero(calc_operand)) {
        failed = true;
    } else if (calc_is_arithmetic(pending_op)) {
        calc_result = {};
        switch (pending_op) {
            case KEY_ADD:
                dec_add(&calc_result, &calc_operand, &calc_acc);
                break;
            case KEY_SUB:
                dec_sub(&calc_result, &calc_operand, &calc_acc);
                break;
            case KEY_MUL:
                dec_mul(&calc_result, &calc_operand, &calc_acc);
                break;
            default:
                dec_div(&calc_result, &calc_operand, &calc_acc);
                break;
        }
        failed = calc_overflowed(pending_op, c);
    }
    if (failed) {
        show_error();
        calc_result = CALC_ZERO;
    } else {
        if (calc_result.sign_exp == 0) calc_result = CALC_ZERO;
        if ((calc_result.sign_exp & DEC_EXPONENT) + c > CALC_EXP_SHOWN_MAX) {
            show_error();
        } else {
            format_result(calc_result, static_cast<int16_t>(c));
        }
    }
    calc_acc = calc_result;
    if (!failed) calc_acc.sign_exp = static_cast<uint8_t>(calc_acc.sign_exp + c);
    // Too small for the calculator's reading: a zero.
    if ((calc_acc.sign_exp & DEC_EXPONENT) == 0) calc_acc = CALC_ZERO;
    nibble_pos = NIBBLE_FIRST;
    entry_len = 0;
    digit_count = 0;
    shown_slot = 0;
}

static void calc_digit(int d) {
    // A digit after a percentage starts a new number in its place.
    if (calc_state == CALC_PERCENT) {
        clear_operand(second_operand);
        calc_state = CALC_FRESH;
    }
    if (calc_state == CALC_RESULT || calc_state == CALC_RECALLED || equals_last == 1) {
        clear_all();
        calc_state = CALC_FRESH;  // starts over, also after the sign change and "="
    }
    if (calc_state == CALC_FRESH || calc_state == CALC_RESULT || equals_last == 1) reset_entry();
    // A character that no longer fits the 15 positions is not taken.
    if (calc_state != CALC_NEGATED && entry_len < CALC_ENTRY_LEN) {
        if (d != 0) nonzero_typed = 1;
        const uint8_t p = entry_len;
        entry_text[p] = static_cast<char>('0' + d);
        entry_len = static_cast<uint8_t>(p + 1);
        if (d == 0 && nonzero_typed == 0 && p != 0) {
            --exp_base;  // a zero between the point and the first non-zero digit
        } else {
            ++digit_count;
            calc_pack_digit(d);
        }
        calc_state = CALC_DIGITS;
        shown_slot = second_operand;
        if (entry_len == 1 && entry_text[0] == '0') {
            // A lone leading zero stays shown, but the next character overwrites it.
            nibble_pos = NIBBLE_FIRST;
            entry_len = 0;
            --digit_count;
        }
    }
    if (digit_count == CALC_SHOWN_DIGITS + 1) {
        clear_operand(second_operand);
        calc_state = CALC_FRESH;
        shown_slot = second_operand;
        show_error();
    }
}

static void calc_point() {
    if (calc_state == CALC_PERCENT) {
        clear_operand(second_operand);
        calc_state = CALC_FRESH;
    }
    if (calc_state == CALC_RESULT || calc_state == CALC_RECALLED || calc_state == CALC_NEGATED) {
        clear_all();
    }
    if (point_typed == 1) return;
    if (calc_state != CALC_DIGITS) reset_entry();
    if (entry_len >= CALC_ENTRY_LEN) return;
    point_pos[second_operand] = static_cast<uint8_t>(entry_len - 1);
    calc_state = CALC_POINT;
    entry_text[entry_len] = '.';
    point_typed = 1;
    ++entry_len;
    shown_slot = second_operand;
}

static void calc_operator(int16_t key) {
    if (calc_state == CALC_FRESH) return;  // the first operator stays pending
    nibble_pos = NIBBLE_FIRST;
    point_typed = 0;
    if (calc_state == CALC_RECALLED) {
        // The recalled value is the one shown, even after "MC".
        if (second_operand == 0) {
            calc_acc = calc_result;
        } else {
            calc_operand = calc_result;
            calc_compute();
        }
    } else if (pending_op == 0) {
        second_operand = 0;
        calc_complete(0);
        // After "5 %" the display showed the percentage 0; the operator takes the typed 5,
        // so the display now shows it.
        if (calc_state == CALC_PERCENT) format_result(calc_acc, 0);
    } else if (pending_op != KEY_EQUALS) {
        calc_finish_operand();
        calc_compute();
    } else {
        // A number typed after "EC" is dropped: the result of "=" goes on, and is shown again.
        format_result(calc_acc, 0);
    }
    calc_operand = {};
    calc_result = {};
    calc_state = CALC_FRESH;
    second_operand = 1;
    pending_op = key;
    // The second operand starts with nothing typed.
    point_pos[1] = POINT_NONE;
    entry_sign = {0, 0};
    exp_base = DEC_BIAS;
    nonzero_typed = 0;
    digit_count = 0;
    shown_slot = 0;
}

static void calc_equals() {
    if (pending_op == 0 || pending_op == KEY_EQUALS) return;
    if (calc_state == CALC_RECALLED) {
        calc_operand = calc_result;
    } else {
        calc_finish_operand();
    }
    calc_state = CALC_RESULT;
    calc_compute();
    second_operand = 1;
    pending_op = KEY_EQUALS;
}

// The digit a keypad key stands for, or -1.
// clang-format off
static int calc_key_digit(int16_t key) {
    switch (key) {
        case KEY_0: return 0;
        case KEY_1: case KEY_1 + 1: case KEY_1 + 2: return 1 + key - KEY_1;
        case KEY_4: case KEY_4 + 1: case KEY_4 + 2: return 4 + key - KEY_4;
        case KEY_7: case KEY_7 + 1: case KEY_7 + 2: return 7 + key - KEY_7;
        default: return -1;
    }
}
// clang-format on

static void calc_clear_entry() {
    point_typed = 0;
    digit_count = 0;
    clear_operand(second_operand);
    calc_state = CALC_FRESH;
    shown_slot = second_operand;
}

// clang-format off
void calc_press(int16_t key) {
    if (const int d = calc_key_digit(key); d >= 0) {
        calc_digit(d);
    } else {
        switch (key) {
            case KEY_POINT: calc_point(); break;
            case KEY_MUL: case KEY_DIV: case KEY_ADD: case KEY_SUB: calc_operator(key); break;
            case KEY_EQUALS: calc_equals(); break;
            case KEY_C: calc_state = CALC_DIGITS, clear_all(); break;  // the memory stays
            case KEY_EC: calc_clear_entry(); break;  // the first operand and operator stay
            case KEY_SIGN: sign_change(); break;
            case KEY_MC: memory_clear(); break;
            case KEY_MR: memory_recall(); break;
            case KEY_MPLUS: case KEY_MMINUS: memory_add(key); break;
            case KEY_PERCENT: percent(); break;
            default: break;  // the indicator, the bar, the background: no action
        }
    }
    equals_last = key == KEY_EQUALS ? 1 : 0;
    show_display();
    // "error" stands only until it has been shown.
    if (entry_text[0] == 'e') reset_entry();
}
// clang-format on

void calc_reset() {
    prev_key = KEY_C;
    nonzero_typed = 0;
    calc_state = CALC_DIGITS;
    clear_all();
    calc_result = {};
    calc_memory_clear_indicator();
    calc_rebuild_display();
}

void calc_memory_clear_indicator() {
    calc_memory = {};
    calc_form[CALC_INDICATOR].spec = indicator_empty;
}
