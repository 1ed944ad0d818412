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
