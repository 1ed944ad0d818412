// The Calculator's form and window as the shell opens them, records of the data segment.
#include "accessory/calculator/calculator.h"

#include "accessory/platform/segment.h"

ACC_DATA constinit FarAddr calc_tree = {};
ACC_DATA constinit int16_t calc_window = 0;
ACC_DATA constinit char calc_title[] = " Calculator ";
ACC_DATA constinit char calc_menu_text[] = "  Calculator";
ACC_DATA constinit int16_t calc_menu_id = 0;
