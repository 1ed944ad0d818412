#pragma once
// The Calculator's entry points, as the shell calls them.
#include <cstdint>

#include "accessory/platform/far.h"

// Keys, by object number.
inline constexpr int16_t KEY_EC = 2, KEY_C = 3, KEY_SIGN = 4, KEY_MUL = 5, KEY_MC = 6;
inline constexpr int16_t KEY_DIV = 10, KEY_MR = 11, KEY_ADD = 15, KEY_MPLUS = 16;
inline constexpr int16_t KEY_SUB = 20, KEY_MMINUS = 21, KEY_0 = 22, KEY_POINT = 23;
inline constexpr int16_t KEY_PERCENT = 24, KEY_EQUALS = 27;
// The digit keys, on the keypad's rows: 7 8 9 / 4 5 6 / 1 2 3, and 0 below them.
inline constexpr int16_t KEY_7 = 7, KEY_4 = 12, KEY_1 = 17;
inline constexpr int16_t PREFIX_E = 30, PREFIX_M = 31;
// Objects 0 to this one, the root and the display, are background: clicks there do nothing.
inline constexpr int16_t CALC_BACKGROUND_LAST = 1;

FarAddr calc_init_form();                       // fixes up the form; far address of its root
void calc_reset();                              // clears the calculator
void calc_press(int16_t object);                // performs a keypad key and redraws the display
int16_t calc_key_from_char(int16_t character);  // 0 none; PREFIX_E, PREFIX_M the prefixes
// A typed character: its key, kept in prev_key for the next character, is the answer, except
// that a prefix or no key answers 0 (nothing to press).
int16_t calc_key(int16_t character);
// Memory register to all zero bytes and the memory indicator blank, without drawing.
void calc_memory_clear_indicator();

// The key of the last typed character, a prefix included.
extern int16_t prev_key;

// The tool's form and window: the fixed-up tree, the window (0 while closed), the window's
// title and the menu entry, texts that stay in place, and the entry's id from the desktop.
extern FarAddr calc_tree;
extern int16_t calc_window;
extern char calc_title[];
extern char calc_menu_text[];
extern int16_t calc_menu_id;
