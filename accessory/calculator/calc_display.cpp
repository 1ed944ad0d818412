// The display: entry_text, the engine's working text (left-aligned, blanks after it), becomes
// display_text, which the display object shows right-aligned; results are turned into text by
// format_result; the memory indicator is switched and drawn here.
#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "accessory/forms/desk.h"
#include "accessory/forms/windows.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/segment.h"

ACC_DATA constinit std::array<char, CALC_ENTRY_LEN> entry_text = {
    '0', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
ACC_DATA constinit uint8_t entry_len = 0;

void reset_entry() {
    entry_text[0] = '0';
    for (int i = 1; i < CALC_ENTRY_LEN - 1; ++i) entry_text[i] = ' ';
    entry_text[CALC_ENTRY_LEN - 1] = 0;
    entry_len = 0;
}

// Every character that is not a blank (terminators included) keeps its order and moves to the
// right end; the positions left over become blanks.
void calc_rebuild_display() {
    int to = CALC_ENTRY_LEN - 1;
    for (int from = CALC_ENTRY_LEN - 1; from >= 0; --from) {
        if (entry_text[from] != ' ') display_text[to--] = entry_text[from];
    }
    while (to >= 0) display_text[to--] = ' ';
    display_text[CALC_ENTRY_LEN] = 0;
}

void show_display() {
    calc_rebuild_display();
    int16_t x = 0, y = 0;
    obj_offset(calc_tree, CALC_DISPLAY, x, y);
    const FormObject& display = calc_form[CALC_DISPLAY];
    window_redraw(calc_window, calc_tree, CALC_DISPLAY, 0, {x, y, display.width, display.height});
}

void prepend_minus() {
    for (int i = CALC_ENTRY_LEN - 1; i > 0; --i) entry_text[i] = entry_text[i - 1];
    entry_text[0] = '-';
}

void remove_minus() {
    for (int i = 0; i < CALC_ENTRY_LEN - 1; ++i) entry_text[i] = entry_text[i + 1];
    entry_text[CALC_ENTRY_LEN - 1] = ' ';
}

// Digit i (1 to 18) of a register: byte 9 holds d1 and d2, byte 1 d17 and d18.
static int calc_digit_of(const Decimal& r, int i) {
    const uint8_t pair = r.digits[8 - (i - 1) / 2];
    return (i % 2 == 1) ? pair >> 4 : pair & 0x0f;
}

static void calc_write_error_text() {
    const char text[] = "error";
    for (int i = 0; i < 6; ++i) entry_text[i] = text[i];
}

// The calculator's reading: d1.d2...d18 x 10^(E - 64), with E the 7-bit exponent plus the
// correction. At most 13 digits are shown, cut, never rounded; a value with more than 13
// digits before the point (only a recalled memory can bring one) shows "error".
void format_result(const Decimal& r, int16_t correction) {
    reset_entry();
    const int e = (r.sign_exp & DEC_EXPONENT) + correction;
    if (e > CALC_EXP_SHOWN_MAX) {
        calc_write_error_text();
        return;
    }
    int n = 0;
    if (e >= DEC_BIAS) {
        const int before = e - (DEC_BIAS - 1);
        for (int i = 1; i <= CALC_SHOWN_DIGITS; ++i) {
            if (i == before + 1) entry_text[n++] = '.';
            entry_text[n++] = static_cast<char>('0' + calc_digit_of(r, i));
        }
        if (before == CALC_SHOWN_DIGITS) entry_text[n++] = '.';
    } else {
        entry_text[n++] = '.';
        for (int z = 0; z < DEC_BIAS - 1 - e && n < CALC_ENTRY_LEN; ++z) entry_text[n++] = '0';
        for (int i = 1; i <= CALC_SHOWN_DIGITS && n < CALC_ENTRY_LEN; ++i) {
            entry_text[n++] = static_cast<char>('0' + calc_digit_of(r, i));
        }
    }
    if (r.sign_exp & DEC_SIGN) {
        prepend_minus();
        if (n < CALC_ENTRY_LEN) ++n;
    }
    // Zeros after the point, then a point left last, go.
    bool has_point = false;
    for (int i = 0; i < n; ++i) has_point = has_point || entry_text[i] == '.';
    if (has_point) {
        while (n > 0 && entry_text[n - 1] == '0') entry_text[--n] = ' ';
        if (n > 0 && entry_text[n - 1] == '.') entry_text[--n] = ' ';
    }
    if (n == 0 || (n == 1 && entry_text[0] == '-')) {
        reset_entry();
        return;
    }
    for (int i = n; i < CALC_ENTRY_LEN - 1; ++i) entry_text[i] = ' ';
    if (n < CALC_ENTRY_LEN) entry_text[CALC_ENTRY_LEN - 1] = 0;
    entry_len = 0;
}

void set_indicator(int16_t full) {
    FormObject& indicator = calc_form[CALC_INDICATOR];
    indicator.spec = full ? indicator_full : indicator_empty;
    const FormObject& root = calc_form[0];
    obj_draw(calc_tree, CALC_INDICATOR, 0,
             {static_cast<int16_t>(root.x + indicator.x),
              static_cast<int16_t>(root.y + indicator.y), indicator.width, indicator.height});
}
