// Placeholder entry points until the Calculator is built.
#include "accessory/calculator/calculator.h"

#include "accessory/platform/segment.h"
#include "accessory/shell/object_tree.h"

// Gives the shell a form of one invisible 32 by 32 box and answers 0 for every typed character,
// while presses and clears change no state.
ACC_DATA constinit int16_t prev_key = 0;

ACC_DATA constinit FormObject calc_stub_form[1] = {{-1, -1, -1, OBJ_IBOX, OF_LAST, 0, 0, 0, 0, 32, 32}};

FarAddr calc_init_form() { return far_of(calc_stub_form); }
void calc_reset() {}
void calc_press(int16_t) {}
int16_t calc_key_from_char(int16_t) { return 0; }
void calc_memory_clear_indicator() {}
