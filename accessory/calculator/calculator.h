#pragma once
// The Calculator's entry points, as the shell calls them.
#include <cstdint>

#include "accessory/platform/far.h"

FarAddr calc_init_form();        // fixes up the form; far address of its root
void calc_reset();               // clears the calculator
void calc_press(int16_t object); // performs a keypad key and redraws the display
int16_t calc_key_from_char(int16_t character);  // 0 none; 30, 31 the E and M prefixes
// Memory register to all zero bytes and the memory indicator blank, without drawing.
void calc_memory_clear_indicator();

// The key of the last keyboard step, written by the shell.
extern int16_t prev_key;

// The tool's form and window: the fixed-up tree, the window (0 while closed), the window's
// title and the menu entry, texts that stay in place, and the entry's id from the desktop.
extern FarAddr calc_tree;
extern int16_t calc_window;
extern char calc_title[];
extern char calc_menu_text[];
extern int16_t calc_menu_id;
