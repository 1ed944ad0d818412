// The keys that work on the number shown rather than on the pending operation: the sign
// change, percent and the memory keys. A finished value they take (a result, a recalled
// memory, a percentage) is adopted as an operand, with its point position and sign, so that
// the operator or "=" that follows completes exactly the number shown.
#include "accessory/calculator/calc_state.h"
#include "accessory/platform/segment.h"

static bool calc_typing() {
    return calc_state == CALC_DIGITS || calc_state == CALC_POINT ||
           (calc_state == CALC_NEGATED && calc_register(shown_slot).sign_exp == 0);
}

void sign_change() {
    if (calc_state == CALC_FRESH) return;
    if (entry_text[0] == '0') {
        // Nothing to negate. A typed 0 lets the next digits start a new number in its place;
        // a result, recalled value or percentage of 0 stays as it is.
        if (calc_state == CALC_DIGITS) {
            calc_state = CALC_FRESH;
            shown_slot = second_operand;
        }
        return;
    }
    int w = shown_slot;
    if (calc_state == CALC_DIGITS || calc_state == CALC_POINT) {
        // A number still being typed has no exponent byte yet: the sign waits in entry_sign.
        w = second_operand;
        entry_sign[w] ^= DEC_SIGN;
    } else if (calc_typing()) {
        entry_sign[w] ^= DEC_SIGN;
    } else {
        if (calc_state == CALC_RECALLED) {
            w = calc_taking_slot();
            calc_adopt(w, calc_result);
        } else if (calc_state == CALC_PERCENT) {
            w = calc_taking_slot();
            calc_adopt(w, calc_operand);
        } else {
            calc_adopt(w, calc_register(w));
        }
        calc_register(w).sign_exp ^= DEC_SIGN;
        entry_sign[w] ^= DEC_SIGN;
    }
    shown_slot = static_cast<uint8_t>(w);
    if (entry_text[0] == '-') {
        remove_minus();
    } else {
        prepend_minus();
    }
    calc_state = entry_text[0] == '0' ? CALC_FRESH : CALC_NEGATED;
}

void memory_clear() {
    calc_memory = {};
    set_indicator(0);
}

void memory_recall() {
    calc_result = calc_memory;
    calc_state = CALC_RECALLED;
    format_result(calc_result, 0);
    digit_count = 0;
    entry_len = 0;
    // Nothing of a number typed before may shape the recalled value or the next number.
    exp_base = DEC_BIAS;
    nonzero_typed = 0;
    point_typed = 0;
}

void memory_add(int16_t key) {
    const Decimal* number = &calc_register(shown_slot);
    if (calc_state != CALC_FRESH) {
        // The number shown becomes the operand that an operator or "=" would take; after "="
        // that is calc_acc, the running result.
        const int w = calc_taking_slot();
        if (calc_state == CALC_RECALLED) {
            calc_adopt(w, calc_result);
        } else if (calc_state == CALC_PERCENT) {
            calc_adopt(w, calc_operand);
        } else {
            if (calc_typing()) calc_complete(shown_slot);
            calc_adopt(w, calc_register(shown_slot));
        }
        shown_slot = static_cast<uint8_t>(w);
        number = &calc_register(w);
        calc_state = CALC_RESULT;
    }
    calc_result = {};
    const uint8_t flip = key == KEY_MPLUS ? 0 : DEC_SIGN;
    if (key == KEY_MPLUS) {
        dec_add(&calc_result, number, &calc_memory);
    } else {
        dec_sub(&calc_result, number, &calc_memory);
    }
    // A sum of like signs never cancels: a zero from two numbers that are not is an overflow.
    // The memory and its indicator stay as they were.
    const bool overflowed = calc_result.sign_exp == 0 && !calc_is_zero(calc_memory) &&
                            !calc_is_zero(*number) &&
                            ((calc_memory.sign_exp ^ number->sign_exp ^ flip) & DEC_SIGN) == 0;
    if (overflowed) {
        show_error();
        return;
    }
    calc_memory = calc_result;
    set_indicator(1);
}

// The typed number, read one tenth as large, times calc_acc: in the calculator's reading the
// product is calc_acc x typed / 100. With nothing pending calc_acc has no exponent yet and
// counts as zero.
void percent() {
    if (calc_state != CALC_DIGITS) return;
    if (point_pos[1] == POINT_NONE) point_pos[1] = static_cast<uint8_t>(digit_count - 1);
    calc_state = CALC_PERCENT;
    calc_operand.sign_exp = static_cast<uint8_t>((point_pos[1] + exp_base - 1) & 0xff);
    calc_result = {};
    dec_mul(&calc_result, &calc_operand, &calc_acc);
    if (calc_overflowed(KEY_MUL, 0)) {
        show_error();
        calc_result = {};
    } else {
        format_result(calc_result, 0);
    }
    calc_operand = calc_result;
    shown_slot = 1;
}
