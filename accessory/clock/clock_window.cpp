// The Clock's form and window as the shell opens them, records of the data segment.
#include "accessory/clock/clock.h"

#include "accessory/platform/segment.h"

ACC_DATA constinit FarAddr clock_tree = {};
ACC_DATA constinit int16_t clock_window = 0;
ACC_DATA constinit char clock_title[] = " Clock ";
ACC_DATA constinit char clock_menu_text[] = "  Clock";
ACC_DATA constinit int16_t clock_menu_id = 0;
