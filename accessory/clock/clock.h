#pragma once
// The Clock's entry points and the state that start-up sets.
#include <cstdint>

#include "accessory/platform/far.h"

FarAddr clock_init_form();
uint32_t clock_timer_interval();  // ms to the next whole minute; 0 while print jobs are queued
void clock_tick();
void clock_input(int16_t code);   // a typed character or a clicked object number
void clock_show_fields();         // refreshes hour, minute, am/pm, month, day and year
void clock_mode_reset();          // the mode switch back to the time display, without drawing

extern int16_t alarm_on, alarm_hour, alarm_minute;
extern int16_t clock_field;
