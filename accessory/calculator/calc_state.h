#pragma once
// The Calculator's state shared by its files: the form, the display texts, the four registers
// and the engine's fields, and the routines each file offers the others. The shell sees only
// calculator.h. Registers hold numbers read as d1.d2...d18 x 10^(E - 64), one power of ten
// more than the decimal library reads them; the engine corrects products and quotients.
#include <array>
#include <cstdint>

#include "accessory/calculator/calculator.h"
#include "accessory/decimal/decimal.h"
#include "accessory/forms/object_tree.h"

// Objects of the form with a role of their own.
inline constexpr int16_t CALC_OBJECTS = 28;
inline constexpr int16_t CALC_DISPLAY = 1;
inline constexpr int16_t CALC_INDICATOR = 25;
inline constexpr int16_t CALC_BAR = 26;

// calc_state values.
inline constexpr int16_t CALC_FRESH = 0;      // no digit of the current number yet
inline constexpr int16_t CALC_DIGITS = 1;     // a number is being typed
inline constexpr int16_t CALC_NEGATED = 4;    // the sign change was used on the number shown
inline constexpr int16_t CALC_RECALLED = 11;  // "MR" shows the memory (held in calc_result)
inline constexpr int16_t CALC_POINT = 23;     // the point was the last key
inline constexpr int16_t CALC_PERCENT = 24;   // a percentage is shown, held in calc_operand
inline constexpr int16_t CALC_RESULT = 27;    // a result is shown

inline constexpr uint8_t POINT_NONE = 64;
inline constexpr uint8_t NIBBLE_FIRST = 19;  // the place of d1: high nibble of byte 9
inline constexpr int CALC_ENTRY_LEN = 15;    // positions 0 to 14 of entry_text
inline constexpr int CALC_SHOWN_DIGITS = 13;
inline constexpr int CALC_EXP_SHOWN_MAX = 76;  // 13 digits before the point

// The form (calc_form.cpp).
extern FormObject calc_form[CALC_OBJECTS];
extern char display_text[16];
extern uint32_t indicator_empty, indicator_full;

// The display (calc_display.cpp).
extern std::array<char, CALC_ENTRY_LEN> entry_text;
extern uint8_t entry_len;
void reset_entry();
void calc_rebuild_display();  // display_text from entry_text, nothing drawn
void show_display();          // rebuilds and redraws the display object
void format_result(const Decimal& r, int16_t correction);
void prepend_minus();
void remove_minus();
void set_indicator(int16_t full);

// The engine (calc_engine.cpp).
extern Decimal calc_acc, calc_operand, calc_result, calc_memory;
extern int16_t calc_state;
extern int16_t pending_op;
extern uint8_t second_operand;
extern std::array<uint8_t, 2> point_pos;
extern std::array<uint8_t, 2> entry_sign;
extern uint8_t digit_count;
extern int16_t exp_base;
extern uint8_t nibble_pos;
extern uint8_t point_typed;
extern int16_t nonzero_typed;
extern int16_t equals_last;
// Which register holds the number shown while it is not a recalled value: 0 calc_acc,
// 1 calc_operand. Keys that take "the number shown" read it.
extern uint8_t shown_slot;

Decimal& calc_register(int w);
void clear_operand(int w);
void clear_all();
void show_error();
// The typed number of operand w gets its exponent byte from the point position, exp_base and
// entry_sign (with no point typed, the point stands after the last digit).
void calc_complete(int w);
// A finished value becomes operand w, with its point position and sign set so that completing
// the operand again rebuilds the same exponent byte.
void calc_adopt(int w, const Decimal& value);
// Where a finished value shown goes when a key takes it: the second operand while an
// arithmetic operator waits, else calc_acc.
int calc_taking_slot();
bool calc_is_zero(const Decimal& d);
// After op ran on calc_acc and calc_operand into calc_result: the result, corrected by c, is
// more than the registers can hold.
bool calc_overflowed(int16_t op, int c);
inline constexpr Decimal CALC_ZERO = {63, {}};  // a zero as the engine keeps it

// Percent, sign change and memory (calc_memory.cpp).
void sign_change();
void memory_clear();
void memory_recall();
void memory_add(int16_t key);
void percent();
