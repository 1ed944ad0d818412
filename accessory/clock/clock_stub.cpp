// Placeholder entry points until the Clock is built.
#include "accessory/clock/clock.h"

#include "accessory/platform/segment.h"
#include "accessory/shell/object_tree.h"

// Gives the shell a form of one invisible box and a flat interval of 60000 ms, whatever the
// current second, while ticks and input do nothing and the alarm values stay 0.
ACC_DATA constinit int16_t alarm_on = 0;
ACC_DATA constinit int16_t alarm_hour = 0;
ACC_DATA constinit int16_t alarm_minute = 0;
ACC_DATA constinit int16_t clock_field = 0;

ACC_DATA constinit FormObject clock_stub_form[1] = {{-1, -1, -1, OBJ_IBOX, OF_LAST, 0, 0, 0, 0, 32, 32}};

FarAddr clock_init_form() { return far_of(clock_stub_form); }
uint32_t clock_timer_interval() { return 60000; }
void clock_tick() {}
void clock_input(int16_t) {}
void clock_show_fields() {}
void clock_mode_reset() {}
